"""Prints the first sheet of a workbook as JSON rows, read by xlrd."""
import json
import sys

import xlrd

book = xlrd.open_workbook(sys.argv[1])
sheet = book.sheet_by_index(0)
rows = [[sheet.cell_value(r, c) for c in range(sheet.ncols)] for r in range(sheet.nrows)]
print(json.dumps({"codepage": book.codepage, "rows": rows}, ensure_ascii=False))
