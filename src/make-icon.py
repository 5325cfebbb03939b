#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Draws absval's icon, |x| in white on a blue square, and writes it as a
Windows icon (.ico) of 16, 32 and 48 pixels, which the installer shows in
Add or remove programs and on the Start menu shortcut, or as a PNG image
of SIZE pixels, which the web page's manifest names.

The icon is drawn here rather than kept as a picture so that its source is
text that any editor reads and a diff shows; the bytes are the same on
every run.  Python's standard library has no image format, so the few
lines of the icon format are written out below.

    make-icon.py OUTPUT.ico
    make-icon.py OUTPUT.png SIZE
"""
import struct
import sys
import zlib

BLUE = (0x79, 0x4E, 0x1F)  # blue-green-red, as the bitmap keeps them
WHITE = (0xFF, 0xFF, 0xFF)
SIZES = (16, 32, 48)
SAMPLES = 4  # per pixel and direction, for smooth edges


def shape(x, y):
    """Which part of the picture the point (x, y) of the unit square is in:
    None outside, "ground" on the square, "line" on |x|."""
    corner = 0.16  # the radius of the square's rounded corners
    cx = min(max(x, corner), 1 - corner)
    cy = min(max(y, corner), 1 - corner)
    if (x - cx) ** 2 + (y - cy) ** 2 > corner**2:
        return None
    stroke = 0.055
    if 0.2 <= y <= 0.8 and (abs(x - 0.2) <= stroke or abs(x - 0.8) <= stroke):
        return "line"
    if 0.34 <= x <= 0.66 and 0.34 <= y <= 0.66:
        if abs((x - 0.5) - (y - 0.5)) <= stroke * 1.4 or abs((x - 0.5) + (y - 0.5)) <= stroke * 1.4:
            return "line"
    return "ground"


def pixel(size, column, row):
    """The blue-green-red-alpha of one pixel, averaged over its samples."""
    totals = [0, 0, 0, 0]
    for i in range(SAMPLES):
        for j in range(SAMPLES):
            part = shape((column + (i + 0.5) / SAMPLES) / size, (row + (j + 0.5) / SAMPLES) / size)
            if part is None:
                continue
            colour = WHITE if part == "line" else BLUE
            for k in range(3):
                totals[k] += colour[k]
            totals[3] += 255
    covered = totals[3] // 255
    if covered == 0:
        return (0, 0, 0, 0)
    return tuple(round(totals[k] / covered) for k in range(3)) + (round(totals[3] / SAMPLES**2),)


def bitmap(size):
    """One image of the icon: a 32-bit bitmap, rows from the bottom, and
    its mask of one bit a pixel, which 32-bit images leave clear."""
    header = struct.pack("<IiiHHIIiiII", 40, size, 2 * size, 1, 32, 0, 0, 0, 0, 0, 0)
    rows = b"".join(
        bytes(value for column in range(size) for value in pixel(size, column, row))
        for row in reversed(range(size))
    )
    mask_row = ((size + 31) // 32) * 4
    return header + rows + bytes(mask_row * size)


def icon():
    images = [bitmap(size) for size in SIZES]
    data = struct.pack("<HHH", 0, 1, len(images))
    offset = len(data) + 16 * len(images)
    for size, image in zip(SIZES, images):
        data += struct.pack("<BBBBHHII", size, size, 0, 0, 1, 32, len(image), offset)
        offset += len(image)
    return data + b"".join(images)


def png(size):
    """The icon as a PNG image: red-green-blue-alpha rows from the top."""
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    rows = b"".join(
        b"\0" + bytes(value for column in range(size) for value in reorder(pixel(size, column, row)))
        for row in range(size)
    )
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


def reorder(bgra):
    """A pixel's blue-green-red-alpha as red-green-blue-alpha."""
    return (bgra[2], bgra[1], bgra[0], bgra[3])


if __name__ == "__main__":
    if len(sys.argv) == 2 and sys.argv[1].endswith(".ico"):
        data = icon()
    elif len(sys.argv) == 3 and sys.argv[1].endswith(".png") and sys.argv[2].isdigit():
        data = png(int(sys.argv[2]))
    else:
        sys.exit("usage: make-icon.py OUTPUT.ico | make-icon.py OUTPUT.png SIZE")
    with open(sys.argv[1], "wb") as output:
        output.write(data)
