#!/usr/bin/env python3
"""Chooses the 501 everyday foods of the default table from USDA SR28, names them and puts
them in the order of the food search; writes the columns that the table needs as sr28.csv.
data/README.md describes the rule; in short:

* candidates are the foods of the dietary survey (Survey "Y") outside the baby foods and the
  regional foods of group 3500 and the game meats, with no maker and no brand name, whose thirteen values are
  not all empty; the staples of staples.txt are always candidates (a maker's product among
  them, where no generic food of its kind exists, takes its name from names.txt);
* each gets a name from its full description by the naming rules below, with names.txt
  overriding them; foods whose names come out with the same words are one food to the
  user, and the plainest is kept; a name that is longer than 47 columns, not plain upper-case ASCII
  or not unique stops the script;
* foods of one kind (the name's head, or head and next part where a head is large) are
  variants; every kind of a food group gets its first variant before a large kind gets its
  next, and each group gives its share of the 501;
* the staples come first, in the order of staples.txt; the foods are put in the trie order
  of table_order.py, ranked in the order they were chosen.

Usage: select_sr28.py SR28-ABBREV.TXT FOOD_DES.TXT > sr28.csv
       select_sr28.py --empty-values sr28.csv [--readme README.md]   (the empty source values)
"""
import csv
import math
import os
import re
import sys
import unicodedata
from collections import Counter

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.dirname(HERE))
from landing_words import write_between  # noqa: E402
from table_order import trie_order  # noqa: E402

FIELDS = {  # output column: 1-based field number in the abbreviated file
    "Water": 3, "Protein": 5, "Lipid_Tot": 6, "Carbohydrt": 8, "Fiber_TD": 9, "Calcium": 11,
    "Iron": 12, "Sodium": 16, "Vit_C": 21, "Thiamin": 22, "Riboflavin": 23, "Niacin": 24,
    "Retinol": 35, "Alpha_Carot": 36, "Beta_Carot": 37, "Beta_Crypt": 38, "Cholestrl": 48,
}
FOOD_COUNT = 501
LIST_COLUMNS = 47
# Baby foods, and the regional foods of one population (seal, caribou, whale).
LEFT_OUT_GROUPS = {"0300", "3500"}
# Capitalised words that are not brand names: barbecue and "not further specified".
NOT_BRANDS = {"BBQ", "NFS"}
# Leading words that name a category, not the food; the words after them are the name.
CATEGORIES = {
    "alcoholic beverage", "alcoholic beverages", "beverages", "beverage", "spices", "nuts",
    "seeds", "fish", "snacks", "fast foods", "fast food", "cereals ready-to-eat", "cereals",
    "candies", "mollusks", "crustaceans", "game meat", "leavening agents", "sweeteners",
    "fruit juice smoothie", "snack", "distilled",
}
# Heads that follow their kind: "Oil, olive" is OLIVE OIL.
TRAILING_HEADS = {"oil": "OIL", "sauce": "SAUCE", "salad dressing": "DRESSING",
                  "dressing": "DRESSING", "syrups": "SYRUP", "syrup": "SYRUP"}
# Parts that say nothing a user chooses by: notes, grades, trims, defaults, fortification.
FILLER = re.compile(
    r"^(all commercial varieties|all varieties|year round average|all areas|all classes|"
    r"all grades|all types|choice|select|prime|broilers? or fryers|commercial|commercially "
    r"prepared|regular|fluid|ready-to-drink|ready to drink|ready-to-serve|ready to serve|"
    r"solids and liquids|drained solids|drained|meat only|domesticated|from whole|from whole "
    r"bird|retail parts|retail cuts|composite|mature|enriched|unenriched|unheated|raw, fresh|"
    r"fresh|separable lean and fat|separable lean only|lean only|boneless|bone-in|"
    r"trimmed to .*fat|with added .*|without added .*|.* added|fortified.*|"
    r"not fortified.*|includes .*|prepared with tap water|unprepared|regular pack|"
    r"variety meats and by-products|home recipe|prepared from recipe|"
    r"nfs|plain|original|traditional|whole kernel|cultured|unspecified oils|uncooked|"
    r"all|various types|assorted flavors|generic|average|total edible|pasteurized|"
    r"mechanically separated|large or small curd|salad or cooking|stick|tub|mature seeds|"
    r"mixed species|with calcium propionate|enriched flour|in-store bakery)$")
