#!/usr/bin/env python3
"""Writes the pinyin initials of the GB2312 level-2 characters.

Level-2 characters (zones 56 to 87, 94 positions each: 3008 characters) are
ordered by radical, not by reading, so each needs its own table entry. This
script derives the table from data that Debian ships:

- each zone/position code is turned into its character by iconv (GB2312 to
  UTF-8), the same conversion library the module uses at run time;
- the character's reading is the first value of kMandarin in Unihan
  (unicode-data: /usr/share/unicode/Unihan_Readings.txt.bz2), the most
  customary reading in the mainland;
- the entry is the capital of the reading's first letter, with its tone mark
  removed (a reading never starts with i, u or v);
- radical components get '[' instead (see RADICAL_COMPONENTS below).

Usage:
  gen_pinyin_table.py [--unihan PATH] [--output FILE]   write the source file
  gen_pinyin_table.py --check [--unihan PATH] [--output FILE]
      exit 0 when FILE holds exactly what would be written, 1 when it
      differs, 77 when the Unihan data is not installed.
"""

import argparse
import bz2
import os
import subprocess
import sys
import unicodedata

DEFAULT_UNIHAN = "/usr/share/unicode/Unihan_Readings.txt.bz2"
DEFAULT_OUTPUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "check",
                              "PinyinLevel2Table.cpp")

FIRST_ZONE, LAST_ZONE, POSITIONS = 56, 87, 94
TABLE_LENGTH = (LAST_ZONE - FIRST_ZONE + 1) * POSITIONS  # 3008
RADICAL_MARK = "["

# The radical components: level-2 characters that are component forms
# standing only as radicals, not written as words of their own.
#
# Rule: of the level-2 characters, those whose Unihan kDefinition names them
# a radical ("Kangxi radical N", "radical number N", "simplified Kangxi
# radical N") are candidates (57). Of these, the ones that are also
# characters of their own, with word senses in the dictionaries, keep their
# letters (STANDALONE_RADICALS, 16: all but 攴, 糸 and 髟 are also listed in
# the 2013 general standard dictionary, kTGHZ2013; those three are classical
# words: pū 'to tap', mì 'fine silk', biāo 'long hair'). The remaining 41 are
# the radical components.
STANDALONE_RADICALS = "鬲龠鬯舛爿攴聿黹耒缶艮糸豕豸隹髟"

# The result, in code order, checked against the rule above:
RADICAL_COMPONENTS = (
    "丨丿丶匚刂冂亻勹亠冫冖讠卩阝廴凵厶艹廾尢扌彡犭夂饣忄氵宀辶彐屮纟巛攵灬礻肀钅疒衤虍")
RADICAL_COUNT = 41

# Rows of the table that are known independently (code, character, entry).
TELLING_ROWS = [
    (5601, "亍", "C"), (5602, "丌", "J"), (5603, "兀", "W"), (5613, "丨", "["),
    (5809, "讴", "O"), (6661, "廨", "X"), (7727, "砘", "D"), (8794, "齄", "Z"),
]


def level2_codes():
    for zone in range(FIRST_ZONE, LAST_ZONE + 1):
        for position in range(1, POSITIONS + 1):
            yield zone * 100 + position


