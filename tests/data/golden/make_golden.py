#!/usr/bin/env python3
"""Writes the golden cases: small pictures, the command line and key script that convert
them, and the files the run must produce, computed here from the file formats alone.

Each case is a folder: `args` (one word a line), optionally `keys` (a key script), the input
files, and `expected/` with every file the run must leave, compared byte for byte; and when
they matter, `status` (the exit status, else 0), `stdout` and `stderr` (compared whole) and
`screen.sha256` (of the headless screen's colour numbers and palette, recorded from a run
whose screen was checked by eye: the test prints the actual hash). A refused run must leave its folder as it was.
Run it from anywhere; it rewrites the folders beside it."""
import os
import shutil
import struct
import zlib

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
    struct.pack_into("<H", header, 66, width & 0xFFFF)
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


def bmp(width, height, pixels, palette, bit_count=8, compression=0):
    """A BMP with a 40-byte header and 256 colours, rows bottom-up (top-down when the height
    is negative); pixels[y][x] from the top."""
    data = 14 + 40 + 1024
    rows = b"".join(bytes(row) for row in (pixels if height < 0 else reversed(pixels)))
    header = struct.pack("<2sIII", b"BM", data + len(rows), 0, data)
    header += struct.pack("<IiiHHIIiiII", 40, width, height, 1, bit_count, compression,
                          len(rows), 2835, 2835, 0, 0)
    table = b"".join(bytes([b, g, r, 0]) for r, g, b in palette)
    return header + table + rows


def png_chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))


def png(width, height, pixels, palette, bit_depth=8, interlaced=False, colour_type=3):
    """An indexed PNG (PLTE of 2 ** bit_depth entries, at most 256); Adam7 when interlaced."""
    def scanlines(x0, y0, dx, dy):
        out = bytearray()
        for y in range(y0, height, dy):
            row = [pixels[y][x] for x in range(x0, width, dx)]
            if not row:
                continue
            bits = "".join(format(v, "0%db" % bit_depth) for v in row)
            bits += "0" * (-len(bits) % 8)
            out += b"\0" + bytes(int(bits[i:i + 8], 2) for i in range(0, len(bits), 8))
        return out
    passes = [(0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4), (0, 2, 2, 4), (1, 0, 2, 2),
              (0, 1, 1, 2)] if interlaced else [(0, 0, 1, 1)]
    raw = b"".join(scanlines(*p) for p in passes)
    header = struct.pack(">IIBBBBB", width, height, bit_depth, colour_type, 0, 0, int(interlaced))
    entries = palette[:min(256, 2 ** bit_depth)]
    return (b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", header) +
            png_chunk(b"PLTE", bytes(c for rgb in entries for c in rgb)) +
            png_chunk(b"IDAT", zlib.compress(raw, 9)) + png_chunk(b"IEND", b""))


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


def write_case(name, args, inputs, expected, keys=None, status=None, stdout=None, stderr=None,
               screen_sha256=None):
    folder = os.path.join(HERE, name)
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    texts = {"args": "".join(a + "\n" for a in args), "keys": keys, "stdout": stdout,
             "stderr": stderr, "status": None if status is None else "%d\n" % status,
             "screen.sha256": None if screen_sha256 is None else screen_sha256 + "\n"}
    for file, text in texts.items():
        if text is not None:
            with open(os.path.join(folder, file), "w") as f:
                f.write(text)
    for file, data in inputs.items():
        with open(os.path.join(folder, file), "wb") as f:
            f.write(data)
    if expected:
        os.makedirs(os.path.join(folder, "expected"))
    for file, data in expected.items():
        with open(os.path.join(folder, "expected", file), "wb") as f:
            f.write(data)


def refusal(name, args, inputs, screen_line, reason, file_name, keys=None):
    """A run that refuses its picture: status 1, the screen line on standard output (on the
    screen when keys make the run interactive), the reason on standard error; old outputs
    beside the picture stay as they are."""
    old_outputs = {"map.g": bytes(range(16)), "pal.g": b"\x07\x01" * 64}
    write_case(name, args, {**inputs, **old_outputs}, {}, keys=keys, status=1,
               stdout="" if keys else screen_line + "\n",
               stderr="mosaiko: %s: %s\n" % (file_name, reason))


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


