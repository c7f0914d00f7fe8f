#!/usr/bin/env python3
"""Writes the seed inputs of the fuzz targets for the small files, the list, the key
script, the command line and the editor session into tests/data/io/fuzz_seeds/<target>/. Each seed follows
the input layout described at the top of its target's source."""
import os
import struct

SEEDS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "io", "fuzz_seeds")


def words(*values):
    return b"".join(struct.pack("<H", v & 0xFFFF) for v in values)


def region(first, second, tiles):
    return words(*first, *second) + words(*tiles)


def put(target, name, data):
    folder = os.path.join(SEEDS, target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def region_seeds():
    put("region_fuzz", "two_rows", bytes([9, 4, 1, 1]) + region((2, 3), (4, 4), range(6)))
    put("region_fuzz", "first_corner_zero", bytes([0, 0, 5, 5]) + region((0, 0), (1, 1), [0, 0, 0, 9]))
    put("region_fuzz", "last_cells_and_old_tail",
        bytes([32, 44, 30, 18]) + region((60, 60), (64, 64), range(100, 125)) + bytes(30))
    put("region_fuzz", "cells_missing", bytes([0, 0, 0, 0]) + region((1, 1), (64, 64), [7]))


def walk_seeds():
    put("walk_fuzz", "full", bytes((i * 7) & 0xFF for i in range(1024)))
    put("walk_fuzz", "old_tail", bytes((i * 3) & 0xFF for i in range(1500)))
    put("walk_fuzz", "short", bytes(range(100)))


def palette_line_seeds():
    put("palette_line_fuzz", "line", words(*[k * 37 for k in range(16)]))
    put("palette_line_fuzz", "high_bits_and_tail", words(*[-1 - k for k in range(20)]))
    put("palette_line_fuzz", "short_odd", bytes([0xFF, 0x01, 0x38, 0, 7, 0, 0xC0]))


def slot_seeds():
    def slot_input(slot_index, sheet, mask):
        return bytes([slot_index]) + struct.pack("<H", len(sheet)) + sheet + mask

    sheet = words(*[(i % 16) + (16 if i == 0 else 0) for i in range(1024)])
    put("slot_files_fuzz", "sheet_form", slot_input(0, sheet, words(*[1 << r for r in range(16)])))
    quarter = words(*[i % 16 for i in range(256)])
    put("slot_files_fuzz", "quarter_form_long_mask", slot_input(9, quarter, bytes(range(40))))
    put("slot_files_fuzz", "short_files", slot_input(15, bytes([1, 2, 3]), bytes([0xFF])))


def list_seeds():
    put("list_file_fuzz", "trunc_and_pairs", b"TRUNC,b.g,out1.p\r\na.g,out2.p\r\nend\r\n")
    put("list_file_fuzz", "quoted_names", b'  "a.g" x,\t"out 1.p"\n"c.g"\nq\nend\n')
    put("list_file_fuzz", "end_as_output_name", b"a.g\rend\rb.g\rout.p\rend")
    put("list_file_fuzz", "runs_out", b"a.g,out.p,c.g")


def key_script_seeds():
    put("key_script_fuzz", "keys_and_names", b"ab{Up}{shift+Right}{Pause}{{x\r\n{F10}{Shift+a}y\n")
    put("key_script_fuzz", "unknown_name", b"ab{Nope}c")
    put("key_script_fuzz", "unclosed_name", b"a{Down")


# The key table of editor_session_fuzz.cpp: one byte is the key at its index.
KEY_CHARS = "0123456789opmlasw*-=<>|\\PNeARcghvbBn_dtfFuHjZziqk"
NAMED = {"Enter": 49, "Esc": 50, "Ctrl+Z": 51, "Ctrl+Y": 52, "Up": 53, "Shift+Up": 55,
         "Down": 56, "Shift+Down": 58, "Left": 59, "Shift+Left": 61, "Right": 62,
         "Shift+Right": 64, "Pause": 65}


def options_seeds():
    """Arguments separated by NUL bytes: options, then the command tail."""
    for name, args in [("verbose_batch", ["-v", "BATCH6", "pic.pcx"]),
                       ("preview_load", ["--preview", "p.png", "--", "load6pic.png"]),
                       ("version", ["--version"]), ("menu", [])]:
        put("options_fuzz", name, b"\0".join(a.encode() for a in args))


def keys(*names):
    out = bytearray()
    for name in names:
        if name in NAMED:
            out.append(NAMED[name])
        else:
            out.extend(KEY_CHARS.index(c) for c in name)
    return bytes(out)


def session(menu, files, key_bytes):
    header = bytes([1 if menu else 0]) + b"".join(struct.pack("<H", len(f)) for f in files)
    return header + b"".join(files) + key_bytes


def session_seeds():
    # blocks.g, map.g, pal.g, walk.g, mosaiko.tmp, pal.l, spr.g1, mask.g1
    small_set = [words(*range(64)) * 2, words(*([1, 2] * 40)), words(*range(0, 640, 10)),
                 bytes(range(64)), region((1, 1), (2, 2), [1, 2, 2, 1]), words(*range(16)),
                 words(*[i % 16 for i in range(256)]), words(*[0x5555] * 16)]
    # Map mode: move, mark and save a region, paste it, step tiles, paint a tile, export.
    map_keys = keys("Right", "Right", "Down", "v", "Right", "Down", "b", "Down", "Down", "n",
                    "=", "-", "g", "Right", "h", "e", "Right", "=", "a", "q", "N", "q", "A",
                    "<", "8", "Ctrl+Z", "Ctrl+Y")
    # Palette mode: raise components, save and load the line.
    palette_keys = keys("a", "Right", "1", "2", "3", "-", "Down", "_", "b", "m")
    # Sprites mode: the editor on a slot, edits, saves; then grabbed from the screen.
    sprite_keys = keys("s", "Shift+Right", "d", "1", "=", "Right", "=", "f", "Down", "j", "i",
                       "0", "z", "1", "s", "2", "q", "6", "Down", "=", "6", "3")
    # Walk mode: flags, values, the mask editor, save and load.
    walk_keys = keys("w", "-", "t", "f", "u", "=", "Right", "F", "h", "H", "g", "e", "1",
                     "Right", "-", "j", "s", "1", "q", "Left", "\\")
    put("editor_session_fuzz", "load6_every_mode",
        session(False, [b""] * 6 + small_set[6:], map_keys + palette_keys + sprite_keys + walk_keys))
    put("editor_session_fuzz", "working_set_every_mode",
        session(True, small_set, walk_keys + map_keys + sprite_keys + palette_keys))


if __name__ == "__main__":
    region_seeds()
    walk_seeds()
    palette_line_seeds()
    slot_seeds()
    list_seeds()
    key_script_seeds()
    options_seeds()
    session_seeds()
