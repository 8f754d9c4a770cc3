"""Dumps an .xlsx workbook as JSON for the report tests: sheet names, merged ranges and, for
every cell that holds a value or a style, its value, fill colour, borders and alignment."""

import json
import re
import sys

import openpyxl

ESCAPED = re.compile(r"_x([0-9A-Fa-f]{4})_")


def decode(text):
    # Excel stores characters that XML cannot carry as _xHHHH_; openpyxl leaves inline strings
    # as stored, so decode them the way Excel shows them.
    return ESCAPED.sub(lambda m: chr(int(m.group(1), 16)), text)


def fill_of(cell):
    fill = cell.fill
    if fill is None or fill.fill_type is None:
        return None
    colour = fill.fgColor.rgb if fill.fill_type == "solid" else None
    return {"type": fill.fill_type, "rgb": colour[-6:].upper() if isinstance(colour, str) else None}


def dump_cell(cell, hidden):
    value = cell.value
    entry = {
        "hidden": hidden,
        "type": "n" if isinstance(value, (int, float)) else ("s" if isinstance(value, str) else None),
        "value": decode(value) if isinstance(value, str) else value,
        "fill": fill_of(cell),
        "borders": [cell.border.left.style, cell.border.right.style,
                    cell.border.top.style, cell.border.bottom.style],
        "horizontal": cell.alignment.horizontal,
        "vertical": cell.alignment.vertical,
    }
    return entry


def main(path):
    # The full reader resolves merged ranges; the streaming reader shows every cell as stored,
    # including the ones a merge hides.
    merges = openpyxl.load_workbook(path).worksheets[0].merged_cells.ranges
    hidden = set()
    for merge in merges:
        hidden.update(coordinate for coordinate in (
            f"{openpyxl.utils.get_column_letter(c)}{r}"
            for r in range(merge.min_row, merge.max_row + 1)
            for c in range(merge.min_col, merge.max_col + 1)))
        hidden.discard(merge.start_cell.coordinate)
    book = openpyxl.load_workbook(path, read_only=True)
    sheet = book.worksheets[0]
    cells = {}
    for row in sheet.iter_rows():
        for cell in row:
            if getattr(cell, "has_style", False) or getattr(cell, "value", None) is not None:
                cells[cell.coordinate] = dump_cell(cell, cell.coordinate in hidden)
    json.dump({
        "sheets": book.sheetnames,
        "maxRow": sheet.max_row,
        "maxColumn": sheet.max_column,
        "merges": sorted(str(r) for r in merges),
        "cells": cells,
    }, sys.stdout, ensure_ascii=True)


if __name__ == "__main__":
    main(sys.argv[1])
