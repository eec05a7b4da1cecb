"""Reads and writes table files with python3-dbf, so that tests can compare its view
of a file with the engine's.

  dbf_interop.py read PATH        prints one line per record (see line())
  dbf_interop.py write-30 PATH    writes the sample table with every field type (version 0x30)
  dbf_interop.py write-83 PATH    writes the older sample table, version 0x83 (.DBT memo)
  dbf_interop.py write-f5 PATH    writes the older sample table, version 0xF5 (.FPT memo)
"""
import datetime
import decimal
import sys

import dbf


def text(table, name, value):
    kind, length, places, _ = table.field_info(name)
    kind = chr(kind)
    if value is None:
        return ''
    if kind in 'CM':
        return value.rstrip().replace('\r', '\\r').replace('\n', '\\n')
    if kind in 'NF':
        return '%.*f' % (places, value)
    if kind == 'Y':
        return '%.4f' % value
    if kind == 'B':
        return repr(float(value))
    if kind == 'I':
        return str(int(value))
    if kind == 'L':
        return 'T' if value else 'F'
    if kind == 'D':
        return value.strftime('%Y%m%d')
    if kind == 'T':
        return value.strftime('%Y%m%d%H%M%S')
    return str(value)


def line(table, record):
    parts = ['*' if dbf.is_deleted(record) else ' ']
    for name in table.field_names:
        parts.append('%s=%s' % (name.upper(), text(table, name, record[name])))
    return '|'.join(parts)


def read(path):
    table = dbf.Table(path)
    table.open(dbf.READ_ONLY)
    out = [line(table, r) for r in table]
    table.close()
    sys.stdout.buffer.write(('\n'.join(out) + '\n').encode('utf-8'))


ALL_TYPES_ROWS = [
    ('똠방각하', decimal.Decimal('1234.56'), datetime.date(2024, 2, 29), True, '첫 줄\r\n둘째 줄 똠', 42,
     decimal.Decimal('12.3456'), 0.25, datetime.datetime(2024, 2, 29, 13, 45, 30)),
    ('ABC', decimal.Decimal('-7.50'), datetime.date(1999, 12, 31), False, '', -5,
     decimal.Decimal('0'), -1.5, datetime.datetime(2000, 1, 1, 0, 0, 0)),
]

OLD_ROWS = [
    ('서울 레미콘', 25.5, datetime.date(2023, 7, 1), True, '옛 메모 똠'),
    ('B-002', -3.0, datetime.date(2023, 1, 15), False, ''),
]


def write_30(path):
    table = dbf.Table(path, 'name C(12); qty N(9,2); day D; ok L; note M; cnt I; price Y; ratio B; stamp T',
                      dbf_type='vfp', codepage='cp949')
    table.open(dbf.READ_WRITE)
    for row in ALL_TYPES_ROWS:
        table.append(row)
    with table[1] as r:
        dbf.delete(r)
    table.close()


def write_old(path, kind):
    table = dbf.Table(path, 'name C(12); qty N(7,1); day D; ok L; note M', dbf_type=kind, codepage='cp949')
    table.open(dbf.READ_WRITE)
    for row in OLD_ROWS:
        table.append(row)
    table.close()


if __name__ == '__main__':
    command, target = sys.argv[1], sys.argv[2]
    {'read': read, 'write-30': write_30, 'write-83': lambda p: write_old(p, 'db3'),
     'write-f5': lambda p: write_old(p, 'fp')}[command](target)
