"""Writes and reads a mixer unit's tables with python3-dbf, several in one run.

  unit_folder.py write JSON      JSON: a list of {"path", "spec", "rows"}; spec as python3-dbf
                                 takes it ("name C(20); qty N(6,2); day D"), rows objects by field
                                 name with numbers and dates as text
  unit_folder.py read PATH...    per table a line "== PATH", then one line per record of
                                 "NAME=value" joined by '|': text right-trimmed, numbers plain
"""
import datetime
import decimal
import json
import sys

import dbf


def convert(kind, value):
    if value is None or value == '':
        return None if kind in 'DN' else ''
    if kind == 'N':
        return decimal.Decimal(value)
    if kind == 'D':
        return datetime.date.fromisoformat(value)
    return value


def write(tables):
    for t in json.loads(tables):
        table = dbf.Table(t['path'], t['spec'], codepage='cp949')
        table.open(dbf.READ_WRITE)
        kinds = {name: chr(table.field_info(name)[0]) for name in table.field_names}
        for row in t['rows']:
            values = {}
            for key, value in row.items():
                name = next(n for n in table.field_names if n.lower() == key.lower())
                values[name] = convert(kinds[name], value)
            table.append(values)
        table.close()


def plain(value):
    if value is None:
        return ''
    if isinstance(value, float):
        return ('%.4f' % value).rstrip('0').rstrip('.')
    if isinstance(value, datetime.date):
        return value.isoformat()
    return str(value).rstrip()


def read(paths):
    out = []
    for path in paths:
        out.append('== ' + path)
        table = dbf.Table(path)
        table.open(dbf.READ_ONLY)
        for record in table:
            out.append('|'.join('%s=%s' % (n.upper(), plain(record[n])) for n in table.field_names))
        table.close()
    sys.stdout.buffer.write(('\n'.join(out) + '\n').encode('utf-8'))


if __name__ == '__main__':
    if sys.argv[1] == 'write':
        write(sys.argv[2])
    else:
        read(sys.argv[2:])
