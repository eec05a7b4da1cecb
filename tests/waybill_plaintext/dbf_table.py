"""Writes and reads table files with python3-dbf, an implementation nobody here wrote.

  dbf_table.py write PATH SPEC ROWS   SPEC as python3-dbf takes it ("name C(20); qty N(6,2); day D"),
                                      ROWS a JSON list of objects by field name (numbers and dates as text)
  dbf_table.py read PATH              prints the fields as "NAME TYPE WIDTH DECIMALS", then one line
                                      per record of "NAME=value" joined by '|', text right-trimmed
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


def write(path, spec, rows):
    table = dbf.Table(path, spec, codepage='cp949')
    table.open(dbf.READ_WRITE)
    kinds = {name: chr(table.field_info(name)[0]) for name in table.field_names}
    for row in json.loads(rows):
        values = {}
        for key, value in row.items():
            name = next(n for n in table.field_names if n.lower() == key.lower())
            values[name] = convert(kinds[name], value)
        table.append(values)
    table.close()
    keep_leading_blanks(path, json.loads(rows))


def keep_leading_blanks(path, rows):
    """python3-dbf strips the blanks around a text; a text that starts with blanks is put
    in its place in the record byte for byte."""
    with open(path, 'r+b') as f:
        head = f.read(32)
        header_length = int.from_bytes(head[8:10], 'little')
        record_length = int.from_bytes(head[10:12], 'little')
        fields, offset = {}, 1
        while True:
            d = f.read(32)
            if d[0] == 0x0D:
                break
            name = d[:11].split(b'\0')[0].decode('cp949').lower()
            fields[name] = (chr(d[11]), offset, d[16])
            offset += d[16]
        for i, row in enumerate(rows):
            for key, value in row.items():
                kind, at, width = fields[key.lower()]
                if kind == 'C' and isinstance(value, str) and value[:1] == ' ':
                    f.seek(header_length + i * record_length + at)
                    f.write(value.encode('cp949')[:width].ljust(width))


def read(path):
    table = dbf.Table(path)
    table.open(dbf.READ_ONLY)
    out = []
    for name in table.field_names:
        kind, width, places, _ = table.field_info(name)
        out.append('%s %s %d %d' % (name.upper(), chr(kind), width, places))
    for record in table:
        parts = []
        for name in table.field_names:
            value = record[name]
            parts.append('%s=%s' % (name.upper(), '' if value is None else str(value).rstrip()))
        out.append('|'.join(parts))
    table.close()
    sys.stdout.buffer.write(('\n'.join(out) + '\n').encode('utf-8'))


if __name__ == '__main__':
    if sys.argv[1] == 'write':
        write(sys.argv[2], sys.argv[3], sys.argv[4])
    else:
        read(sys.argv[2])