# Parts that name the usual preparation once the food is named: "boiled, without salt".
DEFAULTS = re.compile(r"^(without salt|no salt added|drained|without added salt)$")
COOKED = {"cooked"}
METHODS = {"raw", "boiled", "baked", "roasted", "fried", "broiled", "grilled", "braised",
           "stewed", "steamed", "simmered", "poached", "scrambled", "hard-boiled",
           "pan-fried", "pan-broiled", "microwaved", "microwave", "toasted", "dry roasted",
           "oil roasted", "smoked", "pan-browned", "moist heat", "dry heat", "heated",
           "heated in oven", "stir-fried", "omelet", "cooked"}
WORDS = {"milkfat": "FAT", "w/": "WITH", "microwave": "MICROWAVED", "lowfat": "LOW FAT",
         "nonfat": "NONFAT", "broiler": "", "broilers": ""}
# Words that stay plural at the end of a head: nobody eats one oat or one lentil.
PLURAL_WORDS = {"OATS", "PEAS", "LENTILS", "BEANS", "GRITS", "NOODLES", "GREENS", "CHIVES",
                "CHIPS", "SPROUTS", "COLLARDS", "SWEETS", "CHICKPEAS", "BROWNS", "FRIES",
                "RINDS", "CROUTONS", "MOLASSES", "HUMMUS", "ASPARAGUS", "COUSCOUS",
                "LAMBSQUARTERS", "LEAVES", "SKINS", "PRESERVES", "NUTS", "SEEDS", "OYSTERS",
                "FLAKES", "GRAINS", "SHOOTS", "GREENS", "SPECIES", "TOPS", "PUFFS", "KERNELS",
                "CHEERIOS", "CLAMS", "DUMPLINGS", "RIBS", "CRUMBS", "STICKS", "BITS", "POPS"}
# Plurals in -IES whose singular ends in -IE.
IE_WORDS = {"COOKIES", "BROWNIES", "SMOOTHIES", "PIES", "CALORIES", "ZOMBIES"}
# Leading parts that a user says the other way round.
TURNED = {
    "cheese, cottage": "Cottage cheese", "cheese, cream": "Cream cheese",
    "cheese, ricotta": "Ricotta cheese", "cream, sour": "Sour cream",
    "cream, whipped": "Whipped cream", "beans, snap, green": "Green beans",
    "beans, snap, yellow": "Yellow beans", "squash, summer, zucchini": "Zucchini",
    "pork, cured, bacon": "Bacon", "pork, cured, ham": "Ham", "catsup": "Ketchup",
    "potatoes, french fried": "French fries", "potato, french fried": "French fries",
    "carbonated beverage": "Soda", "carbonated, cola": "Cola", "carbonated": "Soda",
    "wheat flour": "Flour, wheat", "rolls, hamburger or hotdog": "Bun, hamburger or hot dog",
    "hotdog": "Hot dog", "potato chips": "Chips, potato", "tortilla chips": "Chips, tortilla", "lamb, domestic": "Lamb", "pork, fresh": "Pork",
    "ground turkey": "Turkey, ground", "formulated bar": "Cereal bar", "candies, hard": "Candy, hard",
}
# Heads joined to the cut after them: CHICKEN BREAST, ROASTED.
CUT_HEADS = {"chicken", "turkey", "duck"}
CUTS = {"breast", "thigh", "drumstick", "wing", "leg", "back", "liver", "giblets", "gizzard",
        "skin", "neck", "heart", "feet"}
# Foods for special purposes, not what a meal is made of.
SPECIAL = re.compile(r"imitation|substitute|dietetic|diabetes|supplement|replacement|"
                     r"protein powder|industrial|infant|toddler|human|baby|with added solution|"
                     r"commodity|school lunch|separable fat|skin only|giblets?|neck|tallow|agar|"
                     r"chowchow|yumberry|extruded|novelty|^game meat", re.I)
# How much less plain a variant is for what its description says.
PENALTIES = [
    (4, r"low sodium|no salt|without salt|low calorie|reduced calorie|calorie-free|diet\b|"
        r"sugar[- ]free|no sugar|low carb|lactose reduced|decaffeinated|sucralose|aspartame|"
        r"saccharin|meatless|low cholesterol|cholesterol-free|high protein|powder|dry mix|mix, dry|"
        r"concentrate|undiluted|dehydrated|freeze-dried|unprepared|not reconstituted"),
    (2, r"canned|frozen|dried|\bdry\b|syrup|fat[- ]free|nonfat|light\b|lite\b|reduced fat|"
        r"low fat|lowfat|with salt|salted|sweetened|flavored"),
]
MEAT_GROUPS = {"0500", "0700", "1000", "1300", "1500", "1700"}
LARGE_HEAD = 20  # foods under one head beyond which the next part names the kind


