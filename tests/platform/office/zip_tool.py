"""make OUT NAME TEXT [NAME TEXT ...]: writes an archive with stored entries, names as given.
list ARCHIVE: prints the names and sizes of an archive's entries as JSON."""
import json
import sys
import zipfile

if sys.argv[1] == "make":
    with zipfile.ZipFile(sys.argv[2], "w", zipfile.ZIP_STORED) as z:
        args = sys.argv[3:]
        for name, text in zip(args[0::2], args[1::2]):
            z.writestr(zipfile.ZipInfo(name), text.encode("utf-8"))
else:
    with zipfile.ZipFile(sys.argv[2]) as z:
        print(json.dumps({i.filename: len(z.read(i)) for i in z.infolist()}))
