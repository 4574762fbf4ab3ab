#!/usr/bin/env python3
"""Finds where a picture appears, pixel for pixel, inside a larger one.

Usage: find_picture.py WHOLE.png PART.png
Prints "X Y", the top-left corner of PART inside WHOLE, and exits 0; exits 1 when PART is not
there. Both are read through ImageMagick as 8-bit RGB, so any format it reads will do.
"""
import subprocess
import sys


def read_rgb(path):
    size = subprocess.run(["identify", "-format", "%w %h", path + "[0]"], check=True,
                          capture_output=True, text=True).stdout.split()
    width, height = int(size[0]), int(size[1])
    pixels = subprocess.run(["convert", path + "[0]", "-depth", "8", "rgb:-"], check=True,
                            capture_output=True).stdout
    return width, height, pixels


def main():
    whole_width, whole_height, whole = read_rgb(sys.argv[1])
    part_width, part_height, part = read_rgb(sys.argv[2])
    whole_stride, part_stride = whole_width * 3, part_width * 3
    rows = [part[y * part_stride:(y + 1) * part_stride] for y in range(part_height)]
    # The row with the most different pixels is the least likely to appear by chance.
    key = max(range(part_height),
              key=lambda y: len({rows[y][x:x + 3] for x in range(0, part_stride, 3)}))
    start = whole.find(rows[key])
    while start != -1:
        x, y = (start % whole_stride) // 3, start // whole_stride - key
        if (start % 3 == 0 and 0 <= y and y + part_height <= whole_height
                and x + part_width <= whole_width
                and all(whole[(y + row) * whole_stride + x * 3:
                              (y + row) * whole_stride + x * 3 + part_stride] == rows[row]
                        for row in range(part_height))):
            print(x, y)
            return 0
        start = whole.find(rows[key], start + 1)
    return 1


if __name__ == "__main__":
    sys.exit(main())
