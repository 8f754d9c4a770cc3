"""The benchmark cells written with openpyxl, as the slow yardstick for the report writers.
Usage: openpyxl_bench.py samples|xgpon [--write-only] OUTPUT_DIR"""

import datetime
import resource
import sys
import time

import openpyxl
from openpyxl.cell import WriteOnlyCell
from openpyxl.styles import Alignment, Border, PatternFill, Side

SAMPLES, RECORDS, ENTRIES = 65535, 10000, 5
WAVELENGTHS = ["1270", "1310", "1490", "1550", "1577"]


def sample_power(k):
    return -10.0 - (k % 9000) / 100.0


def rows_of_samples():
    yield ["No.", "Date", "Time", "Wavelength(nm)", "Power(dBm)", "Freqency(Hz)"], None
    start = datetime.datetime(2024, 1, 1)
    for k in range(SAMPLES):
        t = start + datetime.timedelta(seconds=k)
        power = sample_power(k)
        text = "Low" if power <= -75.5 else "High" if power >= 49.5 else "%.2f" % power
        yield [k + 1, t.strftime("%Y/%m/%d"), t.strftime("%H:%M:%S"), "1310", text, "270"], None


def rows_of_records():
    header = ["No.", "Name", "Date Time"]
    for g in range(1, 6):
        header += ["Wavelength(nm)%d" % g, "Power(lg)%d" % g, "REF(dBm)%d" % g, "Power(W)%d" % g]
    yield header, None
    for i in range(RECORDS):
        row = [str(i + 1), "Record %d" % (i + 1), "2024-01-01 12:00:%02d" % (i % 60)]
        states = {}
        for j in range(ENTRIES):
            states[len(row) + 2] = (i + j) % 4  # the power cell of the entry
            row += [WAVELENGTHS[j], "%.2fdBm" % (-(i % 40) - j / 10.0), "%.2f" % (-0.5 * (j + 1)),
                    "%.3fuW" % (1000.0 / (1 + i % 40 + j))]
        yield row, states


def resident_kib():
    with open("/proc/self/status") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


def main():
    write_only = "--write-only" in sys.argv
    kind, out = [arg for arg in sys.argv[1:] if arg != "--write-only"]
    thin = Side(style="thin")
    border = Border(left=thin, right=thin, top=thin, bottom=thin)
    centre = Alignment(horizontal="center", vertical="center")
    fills = [PatternFill("solid", fgColor=c) for c in ("00C800", "C8C800", "C80000", "FFFFFF")]
    # The records exist before the report is written: make them first, time only the writing.
    rows = list(rows_of_samples() if kind == "samples" else rows_of_records())
    print("before_kib %d" % resident_kib(), end=" ")

    start = time.monotonic()
    book = openpyxl.Workbook(write_only=write_only)
    sheet = book.create_sheet("OPM real-time values" if kind == "samples" else "XG-PON datas")
    if not write_only:
        book.remove(book.worksheets[0])
    for r, (values, states) in enumerate(rows, start=1):
        cells = []
        for c, value in enumerate(values, start=1):
            cell = WriteOnlyCell(sheet, value) if write_only else sheet.cell(row=r, column=c, value=value)
            cell.border = border
            cell.alignment = centre
            if states and c in states:
                cell.fill = fills[states[c]]
            cells.append(cell)
        if write_only:
            sheet.append(cells)
    book.save("%s/openpyxl-%s.xlsx" % (out, kind))
    seconds = time.monotonic() - start
    print("seconds %.3f peak_kib %d" % (seconds, resource.getrusage(resource.RUSAGE_SELF).ru_maxrss))


if __name__ == "__main__":
    main()