def records(path):
    with open(path, encoding="latin-1", newline="") as f:
        for line in f:
            line = line.rstrip("\r\n")
            if line:
                yield [field.strip("~") for field in line.split("^")]


def ascii_upper(text):
    text = unicodedata.normalize("NFKD", text).encode("ascii", "ignore").decode("ascii")
    return re.sub(r"\s+", " ", text).strip().upper()


def is_brand(description, maker):
    capitals = set(re.findall(r"\b[A-Z][A-Z'&.-]+\b", description)) - NOT_BRANDS
    return bool(maker) or bool(capitals)


def singular(head):
    """The head with its last word singular: APPLES is APPLE, ICE CREAMS ICE CREAM."""
    words = head.split(" ")
    last = words[-1]
    if last in PLURAL_WORDS or " AND " in head or len(last) < 4:
        return head
    for plural, one in (("IES", "Y"), ("OES", "O"), ("CHES", "CH"), ("SHES", "SH"), ("S", "")):
        if last.endswith(plural) and not last.endswith(("SS", "US", "IS")):
            if plural == "IES" and last in IE_WORDS:
                plural, one = "S", ""
            return " ".join(words[:-1] + [last[: -len(plural)] + one])
    return head


def name_parts(description):
    """The parts of a name, head first, method last, from a full description."""
    text = re.sub(r"\(([a-z]+)\)", r"\1", description)  # "(chops)", "(prunes)" stay
    text = re.sub(r"\([^)]*\)?", "", text)
    parts = [p.strip() for p in re.split(r"[,;]\s*", text) if p.strip()]
    while len(parts) > 1 and parts[0].lower() in CATEGORIES:
        parts.pop(0)
    if parts[0].lower() == "restaurant" and len(parts) > 2:
        parts = parts[2:] + [parts[1]]  # "Restaurant, Chinese, lemon chicken": the dish first
    parts = [parts[0]] + [p for i, p in enumerate(parts[1:], 1)
                          if not FILLER.match(p.lower()) and not (i > 1 and DEFAULTS.match(p.lower()))]
    for length in (3, 2, 1):
        lead = ", ".join(parts[:length]).lower()
        if len(parts) >= length and lead in TURNED:
            parts = [TURNED[lead]] + parts[length:]
            break
    head = parts[0].lower()
    if head in TRAILING_HEADS and len(parts) > 1:
        kind = parts[1]
        if not kind.upper().endswith(TRAILING_HEADS[head]) and "mayonnaise" not in kind.lower():
            kind = f"{kind} {TRAILING_HEADS[head]}"
        parts = [kind] + parts[2:]
    elif head in CUT_HEADS and len(parts) > 1 and parts[1].lower() in CUTS:
        parts = [f"{parts[0]} {parts[1]}"] + parts[2:]
    # "Cooked, dry heat" and "moist heat" say only that fish or meat was cooked.
    parts = [parts[0]] + ["cooked" if p.lower() in ("dry heat", "moist heat") else p for p in parts[1:]]
    methods = [p for p in parts[1:] if p.lower() in METHODS]
    if len(methods) > 1 and methods[0].lower() in COOKED:
        methods = methods[1:]  # "cooked, boiled" says boiled
    rest = [p for p in parts[1:] if p.lower() not in METHODS]
    words = []
    for part in [parts[0]] + rest + methods:
        part = re.sub(r"(\d+)% lean meat / \d+% fat", r"\1% lean", part)
        part = " ".join(w for w in (WORDS.get(w.lower(), w) for w in part.split()) if w)
        if part:
            words.append(ascii_upper(part))
    words[0] = singular(words[0])
    unique = []
    for part in words:
        if part not in unique:
            unique.append(part)
    return unique


