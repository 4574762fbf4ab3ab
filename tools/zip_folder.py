#!/usr/bin/env python3
"""A folder zipped under its own name, the same bytes from the same files wherever it is made.

Usage: zip_folder.py FOLDER ZIP

Only what the files hold decides the bytes: the members are the folder's files (no folder
entries) in byte order of their paths, each with the time SOURCE_DATE_EPOCH names (else the
first of January 1980), read as UTC whatever the machine's time zone, the permissions rw-r--r--
(rwxr-xr-x for a file anyone may run) and no extra fields, so neither the owner's user and
group ids nor the files' own times get in.
"""

import os
import sys
import time
import zipfile

# The earliest time a zip's DOS date can hold.
ZIP_EPOCH = 315532800


def member_time():
    seconds = max(int(os.environ.get("SOURCE_DATE_EPOCH", ZIP_EPOCH)), ZIP_EPOCH)
    return time.gmtime(seconds)[:6]


def folder_files(folder):
    parent = os.path.dirname(os.path.abspath(folder))
    paths = []
    for root, _dirs, files in os.walk(folder):
        for name in files:
            path = os.path.join(root, name)
            paths.append(os.path.relpath(os.path.abspath(path), parent))
    return parent, sorted(paths, key=lambda path: path.encode())


def main(folder, zip_path):
    parent, paths = folder_files(folder)
    date_time = member_time()
    with zipfile.ZipFile(zip_path + ".tmp", "w") as archive:
        for path in paths:
            full = os.path.join(parent, path)
            member = zipfile.ZipInfo(path.replace(os.sep, "/"), date_time)
            member.create_system = 3  # Unix, so that the permissions below are read
            mode = 0o755 if os.stat(full).st_mode & 0o111 else 0o644
            member.external_attr = (0o100000 | mode) << 16
            member.compress_type = zipfile.ZIP_DEFLATED
            with open(full, "rb") as source:
                archive.writestr(member, source.read(), compresslevel=9)
    os.replace(zip_path + ".tmp", zip_path)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__.strip().splitlines()[2])
    main(sys.argv[1], sys.argv[2])
