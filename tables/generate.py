#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes Velmora's ready tables: one .charset file per code page, for text written in that
code page and shown in Windows-1251.

Slot k of a table holds the Windows-1251 text of what byte k means in the code page: the
byte decoded with Python's codec, then encoded to Windows-1251. Where Windows-1251 lacks the
character, the slot gets the stand-in chosen by stand_in_of() below. Every slot holds exactly
one character, so that converted text keeps its columns: DOS screens drawn with box-drawing
characters stay aligned.

koi8-7bit.charset is for KOI8-R text that lost its eighth bit: bytes 0x40 to 0x7F stand for the
KOI8 letters 0xC0 to 0xFF (small letters on the Latin capitals, capitals on the small ones, the
hard sign Ъ on 0x7F), bytes below 0x40 are ASCII, and bytes from 0x80 on, which such a text
never holds, keep their own character.

Fixed slots, as the Simple preset leaves them:
  - slots 1 to 31 and 127 (the control codes) keep their own character, slot 0 holds "{0}";
    slot 127 of koi8-7bit.charset holds Ъ, the letter that byte stands for there;
  - slot 32 holds the space, as the line "032= ": the reader trims the spaces around an
    entry, but keeps an entry that is nothing but spaces.

Stand-ins, by the character the byte means:
  - box drawing (U+2500 to U+257F): "-" for the plain horizontal lines (single and
    double), "|" for the plain vertical lines, "+" for every corner, tee and cross;
  - blocks and shades (U+2580 to U+259F) and the black square U+25A0: "#";
  - C1 control codes (U+0080 to U+009F, ISO 8859-5 bytes 0x80 to 0x9F): "?", the last
    resort; they have no visible form, and the byte itself would show a Windows-1251 letter;
  - the others listed in OTHER_STAND_INS: the nearest ASCII sign or letter.

Known difference from the system's iconv: Mac Cyrillic byte 0xFF is the euro sign in
Python's codec (Apple's current mapping) and the currency sign in glibc's older one. The
table follows the codec: slot 255 holds the euro sign, Windows-1251 byte 0x88.

Usage: generate.py [--check] [DIRECTORY]
Writes the tables into DIRECTORY (this script's folder when absent). With --check nothing is
written: the exit status is 1 when a file there differs from what would be written.
"""

import pathlib
import sys
import unicodedata

CODE_PAGES = {
    "cp866.charset": "cp866",
    "koi8-r.charset": "koi8_r",
    "koi8-u.charset": "koi8_u",
    "iso-8859-5.charset": "iso8859_5",
    "mac-cyrillic.charset": "mac_cyrillic",
    "koi8-7bit.charset": "koi8-7bit",
}

SEVEN_BIT = "koi8-7bit"
EIGHTH_BIT = 0x80
FIRST_SEVEN_BIT_LETTER = 0x40

OTHER_STAND_INS = {
    "\u2219": "\u00b7",  # bullet operator: the middle dot of Windows-1251
    "\u221a": "v",  # square root
    "\u2248": "~",  # almost equal to
    "\u2264": "<",  # less-than or equal to
    "\u2265": ">",  # greater-than or equal to
    "\u2260": "#",  # not equal to: an equals sign crossed through
    "\u2320": "|",  # top half of the integral sign
    "\u2321": "|",  # bottom half of the integral sign
    "\u00b2": "2",  # superscript two
    "\u00f7": "/",  # division sign
    "\u00a3": "L",  # pound sign
    "\u221e": "8",  # infinity
    "\u0192": "f",  # florin
    "\u2206": "D",  # increment, the Greek capital delta
}

SPACE = 32
DELETE = 127


def box_drawing_stand_in(ch):
    words = unicodedata.name(ch).split()
    if "AND" not in words and "HORIZONTAL" in words:
        return "-"
    if "AND" not in words and "VERTICAL" in words:
        return "|"
    return "+"


def stand_in_of(ch):
    code = ord(ch)
    if 0x2500 <= code <= 0x257F:
        return box_drawing_stand_in(ch)
    if 0x2580 <= code <= 0x25A0:
        return "#"
    if 0x80 <= code <= 0x9F:
        return "?"
    if ch in OTHER_STAND_INS:
        return OTHER_STAND_INS[ch]
    raise ValueError(f"no stand-in for U+{code:04X} {unicodedata.name(ch, '')}")


def character_of(codec, byte):
    """The character byte stands for, or None when it stands for none."""
    if codec != SEVEN_BIT:
        return bytes([byte]).decode(codec)
    if byte >= EIGHTH_BIT:
        return None
    if byte >= FIRST_SEVEN_BIT_LETTER:
        return bytes([byte | EIGHTH_BIT]).decode("koi8_r")
    return chr(byte)


def slot_text(codec, byte):
    if byte == 0:
        return b"{0}"
    if byte < SPACE or (byte == DELETE and codec != SEVEN_BIT):
        return bytes([byte])
    ch = character_of(codec, byte)
    if ch is None:
        return bytes([byte])
    try:
        return ch.encode("cp1251")
    except UnicodeEncodeError:
        return stand_in_of(ch).encode("cp1251")


def charset_line(index, text):
    # A lone LF or CR is written escaped; it reads back as itself in slots 10 and 13.
    entry = {b"\n": b"[10]", b"\r": b"[13]"}.get(text, text)
    return b"%03d=" % index + entry + b"\r\n"


def table_bytes(codec):
    return b"".join(
        charset_line(byte, slot_text(codec, byte)) for byte in range(256)
    )


def main(arguments):
    check = "--check" in arguments
    folders = [argument for argument in arguments if argument != "--check"]
    folder = pathlib.Path(folders[0]) if folders else pathlib.Path(__file__).resolve().parent
    stale = []
    for file_name, codec in CODE_PAGES.items():
        path = folder / file_name
        wanted = table_bytes(codec)
        if check:
            if not path.is_file() or path.read_bytes() != wanted:
                stale.append(str(path))
        else:
            path.write_bytes(wanted)
    for path in stale:
        print(f"{path} differs from what generate.py writes", file=sys.stderr)
    return 1 if stale else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