def shortened(parts):
    """Parts joined, dropping the later qualifiers (never the head or the method) until the
    name fits the list."""
    parts = list(parts)
    while len(", ".join(parts)) > LIST_COLUMNS and len(parts) > 2:
        last_method = len(parts) - 1 if parts[-1].lower() in METHODS else len(parts)
        drop = last_method - 1 if last_method - 1 >= 1 else 1
        parts.pop(drop)
    name = ", ".join(parts)
    if len(name) > LIST_COLUMNS:
        name = name[:LIST_COLUMNS].rsplit(" ", 1)[0].rstrip(",")
    return name


def plainness(food):
    """Lower is plainer: the words of the description that the name rules did not drop,
    and the penalties of the description's words."""
    description = food["Long_Desc"].lower()
    cost = len(food["Name"].replace(",", " ").split())
    for weight, pattern in PENALTIES:
        cost += weight * len(re.findall(pattern, description))
    if food["group"] in MEAT_GROUPS and re.search(r"\braw\b", description):
        cost += 2  # meat and fish are eaten cooked
    cost += sum(food[f] == "" for f in FIELDS) / 4
    return cost


def read_overrides(name):
    table = {}
    with open(os.path.join(HERE, name), encoding="utf-8") as f:
        for line in f:
            line = line.split("#", 1)[0].rstrip()
            if line:
                code, _, value = line.partition(" ")
                table[code] = value.strip()
    return table


def candidates(abbrev_path, des_path, staples):
    values = {r[0]: r for r in records(abbrev_path)}
    names = read_overrides("names.txt")
    foods = []
    for r in records(des_path):
        code, group, description, maker, survey = r[0], r[1], r[2], r[5], r[6]
        if code in staples:
            if is_brand(description, maker) and code not in names:
                sys.exit(f"staples.txt: {code} is a maker's product and needs a name in names.txt")
        elif (survey != "Y" or group in LEFT_OUT_GROUPS or is_brand(description, maker)
                or SPECIAL.search(description)):
            continue
        food = {"NDB_No": code, "group": group, "Long_Desc": description}
        food.update({f: values[code][i - 1] for f, i in FIELDS.items()})
        if all(food[f] == "" for f in FIELDS):
            continue
        food["Name"] = names.get(code) or shortened(name_parts(description))
        food["cost"] = plainness(food)
        foods.append(food)
    best = {}  # names with the same words, in any order, name one food to a user
    for food in sorted(foods, key=lambda f: (f["cost"], f["NDB_No"])):
        best.setdefault(tuple(sorted(re.findall(r"[^ ,]+", food["Name"]))), food)
    return list(best.values())


def popularity(foods, descriptions):
    """How many of the database's descriptions name all the words of each food's kind:
    a kind that many foods and dishes name is one that many people eat."""
    lines = [d.lower() for d in descriptions]
    naming = {}  # word: the descriptions that name it, singular or plural

    def named(word):
        if word not in naming:
            stem = word[:-1] + "(y|ies)" if word.endswith("y") else word + "(s|es)?"
            pattern = re.compile(r"\b" + stem + r"\b")
            naming[word] = {i for i, line in enumerate(lines) if pattern.search(line)}
        return naming[word]

    for food in foods:
        words = re.findall(r"[a-z]+", food["kind"].lower())
        food["popularity"] = len(set.intersection(*map(named, words))) if words else 0


def kinds(foods):
    heads = {}
    for food in foods:
        heads.setdefault(food["Name"].split(",")[0], []).append(food)
    for head, members in heads.items():
        for food in members:
            parts = food["Name"].split(", ")
            food["kind"] = ", ".join(parts[:2]) if len(members) > LARGE_HEAD else head


