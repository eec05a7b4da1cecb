"""Scans a table file with python3-dbf, every field of every record, for at most
five seconds; prints the records read and the records per second."""
import sys
import time

import dbf

table = dbf.Table(sys.argv[1])
table.open(dbf.READ_ONLY)
names = table.field_names
start = time.perf_counter()
count = 0
for record in table:
    for name in names:
        record[name]
    count += 1
    if count % 1000 == 0 and time.perf_counter() - start > 5.0:
        break
elapsed = time.perf_counter() - start
table.close()
print(count, count / elapsed if elapsed > 0 else 0.0)
