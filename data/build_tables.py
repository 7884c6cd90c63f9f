#!/usr/bin/env python3
"""Builds the bundled food tables from their CSV files: nutrdat converts the values, and the
foods are then written in the order of the CSV rows, which the selection scripts put in table
order (table_order.py), since the order decides where a typed word lands.

Usage: build_tables.py NUTRDAT [OUTPUT_FOLDER]

Writes nutr.dat and ifct2017/nutr.dat under OUTPUT_FOLDER (this folder when none is given).
"""
import csv
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from table_order import FOOD_NAME_SIZE, FOOD_RECORD_SIZE  # noqa: E402

TABLES = {  # table: its CSV, its mapping and the CSV column of the food names
    "nutr.dat": ("sr28/sr28.csv", "sr28/sr28.map", "Name"),
    "ifct2017/nutr.dat": ("ifct2017/ifct2017.csv", "ifct2017/ifct2017.map", "name"),
}


def in_row_order(table, names):
    """The records of table, a built table, in the order of names (its food names)."""
    records = {}
    for at in range(0, len(table), FOOD_RECORD_SIZE):
        record = table[at:at + FOOD_RECORD_SIZE]
        records[record[:FOOD_NAME_SIZE].split(b"\0", 1)[0]] = record
    wanted = [name.upper().encode("cp437") for name in names]
    missing = [name for name in wanted if name not in records]
    if missing or len(wanted) != len(records):
        sys.exit(f"the built table and the CSV differ in their foods: {missing[:3]}")
    return b"".join(records[name] for name in wanted)


def build(nutrdat, table, output_folder):
    source, mapping, name_column = TABLES[table]
    source, mapping = os.path.join(HERE, source), os.path.join(HERE, mapping)
    with open(source, encoding="utf-8", newline="") as f:
        names = [row[name_column] for row in csv.DictReader(f)]
    with tempfile.TemporaryDirectory() as tmp:
        built = os.path.join(tmp, "nutr.dat")
        subprocess.run([nutrdat, "build", source, "--map", mapping, "-o", built], check=True,
                       stdout=subprocess.DEVNULL)
        with open(built, "rb") as f:
            ordered = in_row_order(f.read(), names)
    out = os.path.join(output_folder, table)
    os.makedirs(os.path.dirname(out), exist_ok=True)
    with open(out, "wb") as f:
        f.write(ordered)


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__.strip())
    output_folder = sys.argv[2] if len(sys.argv) == 3 else HERE
    for table in TABLES:
        build(sys.argv[1], table, output_folder)


if __name__ == "__main__":
    main()