def characters_by_iconv():
    """The 3008 level-2 characters in code order, converted by iconv."""
    raw = bytearray()
    for code in level2_codes():
        raw += bytes([code // 100 + 0xA0, code % 100 + 0xA0])
    result = subprocess.run(["iconv", "-f", "GB2312", "-t", "UTF-8"], input=bytes(raw),
                            capture_output=True, check=True)
    text = result.stdout.decode("utf-8")
    if len(text) != TABLE_LENGTH:
        raise SystemExit(f"iconv gave {len(text)} characters, expected {TABLE_LENGTH}")
    return text


def read_unihan(path):
    readings, definitions = {}, {}
    opener = bz2.open if path.endswith(".bz2") else open
    with opener(path, "rt", encoding="utf-8") as lines:
        for line in lines:
            if line.startswith("#") or not line.strip():
                continue
            code_point, field, value = line.rstrip("\n").split("\t", 2)
            char = chr(int(code_point[2:], 16))
            if field == "kMandarin":
                readings[char] = value.split()[0]
            elif field == "kDefinition":
                definitions[char] = value
    return readings, definitions


def initial(reading):
    first = unicodedata.normalize("NFD", reading)[0].upper()
    if first not in "ABCDEFGHJKLMNOPQRSTWXYZ":
        raise SystemExit(f"reading {reading!r} starts with {first!r}")
    return first


def names_a_radical(definition):
    return "radical" in definition.lower()


def build_table(unihan_path):
    chars = characters_by_iconv()
    readings, definitions = read_unihan(unihan_path)

    candidates = [c for c in chars if names_a_radical(definitions.get(c, ""))]
    components = "".join(c for c in candidates if c not in STANDALONE_RADICALS)
    if components != RADICAL_COMPONENTS or len(components) != RADICAL_COUNT:
        raise SystemExit(f"radical rule gives {len(components)}: {components}")
    missing = [c for c in STANDALONE_RADICALS if c not in candidates]
    if missing:
        raise SystemExit(f"not radical candidates: {''.join(missing)}")

    entries = []
    for char in chars:
        if char in RADICAL_COMPONENTS:
            entries.append(RADICAL_MARK)
        elif char in readings:
            entries.append(initial(readings[char]))
        else:
            raise SystemExit(f"no kMandarin reading for {char} U+{ord(char):04X}")
    table = "".join(entries)

    for code, char, entry in TELLING_ROWS:
        index = (code // 100 - FIRST_ZONE) * POSITIONS + code % 100 - 1
        if chars[index] != char or table[index] != entry:
            raise SystemExit(f"row {code}: {chars[index]} {table[index]}, expected {char} {entry}")
    if table.count(RADICAL_MARK) != RADICAL_COUNT:
        raise SystemExit("radical count")
    return chars, table


def render(chars, table):
    out = []
    out.append("// The pinyin initials of the GB2312 level-2 characters, one entry per")
    out.append("// character in code order: zone 56 position 1 first, 94 per zone.")
    out.append("// Generated by scripts/gen_pinyin_table.py from Unihan's kMandarin readings")
    out.append("// (Debian's unicode-data) and iconv's GB2312 mapping; do not edit by hand.")
    out.append("//")
    out.append(f"// '[' marks the {RADICAL_COUNT} radical components, the component forms that stand")
    out.append("// only as radicals:")
    out.append("//   " + " ".join(RADICAL_COMPONENTS[:21]))
    out.append("//   " + " ".join(RADICAL_COMPONENTS[21:]))
    out.append("")
    out.append('#include "check/PinyinLevel2Table.h"')
    out.append("")
    out.append("namespace qob::check {")
    out.append("")
    out.append("// Each line is one zone; its comment shows the zone's first characters.")
    out.append("constexpr char kLevel2Text[] =")
    for zone_index in range(LAST_ZONE - FIRST_ZONE + 1):
        start = zone_index * POSITIONS
        row = table[start:start + POSITIONS]
        out.append(f'    "{row}"  // {FIRST_ZONE + zone_index} {chars[start:start + 8]}')
    out[-1] = out[-1].replace('"  //', '";  //', 1)
    out.append("")
    out.append("static_assert(sizeof(kLevel2Text) - 1 == kLevel2Length);")
    out.append("")
    out.append("const std::string_view kLevel2Initials(kLevel2Text, kLevel2Length);")
    out.append("")
    out.append("}  // namespace qob::check")
    return "\n".join(out) + "\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--unihan", default=DEFAULT_UNIHAN)
    parser.add_argument("--output", default=DEFAULT_OUTPUT)
    parser.add_argument("--check", action="store_true")
    args = parser.parse_args()

    if not os.path.exists(args.unihan):
        print(f"Unihan data not found: {args.unihan}", file=sys.stderr)
        return 77
    chars, table = build_table(args.unihan)
    text = render(chars, table)
    if args.check:
        with open(args.output, encoding="utf-8") as existing:
            if existing.read() != text:
                print(f"{args.output} differs from the derived table", file=sys.stderr)
                return 1
        print(f"{args.output}: the derived table, {TABLE_LENGTH} entries, "
              f"{table.count(RADICAL_MARK)} radical components")
        return 0
    with open(args.output, "w", encoding="utf-8") as target:
        target.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