def choose(foods, staples, descriptions):
    """The 501 chosen foods, the staples first, then in the order the rule chose them."""
    kinds(foods)
    popularity(foods, descriptions)
    groups = {}
    for food in foods:
        groups.setdefault(food["group"], []).append(food)
    # Shares by largest remainder, in proportion to the geometric mean of a group's
    # candidates and kinds: a group of many kinds is broad, one of many variants deep.
    weight = {g: math.sqrt(len(m) * len({f["kind"] for f in m})) for g, m in groups.items()}
    exact = {g: FOOD_COUNT * w / sum(weight.values()) for g, w in weight.items()}
    share = {g: int(x) for g, x in exact.items()}
    for g in sorted(exact, key=lambda g: (share[g] - exact[g], g))[:FOOD_COUNT - sum(share.values())]:
        share[g] += 1
    chosen = [f for f in foods if f["NDB_No"] in staples]
    chosen.sort(key=lambda f: staples.index(f["NDB_No"]))
    for g, members in sorted(groups.items()):
        by_kind = {}
        for food in sorted(members, key=lambda f: (f["cost"], f["NDB_No"])):
            by_kind.setdefault(food["kind"], []).append(food)
        # Divisor method: the k-th variant of a kind comes at (k + 1/2) / sqrt(popularity), so
        # that a kind gets more variants the more often the database names it, with the
        # square root keeping words like WATER that every recipe names from taking over.
        for variants in by_kind.values():
            for k, food in enumerate(variants):
                food["priority"] = (k + 0.5) / math.sqrt(max(food["popularity"], 1))
        ranked = sorted(members, key=lambda f: (f["priority"], f["cost"], f["NDB_No"]))
        room = share[g] - sum(f["group"] == g for f in chosen)
        chosen += [f for f in ranked if f["NDB_No"] not in staples][:max(room, 0)]
    staple_count = sum(f["NDB_No"] in staples for f in chosen)
    rest = sorted(chosen[staple_count:], key=lambda f: (f["priority"], f["cost"], f["NDB_No"]))
    # Groups whose staples pass their share leave the least everyday of the rest out.
    return chosen[:staple_count] + rest[:FOOD_COUNT - staple_count]


# The table's nutrients and the source fields behind each.
NUTRIENT_FIELDS = [
    ("protein", ["Protein"]), ("fat", ["Lipid_Tot"]), ("carbohydrate", ["Carbohydrt", "Fiber_TD"]),
    ("water", ["Water"]), ("calcium", ["Calcium"]), ("iron", ["Iron"]), ("sodium", ["Sodium"]),
    ("vitamin A", ["Retinol", "Beta_Carot", "Alpha_Carot", "Beta_Crypt"]),
    ("thiamin", ["Thiamin"]), ("riboflavin", ["Riboflavin"]), ("niacin", ["Niacin"]),
    ("vitamin C", ["Vit_C"]), ("cholesterol", ["Cholestrl"]),
]
EMPTY_START, EMPTY_END = "<!-- empty values of nutr.dat -->", "<!-- end of empty values -->"


def empty_values(rows):
    """The Markdown lines that list, nutrient by nutrient, the chosen foods whose source field
    is empty; nutrdat takes an empty field as 0."""
    lines = ["| Nutrient | Source fields | Empty | Foods |", "|---|---|---|---|"]
    for nutrient, fields in NUTRIENT_FIELDS:
        empty = [(field, row["Name"]) for field in fields for row in rows if row[field] == ""]
        foods = "; ".join(f"{name} ({field})" if len(fields) > 1 else name for field, name in empty)
        lines.append(f"| {nutrient} | {', '.join(fields)} | {len(empty)} | {foods} |")
    return lines


def main():
    if sys.argv[1:2] == ["--empty-values"]:
        with open(sys.argv[2], encoding="utf-8", newline="") as f:
            lines = empty_values(list(csv.DictReader(f)))
        if sys.argv[3:4] == ["--readme"]:
            write_between(sys.argv[4], EMPTY_START, EMPTY_END, lines)
        else:
            print("\n".join(lines))
        return
    staples = list(read_overrides("staples.txt"))
    descriptions = [r[2] for r in records(sys.argv[2])]
    foods = choose(candidates(sys.argv[1], sys.argv[2], staples), staples, descriptions)
    missing = set(staples) - {f["NDB_No"] for f in foods}
    if missing:
        sys.exit(f"staples.txt: not among the candidates: {' '.join(sorted(missing))}")
    faults = [f"{f['NDB_No']}: {f['Name']!r}" for f in foods
              if len(f["Name"]) > LIST_COLUMNS or not re.fullmatch(r"[ -~]+", f["Name"])
              or f["Name"] != f["Name"].upper()]
    faults += [f"{name!r} twice" for name, n in Counter(f["Name"] for f in foods).items() if n > 1]
    if faults:
        sys.exit("names that the list cannot show or the search cannot reach:\n" + "\n".join(faults))
    order = trie_order([f["Name"].encode("ascii") for f in foods], range(len(foods)))
    out = csv.writer(sys.stdout, lineterminator="\n")
    out.writerow(["NDB_No", "Name", "Long_Desc", *FIELDS])
    for i in order:
        f = foods[i]
        out.writerow([f["NDB_No"], f["Name"], f["Long_Desc"], *(f[k] for k in FIELDS)])


if __name__ == "__main__":
    main()
