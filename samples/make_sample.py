#!/usr/bin/env python3
"""Draws the bundled sample picture and writes it as sample.pcx (run-length encoded),
sample.bmp (uncompressed 8-bit) and sample.png (indexed, 8-bit): 512 x 256 pixels, 64 x 32 tiles of which few are distinct,
colours 0..63 in four palette banks (sky, greens, earth, stone and water). Standard library
only; run it from any folder: python3 samples/make_sample.py
"""
import os
import struct
import zlib

WIDTH, HEIGHT = 512, 256
TILE = 8

# 16 colours per bank as 3-bit red, green, blue (stored as 32 x c, so they import exactly).
BANKS = [
    # 0: sky, sun and clouds
    [(0, 0, 0), (1, 3, 7), (2, 4, 7), (3, 5, 7), (4, 6, 7), (5, 6, 7), (7, 7, 7), (6, 6, 6),
     (7, 7, 2), (7, 6, 0), (7, 5, 0), (5, 5, 6), (0, 1, 4), (0, 2, 5), (1, 2, 6), (2, 3, 6)],
    # 1: grass and trees
    [(5, 6, 7), (0, 2, 0), (0, 3, 0), (1, 4, 0), (2, 5, 1), (3, 6, 1), (4, 7, 2), (1, 3, 1),
     (2, 1, 0), (3, 2, 0), (4, 2, 1), (5, 3, 1), (0, 4, 2), (6, 7, 3), (7, 7, 4), (2, 2, 0)],
    # 2: earth and bricks
    [(0, 0, 0), (2, 1, 0), (3, 1, 0), (4, 2, 1), (5, 2, 1), (6, 3, 2), (7, 4, 2), (5, 4, 3),
     (6, 5, 4), (7, 6, 5), (3, 2, 2), (4, 3, 3), (1, 1, 1), (7, 2, 1), (6, 1, 0), (2, 2, 1)],
    # 3: stone and water
    [(0, 0, 0), (1, 1, 1), (2, 2, 2), (3, 3, 3), (4, 4, 4), (5, 5, 5), (6, 6, 6), (7, 7, 7),
     (0, 1, 3), (0, 2, 4), (1, 3, 5), (2, 4, 6), (3, 5, 7), (5, 6, 7), (0, 0, 2), (1, 2, 3)],
]


def tile(bank, pixel):
    """An 8 x 8 tile of bank `bank`, pixel(x, y) giving the colour 0..15."""
    return tuple(16 * bank + pixel(x, y) for y in range(TILE) for x in range(TILE))


def sky(shade):
    return tile(0, lambda x, y: shade)


def cloud(part):
    # part 0..2: left end, middle, right end of a cloud two tiles high (part + 3: lower half)
    def pixel(x, y):
        lower = part >= 3
        edge = part % 3
        cy = y + (8 if lower else 0)
        half = 6 - abs(cy - 8)
        inside = (edge == 1) or (edge == 0 and x >= 7 - half) or (edge == 2 and x <= half)
        if cy < 3 or cy > 13 or not inside:
            return 3
        return 6 if cy < 9 else 7
    return tile(0, pixel)


