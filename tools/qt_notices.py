#!/usr/bin/env python3
"""Writes the notices of the third-party code that Qt builds into its libraries and plugins.

Usage: qt_notices.py QT_SOURCE OUTPUT.txt FOLDER...
Each FOLDER (relative to QT_SOURCE) is searched for Qt's qt_attribution.json files; every entry
found is written with its name, version, licence, copyright and the text of its licence files.
Qt's attribution files are not strict JSON (line breaks inside strings), so they are read with
strict=False.
"""
import json
import os
import sys


def entries(path):
    with open(path, encoding="utf-8") as file:
        data = json.loads(file.read(), strict=False)
    return data if isinstance(data, list) else [data]


def licence_files(entry):
    files = entry.get("LicenseFile") or entry.get("LicenseFiles") or []
    return [files] if isinstance(files, str) else files


def main():
    source, output, folders = sys.argv[1], sys.argv[2], sys.argv[3:]
    found = []
    for folder in folders:
        for root, _, names in sorted(os.walk(os.path.join(source, folder))):
            if "qt_attribution.json" in names:
                path = os.path.join(root, "qt_attribution.json")
                found.extend((root, entry) for entry in entries(path))
    found.sort(key=lambda item: item[1].get("Name", item[1].get("Id", "")).lower())
    with open(output, "w", encoding="utf-8", newline="\r\n") as out:
        out.write("Third-party code in the Qt libraries and plugins shipped with Gemwright\n")
        out.write("=" * 72 + "\n\n")
        for root, entry in found:
            out.write(f"{entry.get('Name', entry.get('Id'))}\n")
            for key in ("Version", "Homepage", "License", "Copyright"):
                if entry.get(key):
                    value = " ".join(str(entry[key]).split())
                    out.write(f"{key}: {value}\n")
            for name in licence_files(entry):
                path = os.path.join(root, name)
                if os.path.isfile(path):
                    out.write("\n")
                    with open(path, encoding="utf-8", errors="replace") as text:
                        out.write(text.read().rstrip() + "\n")
            out.write("\n" + "-" * 72 + "\n\n")
    print(f"{len(found)} notices written to {output}")


if __name__ == "__main__":
    main()
