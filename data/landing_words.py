#!/usr/bin/env python3
"""Types everyday words into a table as the program's food search does and lists the food
each one lands on, as a Markdown table.

Usage: landing_words.py TABLE [--readme README.md] [WORD ...]

Without words it types the thirty below. With --readme it writes the list into that file
between the lines "<!-- landing words of TABLE -->" and "<!-- end of landing words -->",
TABLE written as a path from the README's folder; without, it prints the list.
"""
import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from table_order import land, read_names  # noqa: E402

EVERYDAY_WORDS = [
    "milk", "egg", "bread", "rice", "apple", "banana", "potato", "chicken", "beef", "cheese",
    "butter", "sugar", "coffee", "tomato", "tea", "orange", "onion", "carrot", "pasta", "beans",
    "fish", "yogurt", "pork", "oil", "salt", "peanut", "oats", "lentils", "corn", "flour",
]
END = "<!-- end of landing words -->"


def landing_list(table, words):
    names = read_names(table)
    lines = ["| Typed | Lands on |", "|---|---|"]
    for word in words:
        number, refused = land(names, word)
        food = names[number - 1].decode("cp437")
        if refused:
            food += f" (refused: {refused.upper()})"
        lines.append(f"| {word.upper()} | {number}: {food} |")
    return lines


def write_between(readme, start, end, lines):
    """Replaces the lines of readme between the line start and the next line end."""
    with open(readme, encoding="utf-8") as f:
        text = f.read().split("\n")
    if start not in text or end not in text[text.index(start):]:
        sys.exit(f"{readme}: no lines \"{start}\" and \"{end}\" to write between")
    first = text.index(start) + 1
    last = text.index(end, first)
    text[first:last] = lines
    with open(readme, "w", encoding="utf-8") as f:
        f.write("\n".join(text))


def write_into(readme, table, lines):
    table = os.path.relpath(table, os.path.dirname(os.path.abspath(readme)))
    write_between(readme, f"<!-- landing words of {table} -->", END, lines)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("table")
    parser.add_argument("--readme")
    parser.add_argument("words", nargs="*")
    args = parser.parse_args()
    lines = landing_list(args.table, args.words or EVERYDAY_WORDS)
    if args.readme:
        write_into(args.readme, args.table, lines)
    else:
        print("\n".join(lines))


if __name__ == "__main__":
    main()