def refusals(palette):
    # The numbers in each reason are the picture's own.
    pixels = picture(8, 8, lambda tx, ty, px, py: px)

    def pcx_corners(xmin, ymin, xmax, ymax):
        return pcx(xmax - xmin + 1, ymax - ymin + 1, [], palette, False, xmin, ymin)

    refusal("refused_not_found", ["BATCH6nodir/x.pcx"], {}, "oops", "not found", "nodir/x.pcx")
    refusal("refused_width_300", ["BATCH6PIC.PCX"], {"PIC.PCX": pcx_corners(0, 0, 299, 199)},
            "oops", "width 300 is not a multiple of 8", "PIC.PCX")
    refusal("refused_height_196", ["BATCH6PIC.PCX"], {"PIC.PCX": pcx_corners(0, 0, 319, 195)},
            "oops", "height 196 is not a multiple of 8", "PIC.PCX")
    refusal("refused_larger_than_map", ["BATCH6BIG.PCX"],
            {"BIG.PCX": pcx_corners(0, 0, 2047, 511)}, "picture larger than 1024 x 512",
            "2048 x 512 is larger than the map's 1024 x 512", "BIG.PCX")
    # 32767 - 0 + 1 is 32768, not -32768 as 16-bit arithmetic would have it.
    refusal("refused_pcx_corners_32767", ["BATCH6PIC.PCX"],
            {"PIC.PCX": pcx_corners(0, 0, 32767, 32767)}, "picture larger than 1024 x 512",
            "32768 x 32768 is larger than the map's 1024 x 512", "PIC.PCX")
    refusal("refused_pcx_width_0", ["BATCH6PIC.PCX"], {"PIC.PCX": pcx_corners(0, 0, -1, 7)},
            "oops", "width 0 is not a positive size", "PIC.PCX")
    refusal("refused_pcx_width_negative", ["BATCH5PIC.PCX"],
            {"PIC.PCX": pcx_corners(16, 0, 7, 7)}, "oops", "width -8 is not a positive size",
            "PIC.PCX")
    refusal("refused_bmp_width_0", ["BATCH5X.BMP"], {"X.BMP": bmp(0, 8, [], palette)}, "oops",
            "width 0 is not a positive size", "X.BMP")
    refusal("refused_bmp_width_negative", ["BATCH6X.BMP"],
            {"X.BMP": bmp(-16, 8, [], palette)}, "oops", "width -16 is not a positive size",
            "X.BMP")
    refusal("refused_bmp_24_bit", ["BATCH6X.BMP"],
            {"X.BMP": bmp(8, 8, pixels, palette, bit_count=24)}, "BMP not 8-bit uncompressed",
            "BMP bit count 24, compression 0: only 8-bit uncompressed BMP is read", "X.BMP")
    refusal("refused_bmp_run_length", ["BATCH6X.BMP"],
            {"X.BMP": bmp(8, 8, pixels, palette, compression=1)}, "BMP not 8-bit uncompressed",
            "BMP bit count 8, compression 1: only 8-bit uncompressed BMP is read", "X.BMP")
    refusal("refused_png_rgb", ["BATCH6X.PNG"],
            {"X.PNG": png(8, 8, pixels, palette, colour_type=2)}, "oops",
            "PNG colour type 2 (RGB): the editor works on palette indices and needs an indexed "
            "PNG (colour type 3)", "X.PNG")
    damaged = bytearray(png(8, 8, pixels, palette))
    damaged[-14] ^= 1  # the CRC of the image data
    refusal("refused_png_damaged", ["BATCH6X.PNG"], {"X.PNG": bytes(damaged)}, "oops",
            "damaged PNG (" + SPNG_CRC_REASON + ")", "X.PNG")
    # In a key-script run the refusal comes right after the name, before "reload y/n ", and
    # the screen keeps the menu, the question and "oops".
    write_case("refused_menu_not_found", [], {}, {}, keys="2\nNOPE.BMP\ny\n0\n0\n", status=1,
               stdout="", stderr="mosaiko: NOPE.BMP: not found\n",
               screen_sha256=MENU_REFUSAL_SCREEN)


# libspng's words for a chunk whose CRC does not match.
SPNG_CRC_REASON = "invalid chunk checksum"
# The headless screen PNG of refused_menu_not_found.
MENU_REFUSAL_SCREEN = "561038b98ce6ff9864edc4e90881da03b5936260211fa53980b2da6b67842aac"


def other_formats(palette):
    # A 16-colour picture as a 4-bit interlaced PNG, converted through the PCX keyword.
    width, height = 40, 24
    pixels = picture(width, height, lambda tx, ty, px, py: (tx * 5 + ty * 3 + px * py) % 16)
    colours = palette[:16] + [(0, 0, 0)] * 240  # a 4-bit PNG holds 16 colours
    _, outputs = conversion(cut_tiles(width, height, pixels), [], 511, width, height, colours)
    write_case("batch6_png_4_bit_interlaced", ["BATCH6PIC.PNG"],
               {"PIC.PNG": png(width, height, pixels, palette, 4, True)}, outputs, stderr="")

    # A top-down BMP through the PCX keyword, with pixels beyond the four banks: imported,
    # and counted in a warning.
    width, height = 16, 8
    pixels = picture(width, height, lambda tx, ty, px, py: [3, 64 + px][tx] if py < 4 else 200)
    _, outputs = conversion(cut_tiles(width, height, pixels), [], 511, width, height, palette)
    write_case("batch6_bmp_warning", ["BATCH6PIC.BMP"],
               {"PIC.BMP": bmp(width, -height, pixels, palette)}, outputs,
               stderr="mosaiko: PIC.BMP: 96 pixels use palette entries 64..255; only entries "
                      "0..63 (four banks of 16) are shown and exported\n")


