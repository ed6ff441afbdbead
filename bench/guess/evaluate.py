#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Measures how often the mix-up guesser restores a garbled text exactly, and compares it with
uchardet and iconv.

Every sentence of sentences.tsv (never seen in training, see README.md) is garbled by every
mix-up "written in A, read as B" of the guesser's code pages that can be done on it (A must
hold each of its characters and B must read each byte), by the window's two KOI-7 layout
tables (on the sentence in capitals or in small letters), by TWO_STEPS random chains of two
mix-ups, and by none. The guesser (bench/guess_quality) gets the garbled text and must give
the sentence back exactly. The code pages are implemented here anew from Python's codecs, apart
from the guesser's own code.

uchardet only names the code page of raw bytes: it gets the bytes of a sentence written in A,
and iconv converts them from the named code page; the guesser gets the same bytes through its
raw-bytes entry. Both are counted on the code pages uchardet knows.

Usage: evaluate.py GUESS_QUALITY [REPORT]
GUESS_QUALITY is the built bench/guess_quality program; the report (Markdown) goes to REPORT,
else to standard output.
"""

import collections
import concurrent.futures
import ctypes
import pathlib
import random
import subprocess
import sys

HERE = pathlib.Path(__file__).resolve().parent
SEED = 866
TWO_STEPS = 6
WORKERS = 12

SINGLE_BYTE = {
    "Windows-1251": "cp1251", "KOI8-R": "koi8_r", "KOI8-U": "koi8_u", "CP866": "cp866",
    "ISO 8859-5": "iso8859_5", "Mac Cyrillic": "mac_cyrillic", "Windows-1252": "cp1252",
}
SEVEN_BIT = "KOI8 without the eighth bit"
CODE_PAGES = list(SINGLE_BYTE) + ["UTF-8", SEVEN_BIT]
LAYOUTS = {"KOI-7 (QWERTY/ЯВЕРТЫ)": str.upper, "KOI-7 (qwerty/яверты)": str.lower}
LAYOUT_LETTERS = "ЮАБЦДЕФГХИЙКЛМНОПЯРСТУЖВЬЫЗШЭЩЧ"
UCHARDET_PAGES = {
    "Windows-1251": "WINDOWS-1251", "KOI8-R": "KOI8-R", "KOI8-U": "KOI8-U", "CP866": "IBM866",
    "ISO 8859-5": "ISO-8859-5", "Mac Cyrillic": "MAC-CYRILLIC", "UTF-8": "UTF-8",
}
BUCKETS = [("8–16", 8, 16), ("20–60", 20, 60), ("60+", 61, 10**9)]
# The capitals table garbles a text in capitals into the same Latin letters as the small-letter
# table garbles it in small letters: no guess can tell which was meant, and the guesser takes
# small letters. Its row is shown but left out of the totals.
AMBIGUOUS = {"KOI-7 (QWERTY/ЯВЕРТЫ) read as Windows-1251"}
TARGETS = {"8–16": 90.0, "20–60": 98.0, "60+": 99.5}


def byte_table(codec):
    """Each byte's character; a byte the codec leaves out is its C1 control code."""
    table = []
    for byte in range(256):
        try:
            table.append(bytes([byte]).decode(codec))
        except UnicodeDecodeError:
            table.append(chr(byte))
    return table


DECODE = {name: byte_table(codec) for name, codec in SINGLE_BYTE.items()}
ENCODE = {name: {ch: byte for byte, ch in enumerate(table)} for name, table in DECODE.items()}


def encode(page, text):
    """The bytes of `text` in `page`, or None when the page lacks a character."""
    if page == "UTF-8":
        return text.encode("utf-8")
    if page == SEVEN_BIT:
        out = bytearray()
        for ch in text:
            koi8 = ENCODE["KOI8-R"].get(ch)
            if ord(ch) < 0x40:
                out.append(ord(ch))
            elif koi8 is not None and koi8 >= 0xC0:
                out.append(koi8 & 0x7F)
            else:
                return None
        return bytes(out)
    try:
        return bytes(ENCODE[page][ch] for ch in text)
    except KeyError:
        return None


