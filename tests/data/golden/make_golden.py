#!/usr/bin/env python3
"""Writes the golden cases: small pictures, the command line and key script that convert
them, and the files the run must produce, computed here from the file formats alone.

Each case is a folder: `args` (one word a line), optionally `keys` (a key script), the input
files, and `expected/` with every file the run must leave, compared byte for byte.
Run it from anywhere; it rewrites the folders beside it."""
import os
import shutil
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


def words(values):
    """Little-endian 16-bit words; values wrap modulo 65536."""
    return b"".join(struct.pack("<H", v & 0xFFFF) for v in values)


def pcx(width, height, pixels, palette, encoded, xmin=0, ymin=0):
    """An 8-bit PCX; pixels[y][x]; palette: 256 (r, g, b) of 8 bits."""
    header = bytearray(128)
    header[0:4] = bytes([10, 5, 1 if encoded else 0, 8])
    struct.pack_into("<hhhh", header, 4, xmin, ymin, xmin + width - 1, ymin + height - 1)
    header[65] = 1
    struct.pack_into("<h", header, 66, width)
    data = bytearray()
    for row in pixels:
        if not encoded:
            data += bytes(row)
            continue
        x = 0
        while x < width:
            run = 1
            while x + run < width and run < 63 and row[x + run] == row[x]:
                run += 1
            if run > 1 or row[x] >= 0xC0:
                data += bytes([0xC0 | run, row[x]])
            else:
                data.append(row[x])
            x += run
    return bytes(header) + bytes(data) + b"\x0c" + bytes(c for rgb in palette for c in rgb)


