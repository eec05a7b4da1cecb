"""Reads a workbook or a compound file with xlrd and prints what it found as JSON."""
import hashlib
import json
import sys

import xlrd
import xlrd.compdoc


def workbook(path):
    book = xlrd.open_workbook(path)
    sheet = book.sheet_by_index(0)
    rows = []
    for r in range(sheet.nrows):
        row = []
        for c in range(sheet.ncols):
            cell = sheet.cell(r, c)
            if cell.ctype == xlrd.XL_CELL_DATE:
                row.append({"type": "date", "value": list(xlrd.xldate_as_tuple(cell.value, book.datemode))})
            elif cell.ctype == xlrd.XL_CELL_NUMBER:
                row.append({"type": "number", "value": cell.value})
            elif cell.ctype == xlrd.XL_CELL_TEXT:
                row.append({"type": "text", "value": cell.value})
            elif cell.ctype == xlrd.XL_CELL_BOOLEAN:
                row.append({"type": "bool", "value": bool(cell.value)})
            else:
                row.append({"type": "empty"})
        rows.append(row)
    return {"biff": book.biff_version, "codepage": book.codepage, "sheets": book.sheet_names(), "rows": rows}


def stream(path, name):
    with open(path, "rb") as f:
        doc = xlrd.compdoc.CompDoc(f.read(), logfile=sys.stderr)
    data = doc.get_named_stream(name)
    return {"size": len(data), "sha1": hashlib.sha1(data).hexdigest()}


if __name__ == "__main__":
    if sys.argv[1] == "stream":
        out = stream(sys.argv[2], sys.argv[3])
    else:
        out = workbook(sys.argv[1])
    print(json.dumps(out))