def decode(page, data):
    """The characters of `data` read as `page`, or None when a byte has none."""
    if page == "UTF-8":
        try:
            return data.decode("utf-8")
        except UnicodeDecodeError:
            return None
    if page == SEVEN_BIT:
        if any(byte >= 0x80 for byte in data):
            return None
        return "".join(chr(b) if b < 0x40 else DECODE["KOI8-R"][b | 0x80] for b in data)
    return "".join(DECODE[page][byte] for byte in data)


def mixed_up(text, chain):
    for written, read in chain:
        data = encode(written, text)
        text = decode(read, data) if data is not None else None
        if text is None:
            return None
    return text


def layout_garble(name, sentence):
    """The sentence in the layout's letter case, written in KOI-7 and read as Windows-1251."""
    text = LAYOUTS[name](sentence)
    letters = LAYOUT_LETTERS if name.endswith("ЯВЕРТЫ)") else LAYOUT_LETTERS.lower()
    out = []
    for ch in text:
        if ch in letters:
            out.append(chr(0x60 + letters.index(ch)))
        elif ord(ch) < 0x60 and not ch.isalpha():
            out.append(ch)
        else:
            return None, None
    return text, "".join(out)


def bucket_of(text):
    for name, low, high in BUCKETS:
        if low <= len(text) <= high:
            return name
    return None


def run_guesser(program, lines, arguments=()):
    chunks = [lines[i::WORKERS] for i in range(WORKERS)]

    def run(chunk):
        result = subprocess.run([program, *arguments], input="".join(l + "\n" for l in chunk),
                                capture_output=True, text=True, check=True)
        return [line.split("\t")[0] for line in result.stdout.split("\n")[:-1]]

    with concurrent.futures.ThreadPoolExecutor(WORKERS) as pool:
        outputs = list(pool.map(run, chunks))
    restored = [None] * len(lines)
    for k, output in enumerate(outputs):
        restored[k::WORKERS] = output
    return restored


def cases(sentences):
    """(mix-up name, number of steps, sentence expected, garbled text) for every case."""
    generator = random.Random(SEED)
    singles = [(a, b) for a in CODE_PAGES for b in CODE_PAGES if a != b]
    for sentence in sentences:
        yield "none", 0, sentence, sentence
        for written, read in singles:
            garbled = mixed_up(sentence, [(written, read)])
            if garbled is not None:
                yield f"{written} read as {read}", 1, sentence, garbled
        for name in LAYOUTS:
            expected, garbled = layout_garble(name, sentence)
            if garbled is not None:
                yield f"{name} read as Windows-1251", 1, expected, garbled
        pairs = [(first, second) for first in singles for second in singles
                 if first[1] != second[0]]
        generator.shuffle(pairs)
        done = 0
        for first, second in pairs:
            if done == TWO_STEPS:
                break
            garbled = mixed_up(sentence, [first, second])
            if garbled is not None:
                done += 1
                yield "two mix-ups", 2, sentence, garbled


class Uchardet:
    def __init__(self):
        self.library = ctypes.CDLL("libuchardet.so.0")
        self.library.uchardet_new.restype = ctypes.c_void_p
        self.library.uchardet_get_charset.restype = ctypes.c_char_p
        for name in ("uchardet_handle_data", "uchardet_data_end", "uchardet_reset",
                     "uchardet_get_charset", "uchardet_delete"):
            getattr(self.library, name).argtypes = [ctypes.c_void_p] + (
                [ctypes.c_char_p, ctypes.c_size_t] if name == "uchardet_handle_data" else [])
        self.handle = self.library.uchardet_new()

    def detect(self, data):
        self.library.uchardet_reset(self.handle)
        self.library.uchardet_handle_data(self.handle, data, len(data))
        self.library.uchardet_data_end(self.handle)
        return self.library.uchardet_get_charset(self.handle).decode("ascii")


