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

Short names (a short Cyrillic text with an extension, digits or a Latin word) are garbled by
every one-step mix-up. Mixed files of 20 lines of one language, 10% to 90% of them garbled
(first, last or spread), go to velmora-convert --guess as a user would give them: a UTF-8 file
with lines pasted as UTF-8 read as Windows-1251, and a Windows-1251 file with KOI8-R lines.
A right sentence with one phrase of it garbled goes there as a line of a UTF-8 file, and so
does every text as it stands, which must come back unchanged. The English sentences typed with
Caps Lock on are counted apart: left unchanged is right for them too. So are the 7-bit garbles
that are themselves right Latin text: the text in its language's own Latin spelling, or English
words of the word lists, in either letter case, and the garbles of Mac Cyrillic and
Windows-1251 read as each other whose every changed word is a word of the language's texts.

Usage: evaluate.py GUESS_QUALITY [REPORT]
GUESS_QUALITY is the built bench/guess_quality program, velmora-convert is taken from the same
build (src/cli); the report (Markdown) goes to REPORT, else to standard output.
"""

import collections
import concurrent.futures
import ctypes
import functools
import pathlib
import random
import re
import subprocess
import sys
import threading

HERE = pathlib.Path(__file__).resolve().parent
SEED = 866
TWO_STEPS = 6
WORKERS = 6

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
BUCKETS = [("8–16", 8, 16), ("17–40", 17, 40), ("41–120", 41, 120), ("121+", 121, 10**9)]
# The capitals table garbles a text in capitals into the same Latin letters as the small-letter
# table garbles it in small letters: no guess can tell which was meant, and the guesser takes
# small letters. Its row is shown but left out of the totals.
AMBIGUOUS = {"KOI-7 (QWERTY/ЯВЕРТЫ) read as Windows-1251"}
CYRILLIC = ["ru", "uk", "be", "bg", "sr", "mk", "kk"]
LANGUAGES = CYRILLIC + ["en", "code"]
SEVEN_BIT_KINDS = {f"{SEVEN_BIT} read as {page}" for page in CODE_PAGES} | {
    f"{name} read as Windows-1251" for name in LAYOUTS}
# The Latin spellings of the languages written in both alphabets, for the letters a 7-bit text
# can hold: Serbian's (Gaj's alphabet), Macedonian's, and Kazakh's of 2021.
SERBIAN_LATIN = dict(zip("абвгдежзиклмнопрстуфхцчш",
                         "a b v g d e ž z i k l m n o p r s t u f h c č š".split()))
LATIN_SPELLINGS = {
    "sr": SERBIAN_LATIN,
    "mk": SERBIAN_LATIN,
    "kk": dict(zip("абвгдежзийклмнопрстуфхцчшы",
                   "a b v g d e j z i i k l m n o p r s t u f h ts ch ş y".split())),
}
ENGLISH_WORD_LISTS = ["/usr/share/dict/american-english", "/usr/share/dict/british-english"]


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


def escaped(text):
    return text.replace("\\", "\\\\").replace("\n", "\\n")


def unescaped(line):
    return re.sub(r"\\(.)", lambda m: "\n" if m.group(1) == "n" else m.group(1), line)


def run_guesser(program, lines, arguments=("--escaped",)):
    chunks = [lines[i::WORKERS] for i in range(WORKERS)]

    def run(chunk):
        result = subprocess.run([program, *arguments],
                                input="".join(escaped(l) + "\n" for l in chunk),
                                capture_output=True, text=True, check=True)
        return [unescaped(line.split("\t")[0]) for line in result.stdout.split("\n")[:-1]]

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


DETECTORS = threading.local()


def detector_of():
    """Each thread's own uchardet handle."""
    if not hasattr(DETECTORS, "handle"):
        DETECTORS.handle = Uchardet()
    return DETECTORS.handle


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


def latin_spelling(language, text):
    """The text in its language's Latin spelling, or None when the language has none or the
    text holds a letter the spelling does not give."""
    spelling = LATIN_SPELLINGS.get(language)
    if spelling is None:
        return None
    out = []
    for ch in text:
        latin = spelling.get(ch.lower(), None if ch.isalpha() else ch)
        if latin is None:
            return None
        out.append(latin if ch == ch.lower() else latin.capitalize())
    return "".join(out)


@functools.cache
def english_words():
    words = set()
    for path in ENGLISH_WORD_LISTS:
        with open(path, encoding="utf-8") as lines:
            words.update(line.strip().lower() for line in lines)
    return words


