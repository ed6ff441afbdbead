#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes codepagetables.cpp: the characters of the single-byte code pages that the mix-up
guesser knows besides Windows-1251, taken from Python's codecs, and the Windows-1251
stand-ins of the characters that Windows-1251 lacks. Windows-1251 itself, the code page of
every Text, is core's own table (core/cp1251.cpp).

Bytes a codec leaves unassigned (Windows-1252 0x81, 0x8D, 0x8F, 0x90 and 0x9D) stand for the
C1 control code of the same number, as Windows itself reads them, so that every single-byte
code page maps all 256 bytes and goes both ways.

The stand-ins are those of the ready tables (tables/generate.py); a Latin letter with a mark
becomes its bare letter, any other character "?".

Usage: generate_codepages.py [--check]
With --check nothing is written: the exit status is 1 when codepagetables.cpp differs from
what would be written.
"""

import pathlib
import sys
import unicodedata

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE.parent.parent / "tables"))
import generate  # noqa: E402  the ready tables' stand-ins

# In the order of the single-byte members of CodePage (codepage.h) after Windows1251.
CODECS = [
    ("Koi8R", "koi8_r"),
    ("Koi8U", "koi8_u"),
    ("Cp866", "cp866"),
    ("Iso8859_5", "iso8859_5"),
    ("MacCyrillic", "mac_cyrillic"),
    ("Windows1252", "cp1252"),
]


def character(codec, byte):
    try:
        return bytes([byte]).decode(codec)
    except UnicodeDecodeError:
        return chr(byte)


def stand_in(ch):
    try:
        return generate.stand_in_of(ch).encode("cp1251")[0]
    except ValueError:
        base = unicodedata.normalize("NFKD", ch)[:1]
        return ord(base) if base.isascii() and base.isalpha() else ord("?")


def in_cp1251(ch):
    return ch == "\x98" or len(ch.encode("cp1251", errors="ignore")) == 1


def rows(values, per_line, width):
    items = [f"0x{value:0{width}X}" for value in values]
    lines = [", ".join(items[i : i + per_line]) for i in range(0, len(items), per_line)]
    return "".join(f"        {line},\n" for line in lines)


def source():
    out = [
        "// SPDX-License-Identifier: GPL-3.0-or-later\n",
        "// Written by generate_codepages.py from Python's codecs; do not edit.\n",
        "// clang-format off\n",
        '#include "guess/codepagetables.h"\n\n',
        "namespace velmora {\n\n",
        "const std::array<std::array<char16_t, 256>, TabledCodePageCount> "
        "SingleByteCharacters{{\n",
    ]
    lacking = set()
    for name, codec in CODECS:
        chars = [character(codec, byte) for byte in range(256)]
        lacking.update(ch for ch in chars if not in_cp1251(ch))
        out.append(f"    // {name}\n    std::array<char16_t, 256>{{\n")
        out.append(rows([ord(ch) for ch in chars], 12, 4))
        out.append("    },\n")
    out.append("}};\n\n")
    out.append(
        "const std::array<std::array<ByteOfCharacter, 256>, TabledCodePageCount> "
        "SingleByteEncodings{{\n"
    )
    for name, codec in CODECS:
        pairs = sorted((ord(character(codec, byte)), byte) for byte in range(256))
        out.append(f"    // {name}\n    std::array<ByteOfCharacter, 256>{{{{\n")
        for i in range(0, 256, 6):
            chunk = pairs[i : i + 6]
            out.append("        " + " ".join(f"{{0x{c:04X}, 0x{b:02X}}}," for c, b in chunk) + "\n")
        out.append("    }},\n")
    out.append("}};\n\n")
    stand_ins = sorted((ord(ch), stand_in(ch)) for ch in lacking)
    out.append(
        f"const std::array<ByteOfCharacter, {len(stand_ins)}> Windows1251StandIns{{{{\n"
    )
    for i in range(0, len(stand_ins), 6):
        chunk = stand_ins[i : i + 6]
        out.append("    " + " ".join(f"{{0x{c:04X}, 0x{b:02X}}}," for c, b in chunk) + "\n")
    out.append("}};\n\n} // namespace velmora\n")
    return "".join(out), len(stand_ins)


def main(arguments):
    text, count = source()
    target = HERE / "codepagetables.cpp"
    header = (HERE / "codepagetables.h").read_text()
    wanted_count = f"Windows1251StandInCount = {count};"
    if "--check" in arguments:
        stale = not target.is_file() or target.read_text() != text or wanted_count not in header
        if stale:
            print(f"{target} differs from what generate_codepages.py writes", file=sys.stderr)
        return 1 if stale else 0
    target.write_text(text)
    if wanted_count not in header:
        print(f"set {wanted_count} in codepagetables.h", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
