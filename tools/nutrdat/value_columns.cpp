/*
 * Converts amounts between mass units through each unit's size in micrograms, and spells the
 * units' names.
 */
#include "value_columns.h"

namespace orbalix {
namespace {

double micrograms(MassUnit unit) {
    switch (unit) {
        case MassUnit::G: return 1e6;
        case MassUnit::MG: return 1e3;
        case MassUnit::UG: return 1.0;
    }
    return 1.0;
}

}  // namespace

double convert_unit(double amount, MassUnit from, MassUnit to) {
    const double f = micrograms(from), t = micrograms(to);
    if (f == t) return amount;
    // Dividing the larger size by the smaller keeps the factor a whole number, exact in a double:
    // 5 mg to g is 5 / 1000, not 5 * 0.001.
    return f > t ? amount * (f / t) : amount / (t / f);
}

std::string_view unit_name(MassUnit unit) {
    switch (unit) {
        case MassUnit::G: return "g";
        case MassUnit::MG: return "mg";
        case MassUnit::UG: return "\u00B5g";
    }
    return "g";
}

}  // namespace orbalix