def sun(quarter):
    def pixel(x, y):
        dx = x + 8 * (quarter % 2) - 7.5
        dy = y + 8 * (quarter // 2) - 7.5
        d = dx * dx + dy * dy
        return 8 if d < 30 else 9 if d < 45 else 10 if d < 56 else 2
    return tile(0, pixel)


def hill(slope):
    # slope -1 rising, 0 top, 1 falling; colour 0 (the sky of bank 1) above the hill line
    def pixel(x, y):
        line = {-1: 7 - x, 0: 1, 1: x}[slope]
        return 2 + (x * 3 + y) % 2 if y >= line else 0
    return tile(1, pixel)


def grass_top(variant):
    return tile(1, lambda x, y: 6 if y < 2 and (x + variant) % 3 else 5 if y < 4 else 4)


def tree(part):
    # part 0, 1: crown left, right; 2: trunk left, 3: trunk right
    def pixel(x, y):
        if part < 2:
            dx = x + 8 * part - 7.5
            dy = y - 4
            return 2 if dx * dx + dy * dy * 2 < 48 else 0 if y < 4 else 4
        trunk = (part == 2 and x >= 6) or (part == 3 and x <= 1)
        return 9 if trunk else 4
    return tile(1, pixel)


def dirt(variant):
    return tile(2, lambda x, y: 2 + ((x * 7 + y * 13 + variant * 5) % 11 == 0) * 2)


def brick(offset):
    def pixel(x, y):
        mortar = y % 4 == 3 or (x + (4 if (y // 4 + offset) % 2 else 0)) % 8 == 0
        return 8 if mortar else 13 if (x + y) % 7 else 14
    return tile(2, pixel)


def roof(part):
    return tile(2, lambda x, y: 14 if (x + y + part) % 4 else 6)


def window():
    return tile(3, lambda x, y: 3 if x in (0, 7) or y in (0, 7) or x == 4 or y == 4 else 12)


def stone(variant):
    return tile(3, lambda x, y: 3 if x == 0 or y == 0 else 5 - ((x + y + variant) % 3 == 0))


def water(phase):
    return tile(3, lambda x, y: 12 if (x + phase) % 8 < 2 and y % 4 == 1 else 9 + (y > 4))


def scene():
    """A 64 x 32 grid of tiles."""
    grid = [[None] * 64 for _ in range(32)]
    for ty in range(32):
        for tx in range(64):
            grid[ty][tx] = sky(1 + min(ty // 3, 4))
    for cx, cy in ((4, 2), (20, 4), (40, 1), (52, 5)):  # clouds three tiles wide
        for part in range(3):
            grid[cy][cx + part] = cloud(part)
            grid[cy + 1][cx + part] = cloud(part + 3)
    for q in range(4):
        grid[2 + q // 2][30 + q % 2] = sun(q)
    for tx in range(64):  # rolling hills, then grass and earth
        phase = tx % 8
        top = 12 if phase < 4 else 13
        grid[top][tx] = hill(-1 if phase in (0, 4) else 1 if phase in (3, 7) else 0)
        for ty in range(top + 1, 15):
            grid[ty][tx] = tile(1, lambda x, y: 2 + (x * 3 + y) % 2)
        grid[15][tx] = grass_top(tx % 3)
        for ty in range(16, 32):
            grid[ty][tx] = dirt((tx + ty) % 4)
    for tx in (6, 26, 47):  # trees on the grass
        grid[13][tx], grid[13][tx + 1] = tree(0), tree(1)
        grid[14][tx], grid[14][tx + 1] = tree(2), tree(3)
    for hx in (10, 36):  # houses of bricks with a roof and windows
        for tx in range(hx, hx + 8):
            grid[10][tx] = roof(tx % 2)
            for ty in range(11, 16):
                grid[ty][tx] = brick(ty % 2)
        grid[12][hx + 2] = grid[12][hx + 5] = window()
    for ty in range(20, 28):  # a pond framed by stone
        for tx in range(18, 34):
            edge = ty in (20, 27) or tx in (18, 33)
            grid[ty][tx] = stone((tx + ty) % 3) if edge else water((tx * 3 + ty) % 8)
    return grid


def pixels():
    grid = scene()
    rows = []
    for y in range(HEIGHT):
        row = bytearray(WIDTH)
        for x in range(WIDTH):
            row[x] = grid[y // TILE][x // TILE][(y % TILE) * TILE + x % TILE]
        rows.append(bytes(row))
    return rows


def palette_bytes():
    """256 entries of red, green, blue; entries 64..255 are black."""
    out = bytearray(768)
    for bank, colours in enumerate(BANKS):
        for colour, (r, g, b) in enumerate(colours):
            out[3 * (16 * bank + colour):3 * (16 * bank + colour) + 3] = bytes(
                (32 * r, 32 * g, 32 * b))
    return bytes(out)


def rle_line(line):
    out = bytearray()
    i = 0
    while i < len(line):
        run = 1
        while i + run < len(line) and run < 63 and line[i + run] == line[i]:
            run += 1
        if run > 1 or line[i] >= 0xC0:
            out += bytes((0xC0 | run, line[i]))
        else:
            out.append(line[i])
        i += run
    return bytes(out)


def pcx(rows):
    header = struct.pack('<BBBBhhhhhh48sBBhh58s', 10, 5, 1, 8, 0, 0, WIDTH - 1, HEIGHT - 1,
                         72, 72, bytes(48), 0, 1, WIDTH, 1, bytes(58))
    assert len(header) == 128
    return header + b''.join(rle_line(r) for r in rows) + b'\x0c' + palette_bytes()


def bmp(rows):
    colours = palette_bytes()
    table = b''.join(bytes((colours[3 * i + 2], colours[3 * i + 1], colours[3 * i], 0))
                     for i in range(256))
    data = b''.join(reversed(rows))  # bottom-up; 512-byte rows need no padding
    offset = 14 + 40 + len(table)
    file_header = struct.pack('<2sIHHI', b'BM', offset + len(data), 0, 0, offset)
    info = struct.pack('<IiiHHIIiiII', 40, WIDTH, HEIGHT, 1, 8, 0, len(data), 2835, 2835,
                       256, 0)
    return file_header + info + table + data


def png_chunk(kind, data):
    return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data))


def png(rows):
    """Colour type 3 (palette), bit depth 8; each row after filter byte 0."""
    header = struct.pack('>IIBBBBB', WIDTH, HEIGHT, 8, 3, 0, 0, 0)
    data = zlib.compress(b''.join(b'\0' + r for r in rows), 9)
    return (b'\x89PNG\r\n\x1a\n' + png_chunk(b'IHDR', header) +
            png_chunk(b'PLTE', palette_bytes()) + png_chunk(b'IDAT', data) +
            png_chunk(b'IEND', b''))


def main():
    rows = pixels()
    distinct = {tuple(rows[y][x:x + 8] for y in range(ty, ty + 8))
                for ty in range(0, HEIGHT, 8) for x in range(0, WIDTH, 8)}
    assert len(distinct) <= 511 and max(max(r) for r in rows) < 64
    folder = os.path.dirname(os.path.abspath(__file__))
    with open(os.path.join(folder, 'sample.pcx'), 'wb') as f:
        f.write(pcx(rows))
    with open(os.path.join(folder, 'sample.bmp'), 'wb') as f:
        f.write(bmp(rows))
    with open(os.path.join(folder, 'sample.png'), 'wb') as f:
        f.write(png(rows))
    print(f'sample.pcx, sample.bmp, sample.png: {WIDTH} x {HEIGHT}, {len(distinct)} distinct tiles')


if __name__ == '__main__':
    main()