def reads_as_latin(language, text, garbled):
    """Whether a 7-bit garble is right Latin text as it stands: the text in its language's
    Latin spelling, or words of the English word lists, in either letter case."""
    spelling = latin_spelling(language, text)
    if spelling is not None and garbled in (spelling, spelling.swapcase()):
        return True
    words = re.findall(r"[A-Za-z]+", garbled)
    return (bool(words) and re.fullmatch(r"[A-Za-z .,:;!?()'/-]+", garbled) is not None
            and all(word.lower() in english_words() for word in words))


# These two code pages differ only in the capitals and a few signs, so that a garble of one read
# as the other may be right text as it stands: "Не може" read so is "Ќе може".
CAPITALS_PAIR = ["Mac Cyrillic read as Windows-1251", "Windows-1251 read as Mac Cyrillic"]
# A word: a run of letters.
WORD = re.compile(r"[^\W\d_]+")


def words_of_texts(texts):
    """The words, in small letters, of each language's texts."""
    words = collections.defaultdict(set)
    for language, text in texts:
        words[language].update(word.lower() for word in WORD.findall(text))
    return words


def reads_as_words(words, text, garbled):
    """Whether a garble is right text as it stands: it changed only words, and each word it
    changed is, in either letter case, a word of the language's texts."""
    if WORD.sub("", text) != WORD.sub("", garbled):
        return False
    pairs = zip(WORD.findall(text), WORD.findall(garbled))
    changed = [after for before, after in pairs if before != after]
    return bool(changed) and all(word.lower() in words for word in changed)


def kind_of(name, steps):
    if steps == 0:
        return "none"
    if name in SEVEN_BIT_KINDS:
        return "7-bit"
    return "one step" if steps == 1 else "two steps"


def band_table(counts, keys, label, share_of=lambda hits, total: share(hits, total)):
    return table([[key] + [f"{share_of(*counts[(key, b)])} ({counts[(key, b)][1]})"
                           for b, _, _ in BUCKETS] for key in keys],
                 [label] + [b for b, _, _ in BUCKETS])


def count_apart(counts, key, hit, right_as_it_stands):
    """Counts a case as [restored, cases] among the garbles that are no right text, or as one
    more garble that is right text as it stands (the third count)."""
    if right_as_it_stands:
        counts[key][2] += 1
    else:
        counts[key][0] += hit
        counts[key][1] += 1


def apart_table(counts, keys, label):
    """For each key and band: restored among the garbles that are no right text, then the
    share of all the cases that are right text, then the number of cases."""
    def cell(restored, others, right):
        return f"{share(restored, others)} / {share(right, others + right)} ({others + right})"
    return table([[key] + [cell(*counts[(key, b)]) for b, _, _ in BUCKETS] for key in keys],
                 [label] + [b for b, _, _ in BUCKETS])


NAME_PARTS = [".mp3", ".flac", ".txt", ".doc", ".jpg", " 2024.pdf", "01 - ", " (live).mp3",
              " OST.mkv", "IMG_0042 "]


def names(texts):
    """Short names: a Cyrillic text of 4 to 20 characters with a Latin extension, digits or
    a Latin word, 8 to 30 characters in all."""
    generator = random.Random(SEED + 1)
    for language, text in texts:
        if language in CYRILLIC and 4 <= len(text) <= 20:
            part = generator.choice(NAME_PARTS)
            name = part + text if part.endswith(" ") else text.rstrip(".") + part
            if 8 <= len(name) <= 30:
                yield language, name


def name_cases(texts):
    singles = [(a, b) for a in CODE_PAGES for b in CODE_PAGES if a != b and SEVEN_BIT not in (a, b)]
    for language, name in names(texts):
        for written, read in singles:
            garbled = mixed_up(name, [(written, read)])
            if garbled is not None and garbled != name:
                yield language, f"{written} read as {read}", name, garbled


FRACTIONS = [0.1, 0.25, 0.5, 0.75, 0.9]
PLACES = ["first", "last", "spread"]
FILE_LINES = 20
# A UTF-8 file with lines pasted as UTF-8 read as Windows-1251, and a Windows-1251 file with
# lines in KOI8-R.
FILE_KINDS = {"UTF-8 file, lines UTF-8 read as Windows-1251": ("utf-8", ("UTF-8", "Windows-1251")),
              "Windows-1251 file, lines KOI8-R": ("cp1251", ("KOI8-R", "Windows-1251"))}


