#!/usr/bin/env python3
"""Checks that the module exports every Excel wrapper member and the table
reader and writer: each must be a defined symbol of the module's dynamic
symbol table, as a DLL's exports are.

Usage: check_exports.py <members.tsv> <qob_common.arx>
"""

import csv
import subprocess
import sys

OPERATOR_MEMBERS = [
    "TExcelOperatorMuster::TExcelOperatorMuster()",
    "TExcelOperatorMuster::TExcelOperatorMuster(TExcelOperatorMuster const&)",
    "TExcelOperatorMuster::operator=(TExcelOperatorMuster const&)",
    "TExcelOperatorMuster::~TExcelOperatorMuster()",
    "TExcelOperatorMuster::SetExcelFilePath(wchar_t const*)",
    "TExcelOperatorMuster::OpenExcelSheet(short, int)",
    "TExcelOperatorMuster::Show()",
    "TExcelOperatorMuster::WriteDataToExcelFile(wchar_t const*, wchar_t const*, wchar_t const*)",
    "TExcelOperatorMuster::WriteDataToExcelFile(int, wchar_t const*, wchar_t const*)",
    "TExcelOperatorMuster::WriteDataToExcelFile(double, wchar_t const*, wchar_t const*)",
    "TExcelOperatorMuster::WriteDataToXls(wchar_t const*, CString, int)",
    "TExcelOperatorMuster::WriteDataToXls(int, CString, int)",
    "TExcelOperatorMuster::WriteDataToXls(double, CString, int)",
    "TExcelOperatorMuster::ReadDataFromExcelFile(CString&, wchar_t const*, wchar_t const*)",
    "TExcelOperatorMuster::ReadDataFromXls(CString&, CString, int)",
    "TExcelOperatorMuster::GetUserTableRowNum()",
    "TExcelOperatorMuster::GetUserTableColNum()",
    "TExcelOperatorMuster::CloseExcelSheet()",
]


def main(table, module):
    out = subprocess.run(["nm", "-DC", "--defined-only", module], check=True,
                         capture_output=True, text=True).stdout
    defined = set()
    for line in out.splitlines():
        parts = line.split(" ", 2)
        if len(parts) == 3 and parts[1] in ("T", "W"):
            defined.add(parts[2])
    names = {d.split("(", 1)[0] for d in defined}
    missing = []
    with open(table, newline="", encoding="utf-8") as f:
        for row in csv.DictReader(f, delimiter="\t"):
            name = f"{row['class']}::{row['member']}"
            if name not in names:
                missing.append(name)
    missing += [m for m in OPERATOR_MEMBERS if m not in defined]
    if missing:
        print("not exported by", module, *missing, sep="\n  ")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
