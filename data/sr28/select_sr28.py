#!/usr/bin/env python3
"""Chooses 501 common foods from the USDA SR28 abbreviated file and writes the columns that
the table needs as sr28.csv. The rule is described in data/README.md:

* every one of the seventeen source fields behind the thirteen values is present;
* the short description fits the 47 columns of the food list;
* the food group, the first two digits of NDB_No, is one of 01-22 and 25 except 03 (baby
  foods) and 21 (fast foods); later numbers are additions to the groups (23: more beef,
  which 13 already holds) or regional and restaurant foods;
* within each group the shortest descriptions come first (a short description names a
  basic food, a long one a brand or a dish), ties by NDB_No; the groups give one food each
  in turn, in group order, until 501 are chosen.

Usage: select_sr28.py SR28-ABBREV.TXT > sr28.csv
"""
import csv
import sys

FIELDS = {  # output column: 1-based field number in the abbreviated file
    "NDB_No": 1, "Shrt_Desc": 2, "Water": 3, "Protein": 5, "Lipid_Tot": 6, "Carbohydrt": 8,
    "Fiber_TD": 9, "Calcium": 11, "Iron": 12, "Sodium": 16, "Vit_C": 21, "Thiamin": 22,
    "Riboflavin": 23, "Niacin": 24, "Retinol": 35, "Alpha_Carot": 36, "Beta_Carot": 37,
    "Beta_Crypt": 38, "Cholestrl": 48,
}
GROUPS = [f"{g:02d}" for g in [*range(1, 23), 25] if g not in (3, 21)]
FOOD_COUNT = 501
LIST_COLUMNS = 47


def records(path):
    with open(path, encoding="latin-1", newline="") as f:
        for line in f:
            line = line.rstrip("\r\n")
            if line:
                yield [field.strip("~") for field in line.split("^")]


def main():
    rows = [{name: r[i - 1] for name, i in FIELDS.items()} for r in records(sys.argv[1])]
    groups = {}
    for row in rows:
        if all(row[name] != "" for name in FIELDS) and len(row["Shrt_Desc"]) <= LIST_COLUMNS:
            groups.setdefault(row["NDB_No"][:2], []).append(row)
    queues = [sorted(groups.get(g, []), key=lambda r: (len(r["Shrt_Desc"]), r["NDB_No"]))
              for g in sorted(g for g in groups if g in GROUPS)]
    chosen = []
    while len(chosen) < FOOD_COUNT and any(queues):
        for queue in queues:
            if queue and len(chosen) < FOOD_COUNT:
                chosen.append(queue.pop(0))
    chosen.sort(key=lambda r: r["NDB_No"])
    out = csv.DictWriter(sys.stdout, fieldnames=list(FIELDS), lineterminator="\n")
    out.writeheader()
    out.writerows(chosen)


if __name__ == "__main__":
    main()