def cut_tiles(width, height, pixels):
    tiles = []
    for ty in range(height // 8):
        for tx in range(width // 8):
            tiles.append([pixels[8 * ty + r][8 * tx + c] for r in range(8) for c in range(8)])
    return tiles


def merge(tiles, bank, limit):
    """The lowest-numbered equal tile, else a new one; returns the map numbers."""
    numbers = []
    for tile in tiles:
        if tile in bank:
            numbers.append(bank.index(tile) + 1)
        elif len(bank) < limit:
            bank.append(tile)
            numbers.append(len(bank))
        else:
            numbers.append(0)
    return numbers


def palette_entries(palette):
    # Halves round to even, as Python's round does; components are limited to 7.
    return [tuple(min(7, round(c / 32)) for c in palette[i]) for i in range(64)]


def map_g(tile_map):
    return words(tile_map.get((x, y), 0) for y in range(1, 65) for x in range(1, 129))


def blocks_g(bank):
    return words(p for tile in bank for p in tile)


def blocks_t(bank):
    out = bytearray()
    for tile in bank:
        planes = [[sum(((tile[8 * r + c] >> n) & 1) << (7 - c) for c in range(8))
                   for r in range(8)] for n in range(4)]
        for pair in ((0, 1), (2, 3)):
            for r in range(8):
                out += bytes([planes[pair[0]][r], planes[pair[1]][r]])
    return bytes(out)


def first_pixel(bank, t):
    return bank[t - 1][0] if t else 0


def map_t(tile_map, bank, block_rows):
    table = [(256, 256, 256, 256, 0, 0, 0, 0)]
    numbers = bytearray()
    for by in range(block_rows):
        for bx in range(32):
            cells = [tile_map.get((2 * bx + 1 + dx, 2 * by + 1 + dy), 0)
                     for dy in (0, 1) for dx in (0, 1)]
            chars = [t + 511 if t else 256 for t in cells]
            pals = [first_pixel(bank, t) // 16 + 3 if t else 0 for t in cells]
            block = tuple(chars + pals)
            if block not in table:
                table.append(block)
            numbers.append(table.index(block))
    return bytes(numbers) + words(b[k] + 4096 * b[k + 4] for b in table for k in range(4))


def raw_map_t(tile_map, bank):
    values = []
    for y in range(1, 65):
        for x in range(1, 65):
            t = tile_map.get((x, y), 0)
            values.append(t + 255 + 4096 * ((first_pixel(bank, t) >> 4) & 15))
    return words(values)


def pal_g(entries):
    return words(g * 64 + r * 8 + b for r, g, b in entries)


def picture(width, height, tile_of):
    """Pixels from a function (tile column, tile row, pixel column, pixel row) -> value."""
    return [[tile_of(x // 8, y // 8, x % 8, y % 8) for x in range(width)] for y in range(height)]


def test_palette():
    # Halves of 32 (16, 48, 80) round to even; 255 limits to 7.
    levels = [0, 16, 48, 80, 100, 200, 240, 255]
    return [(levels[i % 8], levels[(i // 8) % 8], levels[(i * 3) % 8]) for i in range(256)]


def write_case(name, args, inputs, expected, keys=None):
    folder = os.path.join(HERE, name)
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(os.path.join(folder, "expected"))
    with open(os.path.join(folder, "args"), "w") as f:
        f.write("".join(a + "\n" for a in args))
    if keys is not None:
        with open(os.path.join(folder, "keys"), "w") as f:
            f.write(keys)
    for file, data in inputs.items():
        with open(os.path.join(folder, file), "wb") as f:
            f.write(data)
    for file, data in expected.items():
        with open(os.path.join(folder, "expected", file), "wb") as f:
            f.write(data)


def conversion(tiles, bank, limit, width, height, palette):
    numbers = merge(tiles, bank, limit)
    cols, rows = width // 8, height // 8
    tile_map = {(x + 1, y + 1): numbers[y * cols + x] for y in range(rows) for x in range(cols)}
    return tile_map, {
        "map.g": map_g(tile_map),
        "blocks.g": blocks_g(bank),
        "blocks.t": blocks_t(bank),
        "map.t": map_t(tile_map, bank, 32),
        "pal.g": pal_g(palette_entries(palette)),
    }


def main():
    palette = test_palette()

    # Encoded, with repeated tiles, a blank tile, values of 64 and more and runs of 0xC0+.
    def pattern(tx, ty, px, py):
        kind = (tx * 3 + ty) % 5
        return [0, 17 + px, 34 + (px ^ py), 70 + py, 0xC5][kind]
    width, height = 48, 24
    pixels = picture(width, height, pattern)
    _, outputs = conversion(cut_tiles(width, height, pixels), [], 511, width, height, palette)
    write_case("batch6_encoded", ["BATCH6PIC.PCX"],
               {"PIC.PCX": pcx(width, height, pixels, palette, True)}, outputs)

    # Not encoded, with a window that does not start at 0.
    width, height = 32, 16
    pixels = picture(width, height, lambda tx, ty, px, py: (tx * 16 + ty * 5 + px * py) % 64)
    _, outputs = conversion(cut_tiles(width, height, pixels), [], 511, width, height, palette)
    write_case("batch6_raw_window", ["BATCH6", "RAW.PCX"],
               {"RAW.PCX": pcx(width, height, pixels, palette, False, xmin=8, ymin=3)}, outputs)

    # Seeded: saved tiles 2 and 3 are equal (a picture tile equal to them gets 2), and ten
    # stray bytes after the last whole tile are not a tile.
    saved = [[1] * 64, [2] * 64, [2] * 64]
    width, height = 32, 8
    pixels = picture(width, height, lambda tx, ty, px, py: [2, 5, 1, 5][tx])
    _, outputs = conversion(cut_tiles(width, height, pixels), [t[:] for t in saved], 511,
                            width, height, palette)
    write_case("batch5_seeded", ["batch5seed.pcx"],
               {"seed.pcx": pcx(width, height, pixels, palette, True),
                "blocks.g": blocks_g(saved) + bytes(range(10))}, outputs)

    # Interactive: import, step the first cell's tile, save the map, export the raw map.
    width, height = 24, 16
    pixels = picture(width, height, lambda tx, ty, px, py: 16 * ((tx + ty) % 4) + px)
    bank = []
    tile_map, _ = conversion(cut_tiles(width, height, pixels), bank, 511, width, height, palette)
    tile_map[(1, 1)] += 1
    write_case("load6_keys", ["LOAD6PIC.PCX"],
               {"pic.pcx": pcx(width, height, pixels, palette, True)},
               {"map.g": map_g(tile_map), "rawmap.t": raw_map_t(tile_map, bank)},
               keys="=4*x")


if __name__ == "__main__":
    main()