def mixed_files(texts):
    """(kind, fraction, place, lines, which lines are garbled, file bytes) for files of
    FILE_LINES lines of one language."""
    generator = random.Random(SEED + 2)
    by_language = collections.defaultdict(list)
    for language, text in texts:
        if language in CYRILLIC and 17 <= len(text) <= 120:
            by_language[language].append(text)
    for language, pool in sorted(by_language.items()):
        for kind, (encoding, (written, read)) in FILE_KINDS.items():
            for fraction in FRACTIONS:
                for place in PLACES:
                    for _ in range(2):
                        lines = [line for line in generator.sample(pool, 3 * FILE_LINES)
                                 if mixed_up(line, [(written, read)]) is not None
                                 and (encoding == "utf-8"
                                      or encode("Windows-1251", line) is not None)][:FILE_LINES]
                        if len(lines) < FILE_LINES:
                            continue
                        count = max(1, round(fraction * len(lines)))
                        if place == "first":
                            garbled = set(range(count))
                        elif place == "last":
                            garbled = set(range(len(lines) - count, len(lines)))
                        else:
                            garbled = set(generator.sample(range(len(lines)), count))
                        data = "\n".join(mixed_up(line, [(written, read)]) if i in garbled
                                          else line for i, line in enumerate(lines)) + "\n"
                        raw = (data.encode("utf-8") if encoding == "utf-8"
                               else bytes(ENCODE["Windows-1251"][ch] for ch in data))
                        yield language, kind, fraction, place, lines, garbled, raw


# A right sentence with one phrase of it pasted as garble, by the commonest mix-ups. The line
# goes in a UTF-8 file, which holds both the right text and the garble's characters.
IN_LINE_MIXUPS = [("UTF-8", "Windows-1251"), ("Windows-1251", "Windows-1252"),
                  ("Windows-1251", "KOI8-R"), ("Windows-1251", "CP866")]
IN_LINE_BANDS = [band for band in BUCKETS if band[1] >= 17]


def in_line_cases(texts):
    """(language, mix-up, sentence, phrase start, phrase end, garbled sentence): in each
    Cyrillic text of 17 characters or more, one to three words in a row, never all of its
    Cyrillic words, garbled by each mix-up that can be done on them."""
    generator = random.Random(SEED + 3)
    for language, text in texts:
        if language not in CYRILLIC or len(text) < 17:
            continue
        words = [m for m in WORD.finditer(text)
                 if any("\u0400" <= ch <= "\u04ff" for ch in m.group())]
        if len(words) < 2:
            continue
        size = generator.randint(1, min(3, len(words) - 1))
        first = generator.randrange(len(words) - size + 1)
        start, end = words[first].start(), words[first + size - 1].end()
        for written, read in IN_LINE_MIXUPS:
            garbled = mixed_up(text[start:end], [(written, read)])
            if garbled is not None and garbled != text[start:end]:
                yield (language, f"{written} read as {read}", text, start, end,
                       text[:start] + garbled + text[end:])


def in_line_report(convert, texts):
    """The phrases restored and the sentences broken (a character outside the phrase changed),
    and the right texts that velmora-convert --guess changes."""
    cases_in_line = list(in_line_cases(texts))
    outputs = run_files(convert, [(case[-1].encode("utf-8") + b"\n",)
                                    for case in cases_in_line])
    counts = collections.defaultdict(lambda: [0, 0, 0])
    for (language, mixup, text, start, end, _), output in zip(cases_in_line, outputs):
        result = "\n".join(output)[:-1]
        tail = len(text) - end
        broken = (len(result) < start + tail or result[:start] != text[:start]
                  or result[len(result) - tail:] != text[end:])
        for key in ((mixup, bucket_of(text)), ("all", bucket_of(text)),
                    (language, bucket_of(text))):
            counts[key][0] += result == text
            counts[key][1] += broken
            counts[key][2] += 1
    report = ["", "## A phrase garbled inside a right sentence (velmora-convert --guess on the"
              " line in a UTF-8 file): restored / broken, in percent (cases)", "",
              "One to three words in a row of a sentence, never all of its Cyrillic words, are"
              " garbled; restored is the sentence given back exactly, broken a sentence changed"
              " outside the phrase.", ""]
    keys = ["all"] + [f"{w} read as {r}" for w, r in IN_LINE_MIXUPS] + CYRILLIC
    report.append(table(
        [[key] + [f"{share(counts[(key, b)][0], counts[(key, b)][2])} / "
                  f"{share(counts[(key, b)][1], counts[(key, b)][2])} ({counts[(key, b)][2]})"
                  for b, _, _ in IN_LINE_BANDS] for key in keys],
        ["mix-up or language"] + [b for b, _, _ in IN_LINE_BANDS]))
    right_outputs = run_files(convert, [(text.encode("utf-8") + b"\n",) for _, text in texts])
    right = collections.defaultdict(lambda: [0, 0])
    for (language, text), output in zip(texts, right_outputs):
        for key in ((language, bucket_of(text)), ("all", bucket_of(text))):
            right[key][0] += "\n".join(output)[:-1] == text
            right[key][1] += 1
    report += ["", "## Right texts through velmora-convert --guess (a UTF-8 file of the text):"
               " left unchanged, in percent (texts)", ""]
    report.append(band_table(right, ["all"] + LANGUAGES, "language"))
    return report


