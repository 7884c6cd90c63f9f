#pragma once

#include <cstdlib>
#include <string>
#include <vector>

namespace orbalix {

// The environment a test's terminal is described by: COLORTERM, TERM and LANG as given, and
// LC_ALL, LC_CTYPE, TMUX and STY unset; all put back afterwards.
class TerminalEnvironment {
public:
    TerminalEnvironment(const char* colorterm, const char* term, const char* lang) {
        set("COLORTERM", colorterm);
        set("TERM", term);
        set("LANG", lang);
        set("LC_ALL", nullptr);
        set("LC_CTYPE", nullptr);
        set("TMUX", nullptr);
        set("STY", nullptr);
    }
    ~TerminalEnvironment() {
        for (const Saved& s : saved_) set(s.name, s.had ? s.value.c_str() : nullptr, false);
    }

private:
    struct Saved {
        const char* name;
        bool had;
        std::string value;
    };
    void set(const char* name, const char* value, bool save = true) {
        if (save) {
            const char* old = std::getenv(name);
            saved_.push_back({name, old != nullptr, old != nullptr ? old : ""});
        }
        if (value != nullptr)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    std::vector<Saved> saved_;
};

}  // namespace orbalix
