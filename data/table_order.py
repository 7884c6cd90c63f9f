"""The order of the foods in a table, and where typing a word lands in it.

ORBALIX searches its table in file order and never sorts it: each typed letter moves to the
first food, from the current one on, whose name begins with everything typed so far. The
table's order therefore decides which food a word lands on. The order made here is a trie
order:

* the foods that share any beginning of their names stand together, one block for each
  beginning, so that a letter that continues a name is never refused because its match lies
  behind the current food;
* wherever names part, a branch that ends a word (a blank, a comma, the end of the name
  or any other mark) comes before a branch that goes on with letters or digits, so that
  BUTTER lands on a butter and not on BUTTERSCOTCH;
* among branches of the same sort, the one that holds the best-ranked (most everyday) food
  comes first.

Typing a word from an empty Food field then lands on the best-ranked food whose name begins
with that whole word (a word that ends winning over one that goes on at every later branching
as well), and when no name does, on a food whose name begins with those letters. Names are compared as the program compares them: as the bytes of the name field,
where a name's end is a zero byte.

Used by the selection scripts of the bundled tables and by landing_words.py.
"""

FOOD_NAME_SIZE = 50
FOOD_RECORD_SIZE = 102


def _field(name):
    """The bytes the program compares: the name and its ending zero byte, within 50 bytes."""
    return (name + b"\0")[:FOOD_NAME_SIZE]


def trie_order(names, ranks):
    """Indices of names (bytes, all distinct) in trie order; ranks[i] is the rank of food i,
    lower meaning more everyday, all distinct."""
    fields = [_field(n) for n in names]
    best = {}  # beginning of a field: the best rank among the foods that begin with it
    for field, rank in zip(fields, ranks):
        for end in range(1, len(field) + 1):
            prefix = field[:end]
            if prefix not in best or rank < best[prefix]:
                best[prefix] = rank

    def branch(prefix):
        goes_on = prefix[-1:].isalnum()  # ASCII letters and digits
        return (goes_on, best[prefix])

    # Two foods agree on the entries of their beginnings in common and differ first at the
    # branch where their names part.
    return sorted(range(len(names)),
                  key=lambda i: [branch(fields[i][:end]) for end in range(1, len(fields[i]) + 1)])


def order_faults(names):
    """The beginnings whose foods do not stand together, as (beginning, first, last, count):
    the food numbers (1-based) of the first and last food with that beginning and how many
    foods have it. Empty when the order keeps every beginning's foods together."""
    where = {}
    for number, name in enumerate(names, 1):
        for end in range(1, len(name[:FOOD_NAME_SIZE]) + 1):
            where.setdefault(name[:end], []).append(number)
    return [(prefix, numbers[0], numbers[-1], len(numbers))
            for prefix, numbers in sorted(where.items())
            if numbers[-1] - numbers[0] + 1 != len(numbers)]


def read_names(path):
    """The names of a nutr.dat file, as bytes, in file order."""
    with open(path, "rb") as f:
        data = f.read()
    fields = [data[at:at + FOOD_NAME_SIZE] for at in range(0, len(data), FOOD_RECORD_SIZE)]
    return [field.split(b"\0", 1)[0] for field in fields]


def land(names, word):
    """Types word into an empty Food field as the program does and returns (food number,
    refused), the food the list ends on and the letters refused on the way."""
    fields = [name[:FOOD_NAME_SIZE].ljust(FOOD_NAME_SIZE, b"\0") for name in names]
    typed = b""
    current = 1
    refused = ""
    for letter in word:
        byte = letter.upper().encode("ascii") if "a" <= letter <= "z" else letter.encode("latin-1")
        attempt = typed + byte
        start = current if typed else 1
        match = next((n for n in range(start, len(fields) + 1)
                      if fields[n - 1][:len(attempt)] == attempt), None)
        if match is None:
            refused += letter
        else:
            typed, current = attempt, match
    return current, refused