def iconv(charset, data):
    if not charset:
        return None
    result = subprocess.run(["iconv", "-f", charset, "-t", "UTF-8"], input=data,
                            capture_output=True)
    return result.stdout.decode("utf-8") if result.returncode == 0 else None


def share(hits, total):
    return f"{100.0 * hits / total:.1f}" if total else "–"


def table(rows, header):
    lines = ["| " + " | ".join(header) + " |", "|" + "---|" * len(header)]
    lines += ["| " + " | ".join(str(cell) for cell in row) + " |" for row in rows]
    return "\n".join(lines)


def main(arguments):
    program = arguments[0]
    rows = [line.split("\t") for line in (HERE / "sentences.tsv").read_text(encoding="utf-8")
            .split("\n")[1:] if line]
    sentences = [row[4] for row in rows]
    all_cases = list(cases(sentences))
    restored = run_guesser(program, [case[3] for case in all_cases])

    counts = collections.defaultdict(lambda: [0, 0])
    for (name, steps, expected, _), result in zip(all_cases, restored):
        bucket = bucket_of(expected)
        aggregates = [] if name in AMBIGUOUS else [(f"all with {steps} step(s)", bucket)]
        if steps and name not in AMBIGUOUS:
            aggregates.append(("all garbled", bucket))
        for key in [(name, bucket)] + aggregates:
            if key:
                counts[key][0] += result == expected
                counts[key][1] += 1

    names = sorted({name for name, _ in counts}, key=lambda n: (not n.startswith("all"), n))
    report = ["# Mix-up guesser: texts restored exactly, in percent (cases)", "",
              f"{len(sentences)} sentences; targets: " +
              ", ".join(f"{b} {t}%" for b, t in TARGETS.items()) +
              "; texts not garbled left unchanged 99%. The row of the QWERTY/ЯВЕРТЫ table is"
              " left out of the totals: its garbled texts are those of the qwerty/яверты table.",
              ""]
    report.append(table(
        [[name] + [f"{share(*counts[(name, b)])} ({counts[(name, b)][1]})" for b, _, _ in BUCKETS]
         for name in names if any(counts[(name, b)][1] for b, _, _ in BUCKETS)],
        ["mix-up"] + [b for b, _, _ in BUCKETS]))

    detector = Uchardet()
    byte_cases = []
    for sentence in sentences:
        for page in UCHARDET_PAGES:
            data = encode(page, sentence)
            if data is not None:
                byte_cases.append((page, sentence, data))
    guessed = run_guesser(program, [data.hex() for _, _, data in byte_cases], ["--bytes"])
    compared = collections.defaultdict(lambda: [0, 0, 0])
    for (page, sentence, data), result in zip(byte_cases, guessed):
        for key in ((page, bucket_of(sentence)), ("all", bucket_of(sentence))):
            compared[key][0] += result == sentence
            compared[key][1] += iconv(detector.detect(data), data) == sentence
            compared[key][2] += 1
    report += ["", "## Raw bytes of a sentence written in a code page: guesser / uchardet + iconv",
               ""]
    report.append(table(
        [[page] + [f"{share(compared[(page, b)][0], compared[(page, b)][2])} / "
                   f"{share(compared[(page, b)][1], compared[(page, b)][2])} "
                   f"({compared[(page, b)][2]})" for b, _, _ in BUCKETS]
         for page in ["all"] + list(UCHARDET_PAGES)],
        ["written in"] + [b for b, _, _ in BUCKETS]))
    text = "\n".join(report) + "\n"
    if len(arguments) > 1:
        pathlib.Path(arguments[1]).write_text(text, encoding="utf-8")
    else:
        sys.stdout.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
