#!/usr/bin/env python3
"""The game includes of batch runs: NAME.h compiled as C99 and C++ and checked against the
binary files by game_include_check.c, NAME.inc parsed back and compared byte for byte.

Usage: game_include_e2e.py MOSAIKO CC CXX SAMPLES_DIR CHECK_SOURCE
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile

mosaiko, cc, cxx, samples, check_source = sys.argv[1:6]
failures = []


def expect(ok, what):
    if not ok:
        failures.append(what)
        print("FAIL:", what, file=sys.stderr)


def run(args, cwd):
    return subprocess.run(args, cwd=cwd, capture_output=True, text=True)


def read(folder, name):
    with open(os.path.join(folder, name), "rb") as f:
        return f.read()


def convert(folder, args):
    r = run([mosaiko] + args, folder)
    expect(r.returncode == 0, f"{args}: status {r.returncode}: {r.stdout}{r.stderr}")


def check_c_header(folder, name):
    """The header builds warning-free as C99 and C++, alone and in the check program."""
    with open(os.path.join(folder, "only_include.c"), "w") as f:
        f.write(f'#include "{name}.h"\nint main(void) {{ return 0; }}\n')
    for compiler, language, standard in ((cc, "c", "-std=c99"), (cxx, "c++", "-std=c++17")):
        for source in ("only_include.c", check_source):
            build = [compiler, "-x", language, standard, "-Wall", "-Wextra", "-pedantic",
                     "-Werror", f"-DNAME={name}", f"-DUNAME={name.upper()}",
                     f'-DHEADER="{name}.h"', "-I", folder, source, "-o", "check"]
            r = run(build, folder)
            expect(r.returncode == 0, f"{language} {source}: {r.stderr}")
            if r.returncode == 0:
                r = run([os.path.join(folder, "check")], folder)
                expect(r.returncode == 0, f"{language} {source} run: {r.stderr}")


def parse_inc(text):
    """Label -> bytes: .db values as bytes, .dw values as little-endian words."""
    data, labels = {}, []
    for line in text.splitlines():
        line = line.split(";")[0].strip()
        if not line:
            continue
        label = re.fullmatch(r"([A-Za-z_]\w*):", line)
        if label:
            labels.append(label.group(1))
            data[labels[-1]] = bytearray()
            continue
        directive, values = line.split(None, 1)
        width = {".db": 1, ".dw": 2}[directive]
        for value in values.split(","):
            value = value.strip()
            expect(re.fullmatch(r"\$[0-9A-F]{%d}" % (2 * width), value) is not None,
                   f"{directive} value {value}")
            data[labels[-1]] += int(value[1:], 16).to_bytes(width, "little")
    return data, labels


def check_asm_include(folder, name):
    data, labels = parse_inc(read(folder, name + ".inc").decode("ascii"))
    expected = []
    for file in ("blocks.t", "map.t", "pal.g"):
        label = name + "_" + file.replace(".", "_")
        expected += [label, label + "_end"]
        expect(bytes(data.get(label, b"")) == read(folder, file), f"{label} is not {file}")
        expect(data.get(label + "_end") == b"", f"{label}_end")
    expect(labels == expected, f"labels {labels}")


with tempfile.TemporaryDirectory() as root:
    # The default name comes from the picture as it is on disk; an include of the same name
    # in other capitals is someone else's file.
    folder = os.path.join(root, "c")
    os.mkdir(folder)
    shutil.copy(os.path.join(samples, "sample.png"), os.path.join(folder, "my level.png"))
    with open(os.path.join(folder, "MY_LEVEL.H"), "w") as f:
        f.write("kept\n")
    convert(folder, ["--format", "c", "BATCH6", "my", "level.png"])
    expect(read(folder, "MY_LEVEL.H") == b"kept\n", "MY_LEVEL.H was replaced")
    expect(b"#define MY_LEVEL_BLOCK_ROWS 32 " in read(folder, "my_level.h"), "R is 32")
    check_c_header(folder, "my_level")

    # Odd characters in --name make an identifier; the same run writes the same include.
    folder = os.path.join(root, "asm")
    os.mkdir(folder)
    shutil.copy(os.path.join(samples, "sample.pcx"), os.path.join(folder, "sample.pcx"))
    convert(folder, ["--format", "asm", "--name", "2nd-stage", "BATCH6", "sample.pcx"])
    check_asm_include(folder, "_2nd_stage")
    first = read(folder, "_2nd_stage.inc")
    convert(folder, ["--format", "asm", "--name", "2nd-stage", "BATCH6", "sample.pcx"])
    expect(read(folder, "_2nd_stage.inc") == first, "a second run differs")

    # bin, the default, writes no include; an unknown format writes nothing.
    folder = os.path.join(root, "bin")
    os.mkdir(folder)
    shutil.copy(os.path.join(samples, "sample.pcx"), os.path.join(folder, "sample.pcx"))
    r = run([mosaiko, "--format", "pascal", "BATCH6", "sample.pcx"], folder)
    expect(r.returncode == 2, f"unknown format: status {r.returncode}")
    expect(r.stderr.startswith("mosaiko: unknown --format value pascal (bin, c or asm)\nUsage: "),
           r.stderr)
    expect(os.listdir(folder) == ["sample.pcx"], f"unknown format wrote {os.listdir(folder)}")
    for args in (["BATCH6", "sample.pcx"], ["--format", "bin", "BATCH6", "sample.pcx"]):
        convert(folder, args)
        written = [n for n in os.listdir(folder) if n.endswith((".h", ".inc"))]
        expect(written == [], f"{args} wrote {written}")

sys.exit(1 if failures else 0)
