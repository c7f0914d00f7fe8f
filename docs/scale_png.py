#!/usr/bin/env python3
"""Scales an 8-bit indexed PNG (the editor's screen PNG) by a whole factor, keeping its
palette, so every screen pixel becomes a FACTOR x FACTOR square. Standard library only.

    python3 docs/scale_png.py IN.png OUT.png FACTOR
"""
import struct
import sys
import zlib

SIGNATURE = b"\x89PNG\r\n\x1a\n"


def chunks(data):
    """(type, body) of every chunk after the signature."""
    at = len(SIGNATURE)
    while at < len(data):
        (length,) = struct.unpack(">I", data[at:at + 4])
        kind = data[at + 4:at + 8]
        yield kind, data[at + 8:at + 8 + length]
        at += 12 + length


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def unfilter(raw, width, height):
    """The rows of a non-interlaced 8-bit PNG, one byte per pixel."""
    rows, previous, at = [], bytearray(width), 0
    for _ in range(height):
        kind, line = raw[at], bytearray(raw[at + 1:at + 1 + width])
        at += 1 + width
        for x in range(width):
            left = line[x - 1] if x else 0
            up = previous[x]
            up_left = previous[x - 1] if x else 0
            line[x] = (line[x] + (0, left, up, (left + up) // 2, paeth(left, up, up_left))[kind]) & 255
        rows.append(line)
        previous = line
    return rows


def chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))


def scale(data, factor):
    header, palette, compressed = None, None, b""
    for kind, body in chunks(data):
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"PLTE":
            palette = body
        elif kind == b"IDAT":
            compressed += body
    width, height, depth, colour_type, _, _, interlace = header
    if depth != 8 or colour_type != 3 or interlace != 0:
        sys.exit("expected a non-interlaced 8-bit indexed PNG")
    rows = unfilter(zlib.decompress(compressed), width, height)
    out = bytearray()
    for line in rows:
        wide = bytes(value for value in line for _ in range(factor))
        for _ in range(factor):
            out += b"\0" + wide
    ihdr = struct.pack(">IIBBBBB", width * factor, height * factor, 8, 3, 0, 0, 0)
    return (SIGNATURE + chunk(b"IHDR", ihdr) + chunk(b"PLTE", palette) +
            chunk(b"IDAT", zlib.compress(bytes(out), 9)) + chunk(b"IEND", b""))


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    with open(sys.argv[1], "rb") as source:
        data = source.read()
    if not data.startswith(SIGNATURE):
        sys.exit(sys.argv[1] + ": not a PNG")
    with open(sys.argv[2], "wb") as target:
        target.write(scale(data, int(sys.argv[3])))


if __name__ == "__main__":
    main()