def numbered_tiles(columns, rows):
    """Tile i in reading order holds the base-64 digits of i in its first two pixels, the
    rest 0: distinct tiles in entries 0..63."""
    def tile_of(tx, ty, px, py):
        i = ty * columns + tx
        return [i & 63, i >> 6 & 63][px] if py == 0 and px < 2 else 0
    return picture(8 * columns, 8 * rows, tile_of)


def summary(name, width, height, tiles, bank, tile_map, high, outputs):
    """What -v prints after a batch conversion."""
    distinct = []
    for tile in tiles:
        if tile not in distinct:
            distinct.append(tile)
    used = {t for t in tile_map.values() if t}
    kept = len(used)
    banks = sorted({p >> 4 for t in used for p in bank[t - 1] if p < 64})
    line = "%s: %d x %d pixels, %d distinct tiles" % (name, width, height, len(distinct))
    if kept < len(distinct):
        line += ", %d kept" % kept
    line += (", banks " + " ".join(map(str, banks)) if banks else ", no banks") + " used"
    if high:
        line += ", %d pixels above entry 63" % high
    size = {file: len(data) for file, data in outputs.items()}
    return "".join(text + "\n" for text in [
        line,
        "map.g %d bytes, the tile numbers of 128 x 64 map cells" % size["map.g"],
        "blocks.g %d bytes, %d tiles of 64 pixel words" % (size["blocks.g"], len(bank)),
        "blocks.t %d bytes, %d tiles in 4 bit planes" % (size["blocks.t"], len(bank)),
        "map.t %d bytes, 32 x 32 block numbers and %d block definitions"
        % (size["map.t"], (size["map.t"] - 1024) // 8),
        "map.t R = 32 block rows (map rows 1 to 64)",
        "pal.g %d bytes, 64 colour words" % size["pal.g"]])


def strict_and_warnings(palette):
    # 32 x 17 distinct tiles: 33 find the bank full. The warning names the picture, -v says
    # how many distinct tiles the picture has and how many were kept.
    width, height = 256, 136
    full = numbered_tiles(32, 17)
    full_pcx = pcx(width, height, full, palette, True)
    tiles, bank = cut_tiles(width, height, full), []
    tile_map, outputs = conversion(tiles, bank, 511, width, height, palette)
    full_bank = "33 picture tiles did not fit in the tile bank and show tile 0"
    write_case("batch6_full_bank_verbose", ["-v", "BATCH6PIC.PCX"], {"PIC.PCX": full_pcx},
               outputs, stdout=summary("PIC.PCX", width, height, tiles, bank, tile_map, 0, outputs),
               stderr="mosaiko: PIC.PCX: %s\n" % full_bank)

    # The picture of batch6_bmp_warning: -v counts its pixels above entry 63 and lists only
    # banks 0..3.
    width, height = 16, 8
    high = picture(width, height, lambda tx, ty, px, py: [3, 64 + px][tx] if py < 4 else 200)
    high_bmp = bmp(width, -height, high, palette)
    high_reason = ("96 pixels use palette entries 64..255; only entries 0..63 (four banks of "
                   "16) are shown and exported")
    tiles, bank = cut_tiles(width, height, high), []
    tile_map, outputs = conversion(tiles, bank, 511, width, height, palette)
    write_case("batch6_high_entries_verbose", ["-v", "BATCH6PIC.BMP"], {"PIC.BMP": high_bmp},
               outputs, stdout=summary("PIC.BMP", width, height, tiles, bank, tile_map, 96, outputs),
               stderr="mosaiko: PIC.BMP: %s\n" % high_reason)

    # --strict refuses on each warning before any file is written, in batch runs, after a
    # keyword and after the menu (choice 5 makes no blocks.g either).
    refusal("strict_refused_high_entries", ["--strict", "BATCH6PIC.BMP"], {"PIC.BMP": high_bmp},
            "oops", high_reason, "PIC.BMP")
    refusal("strict_refused_full_bank", ["--strict", "BATCH6PIC.PCX"], {"PIC.PCX": full_pcx},
            "oops", full_bank, "PIC.PCX")
    refusal("strict_refused_load6", ["--strict", "LOAD6PIC.BMP"], {"PIC.BMP": high_bmp},
            "oops", high_reason, "PIC.BMP", keys="x")
    refusal("strict_refused_menu_seeded", ["--strict"], {"PIC.PCX": full_pcx}, "oops",
            full_bank, "PIC.PCX", keys="5\nPIC.PCX\nx")

    # A picture without a warning converts under --strict as without it.
    width, height = 32, 16
    clean = picture(width, height, lambda tx, ty, px, py: (tx * 16 + ty * 5 + px * py) % 64)
    _, outputs = conversion(cut_tiles(width, height, clean), [], 511, width, height, palette)
    write_case("batch6_strict_clean", ["--strict", "BATCH6PIC.PCX"],
               {"PIC.PCX": pcx(width, height, clean, palette, True)}, outputs, stdout="",
               stderr="")


if __name__ == "__main__":
    main()
    refusals(test_palette())
    other_formats(test_palette())
    strict_and_warnings(test_palette())
