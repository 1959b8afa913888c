#!/usr/bin/env python3
"""Writes a zip archive whose bytes depend only on the files' names and contents.

Usage: tools/reproducible-zip.py ZIP FOLDER TIMESTAMP

Every file below FOLDER is stored under FOLDER's own name (FOLDER/a/b.txt becomes
"<name of FOLDER>/a/b.txt"), in sorted order, deflated at level 9, each with the time
TIMESTAMP (seconds since 1970, UTC; zip cannot hold times before 1980) and the same
attributes. File times, owners, permissions and the order the file system lists names
in are all left out, so two builds of one commit give the same archive.
"""

import os
import sys
import time
import zipfile

DOS_EPOCH = 315532800  # 1980-01-01, the earliest time a zip entry can carry


def entries(folder):
    root = os.path.basename(os.path.normpath(folder))
    found = []
    for parent, dirs, files in os.walk(folder):
        dirs.sort()
        for name in files:
            path = os.path.join(parent, name)
            relative = os.path.relpath(path, folder).replace(os.sep, "/")
            found.append((root + "/" + relative, path))
    return sorted(found)


def main(argv):
    if len(argv) != 4:
        sys.stderr.write(__doc__)
        return 2
    target, folder, stamp = argv[1], argv[2], int(argv[3])
    date_time = time.gmtime(max(stamp, DOS_EPOCH))[:6]
    temporary = target + ".part"
    with zipfile.ZipFile(temporary, "w") as archive:
        for name, path in entries(folder):
            info = zipfile.ZipInfo(name, date_time)
            info.compress_type = zipfile.ZIP_DEFLATED
            info.create_system = 3                 # Unix, so that the mode below is read
            info.external_attr = 0o100644 << 16    # a plain file, rw-r--r--
            with open(path, "rb") as f:
                archive.writestr(info, f.read(), compresslevel=9)
    os.replace(temporary, target)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
