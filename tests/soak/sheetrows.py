"""Reads a report back with openpyxl and prints what a long run needs checked: the number of
rows below the header, and the first row whose number in column A is not its position (0 when
every row is numbered 1, 2, 3, ... in order)."""

import sys

import openpyxl


def main(path):
    sheet = openpyxl.load_workbook(path, read_only=True).worksheets[0]
    rows = 0
    misnumbered = 0
    for (number,) in sheet.iter_rows(min_row=2, max_col=1, values_only=True):
        rows += 1
        if not misnumbered and number != rows:
            misnumbered = rows
    print(rows, misnumbered)


if __name__ == "__main__":
    main(sys.argv[1])