def run_files(convert, files):
    def run(case):
        result = subprocess.run([convert, "--guess", "--utf8"], input=case[-1],
                                capture_output=True)
        return result.stdout.decode("utf-8", errors="replace").split("\n")
    with concurrent.futures.ThreadPoolExecutor(WORKERS) as pool:
        return list(pool.map(run, files))


def main(arguments):
    program = arguments[0]
    rows = [line.split("\t") for line in (HERE / "sentences.tsv").read_text(encoding="utf-8")
            .split("\n")[1:] if line]
    texts = [(row[0], unescaped(row[4])) for row in rows]
    all_cases = []
    for language, text in texts:
        if language in CYRILLIC:
            all_cases += [(language,) + case for case in cases([text])]
        else:
            all_cases.append((language, "none", 0, text, text))
    restored = run_guesser(program, [case[4] for case in all_cases])

    by_kind = collections.defaultdict(lambda: [0, 0])
    by_mixup = collections.defaultdict(lambda: [0, 0])
    # 7-bit cases: restored among the garbles that are no right Latin text, and how many are.
    seven_bit = collections.defaultdict(lambda: [0, 0, 0])
    # The same for the garbles of CAPITALS_PAIR that are right text as they stand.
    capitals = collections.defaultdict(lambda: [0, 0, 0])
    words = words_of_texts(texts)
    for (language, name, steps, expected, garbled), result in zip(all_cases, restored):
        bucket = bucket_of(expected)
        hit = result == expected
        if name in SEVEN_BIT_KINDS and name not in AMBIGUOUS:
            latin = reads_as_latin(language, expected, garbled)
            for key in ((language, bucket), ("all", bucket)):
                count_apart(seven_bit, key, hit, latin)
        if name in CAPITALS_PAIR:
            count_apart(capitals, (f"{language}, {name}", bucket), hit,
                        reads_as_words(words[language], expected, garbled))
        if name not in AMBIGUOUS:
            for key in ((f"{language}, {kind_of(name, steps)}", bucket),
                        (f"all, {kind_of(name, steps)}", bucket)):
                by_kind[key][0] += hit
                by_kind[key][1] += 1
        if steps:
            by_mixup[(name, bucket)][0] += hit
            by_mixup[(name, bucket)][1] += 1

    report = ["# Mix-up guesser on held-out text: restored exactly, in percent (cases)", "",
              f"{len(texts)} texts of sentences.tsv. \"none\" is the share of correct texts"
              " left unchanged (false alarms are the rest); \"7-bit\" counts KOI8 without the"
              " eighth bit and the KOI-7 qwerty/яверты layout on texts of Cyrillic letters only."
              " The QWERTY/ЯВЕРТЫ row is left out of the totals: its garbled texts are those of"
              " the qwerty/яверты table.", ""]
    kinds = ["none", "one step", "two steps", "7-bit"]
    keys = [f"all, {kind}" for kind in kinds]
    keys += [f"{language}, {kind}" for language in LANGUAGES for kind in kinds
             if any(by_kind[(f"{language}, {kind}", b)][1] for b, _, _ in BUCKETS)]
    report.append(band_table(by_kind, keys, "language, mix-ups"))
    # English typed with Caps Lock on is no garble, though its words come out as those of a
    # text whose letter case was swapped.
    caps_texts = [text.swapcase() for language, text in texts if language == "en"]
    caps_lock = collections.defaultdict(lambda: [0, 0])
    for text, result in zip(caps_texts, run_guesser(program, caps_texts)):
        caps_lock[("en", bucket_of(text))][0] += result == text
        caps_lock[("en", bucket_of(text))][1] += 1
    report += ["", "## English typed with Caps Lock on (each letter's case swapped): left"
               " unchanged, in percent (texts)", ""]
    report.append(band_table(caps_lock, ["en"], "language"))
    report += ["", "## 7-bit garbles that are no right Latin text: restored, then the share of"
               " the 7-bit cases whose garble is right Latin text, in percent (cases)", "",
               "A garble that is the text in its language's Latin spelling (Serbian, Macedonian,"
               " Kazakh) or English words of the word lists, in either letter case, is right text"
               " as it stands: leaving it unchanged is no miss, and restoring it would change a"
               " right text written so.", ""]
    report.append(apart_table(seven_bit, ["all"] + CYRILLIC, "language"))
    report += ["", "## Mac Cyrillic and Windows-1251 garbles that are no right text: restored, then"
               " the share of the cases whose garble is right text, in percent (cases)", "",
               "These two code pages differ only in the capitals and a few signs. A garble whose"
               " every changed word is a word of the language's texts, in either letter case, is"
               " right text as it stands (\"Не може\" read so is \"Ќе може\", the other's"
               " garble): leaving it unchanged is no miss, and restoring it would change the"
               " right text it also is.", ""]
    report.append(apart_table(
        capitals, [f"{language}, {name}" for language in CYRILLIC for name in CAPITALS_PAIR],
        "language, mix-up"))
    report += ["", "## Each mix-up, all languages", ""]
    names = sorted({name for name, _ in by_mixup})
    report.append(band_table(by_mixup, names, "mix-up"))

    byte_cases = []
    for language, text in texts:
        for page in UCHARDET_PAGES if language in CYRILLIC else []:
            data = encode(page, text)
            if data is not None:
                byte_cases.append((language, page, text, data))
    guessed = run_guesser(program, [data.hex() for _, _, _, data in byte_cases], ["--bytes"])
    with concurrent.futures.ThreadPoolExecutor(WORKERS) as pool:
        converted = list(pool.map(lambda case: iconv(detector_of().detect(case[3]), case[3]),
                                  byte_cases))
    compared = collections.defaultdict(lambda: [0, 0, 0])
    for (language, page, text, data), result, other in zip(byte_cases, guessed, converted):
        for key in ((language, bucket_of(text)), ("all", bucket_of(text)),
                    (page, bucket_of(text))):
            compared[key][0] += result == text
            compared[key][1] += other == text
            compared[key][2] += 1
    report += ["", "## Raw bytes of a text written in a code page: guesser / uchardet + iconv",
               ""]
    report.append(table(
        [[key] + [f"{share(compared[(key, b)][0], compared[(key, b)][2])} / "
                  f"{share(compared[(key, b)][1], compared[(key, b)][2])} "
                  f"({compared[(key, b)][2]})" for b, _, _ in BUCKETS]
         for key in ["all"] + CYRILLIC + list(UCHARDET_PAGES)],
        ["language or page"] + [b for b, _, _ in BUCKETS]))
    report += ["", "## Short names (8–30 characters with a Latin part), one mix-up", ""]
    named = list(name_cases(texts))
    named_results = run_guesser(program, [case[3] for case in named])
    by_name = collections.defaultdict(lambda: [0, 0])
    for (language, name, expected, _), result in zip(named, named_results):
        for key in (("all", "8–30"), (language, "8–30"), (name, "8–30")):
            by_name[key][0] += result == expected
            by_name[key][1] += 1
    report.append(table([[key] + [f"{share(*by_name[(key, '8–30')])} ({by_name[(key, '8–30')][1]})"]
                         for key in ["all"] + CYRILLIC + sorted({c[1] for c in named})],
                        ["language or mix-up", "8–30"]))

    convert = pathlib.Path(program).resolve().parent.parent / "src" / "cli" / "velmora-convert"
    files = list(mixed_files(texts))
    outputs = run_files(str(convert), files)
    mixed = collections.defaultdict(lambda: [0, 0, 0, 0])
    for (language, kind, fraction, place, lines, garbled, _), output in zip(files, outputs):
        for key in ((kind, "all"), (kind, f"{int(fraction * 100)}% {place}"), (kind, language)):
            for i, line in enumerate(lines):
                right = i < len(output) and output[i] == line
                if i in garbled:
                    mixed[key][0] += right
                    mixed[key][1] += 1
                else:
                    mixed[key][2] += not right
                    mixed[key][3] += 1
    report += ["", f"## Mixed files of {FILE_LINES} lines, some garbled (velmora-convert --guess):"
               " garbled lines restored / correct lines changed, in percent (files)", ""]
    rows = []
    for kind in FILE_KINDS:
        for part in (["all"] + [f"{int(f * 100)}% {p}" for f in FRACTIONS for p in PLACES]
                     + CYRILLIC):
            counts = mixed[(kind, part)]
            rows.append([kind, part, f"{share(counts[0], counts[1])} / "
                                     f"{share(counts[2], counts[3])}"])
    report.append(table(rows, ["file", "garbled lines", "restored / changed"]))
    report += in_line_report(str(convert), texts)
    text = "\n".join(report) + "\n"
    if len(arguments) > 1:
        pathlib.Path(arguments[1]).write_text(text, encoding="utf-8")
    else:
        sys.stdout.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
