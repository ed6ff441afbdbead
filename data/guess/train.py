#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Trains the language model by which the mix-up guesser ranks its candidates: a character
trigram model of Russian and Ukrainian text, written as russian-ukrainian.model.

Training text, all from Debian 12 packages (see README.md):
  - the Russian man pages of manpages-ru (its own files, not those other packages put beside
    them), their requests and font escapes removed;
  - the word lists of hunspell-ru and hunspell-uk, one word at a time.

Symbols: every Cyrillic letter of LETTERS in its small form, plus one class each for the
space (and line breaks), digits, punctuation, Latin letters and any other character. A member
of a class costs the class's n-gram cost plus its own cost within the class, so that a text of
Latin letters pays for its letters as a Cyrillic one does: a Latin letter after the letter
before it (a bigram of the Latin words in the man pages), a Latin letter with a mark (U+00C0 to
U+017F) a fixed ACCENTED_COST, any other member after nothing.
Letter case is a model of its own: the cost of a capital or small letter after the case of
the two characters before it. The word lists count WORD_LIST_WEIGHT as much as running text,
since each word stands there once however common it is.

Costs are -log2 of the probability in eighths of a bit, one byte each, at most 255.

File layout (little-endian):
  "VGM1", symbol count S, letter count L, L pairs (small, capital) of UTF-16 codes,
  punctuation count P and P pairs (UTF-16 code, cost), 27 x 26 Latin letter costs (after a
  character that is no Latin letter, after a, ..., after z), the digit cost, the cost of a Latin
  letter with a mark,
  the cost of any other character, 9 x 2 case costs (context, then small/capital), and S^3
  trigram costs, index (a * S + b) * S + c for c after a and b.

Usage: train.py [--check] [MODEL]
Writes MODEL (russian-ukrainian.model beside this script when absent). With --check nothing
is written: the exit status is 1 when MODEL differs from what would be written.
"""

import collections
import gzip
import math
import pathlib
import re
import struct
import subprocess
import sys

LETTERS = "абвгдежзийклмнопрстуфхцчшщъыьэюяёіїєґ"
PUNCTUATION = ".,:;!?-()\"'«»—–…/%№“”„’‘*+=<>[]{}_#@&|~$^`\\"
SPACE, DIGIT, PUNCT, LATIN, OTHER = range(5)
FIRST_LETTER = 5
SYMBOLS = FIRST_LETTER + len(LETTERS)
SCALE = 8
WORD_LIST_WEIGHT = 0.3
ACCENTED_COST = 8 * SCALE
LATIN_LETTERS = "abcdefghijklmnopqrstuvwxyz"
MAX_COST = 255

MAN_PAGES_PACKAGE = "manpages-ru"
DICTIONARIES = [pathlib.Path("/usr/share/hunspell/ru_RU.dic"),
                pathlib.Path("/usr/share/hunspell/uk_UA.dic")]

SYMBOL_OF = {}
for index, letter in enumerate(LETTERS):
    SYMBOL_OF[letter] = FIRST_LETTER + index
    SYMBOL_OF[letter.upper()] = FIRST_LETTER + index
for ch in PUNCTUATION:
    SYMBOL_OF[ch] = PUNCT
for ch in "0123456789":
    SYMBOL_OF[ch] = DIGIT
for ch in "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ":
    SYMBOL_OF[ch] = LATIN
for code in range(0xC0, 0x180):
    if chr(code).isalpha():
        SYMBOL_OF[chr(code)] = LATIN
for ch in " \t\n\r":
    SYMBOL_OF[ch] = SPACE

TEXT_MACROS = re.compile(r"^\.(SH|SS|B|I|BR|BI|IB|IR|RB|RI|SM|SB|IP|TP|OP)\b\s*")
ESCAPES = [
    (re.compile(r"\\f(\[[^\]]*\]|\(..|.)"), ""),
    (re.compile(r"\\\*(\[[^\]]*\]|\(..|.)"), ""),
    (re.compile(r"\\\((aq|dq)"), "'"),
    (re.compile(r"\\\[(aq|dq)\]"), "'"),
    (re.compile(r"\\(\(..|\[[^\]]*\])"), ""),
    (re.compile(r"\\[-e]"), "-"),
    (re.compile(r"\\[&/,:|^%]"), ""),
    (re.compile(r"\\[ ~0]"), " "),
    (re.compile(r"\\."), ""),
]


def man_page_text(path):
    lines = []
    source = gzip.decompress(path.read_bytes()).decode("utf-8", errors="replace")
    for line in source.splitlines():
        if line.startswith((".\\\"", "'\\\"")):
            continue
        if line.startswith((".", "'")):
            match = TEXT_MACROS.match(line)
            if not match:
                continue
            line = line[match.end():].replace('"', "")
        for pattern, replacement in ESCAPES:
            line = pattern.sub(replacement, line)
        lines.append(line)
    return "\n".join(lines)


def man_pages():
    listing = subprocess.run(["dpkg-query", "-L", MAN_PAGES_PACKAGE], capture_output=True,
                             text=True, check=True).stdout
    paths = (pathlib.Path(line) for line in listing.splitlines() if line.endswith(".gz"))
    return sorted(path for path in paths if path.is_file() and not path.is_symlink())


def training_texts():
    """Each training text with its weight."""
    for path in man_pages():
        yield man_page_text(path), 1.0
    for dictionary in DICTIONARIES:
        words = dictionary.read_text(encoding="utf-8").splitlines()[1:]
        yield "\n".join(word.split("/")[0] for word in words), WORD_LIST_WEIGHT


def symbol_of(ch):
    return SYMBOL_OF.get(ch, OTHER)


def case_of(ch):
    symbol = symbol_of(ch)
    if symbol != LATIN and symbol < FIRST_LETTER:
        return 0
    return 2 if ch.isupper() else 1


def latin_index(ch):
    """1 to 26 for a Latin letter a to z, 0 for any other character."""
    return LATIN_LETTERS.index(ch.lower()) + 1 if ch.isascii() and symbol_of(ch) == LATIN else 0


def cost(probability):
    return min(MAX_COST, max(0, round(-math.log2(probability) * SCALE)))


def collect(texts):
    trigrams = collections.Counter()
    cases = collections.Counter()
    latin = collections.Counter()
    punctuation = collections.Counter()
    for text, weight in texts:
        text = " " + re.sub(r"[ \t\n\r]+", " ", text) + " "
        symbols = bytes(symbol_of(ch) for ch in text)
        counted = collections.Counter(symbols[i:i + 3] for i in range(len(symbols) - 2))
        for gram, count in counted.items():
            trigrams[gram] += count * weight
        case_classes = [case_of(ch) for ch in text]
        for i in range(2, len(text)):
            if case_classes[i]:
                key = (case_classes[i - 2] * 3 + case_classes[i - 1], case_classes[i] - 1)
                cases[key] += weight
        latin_indices = [latin_index(ch) for ch in text]
        for i in range(1, len(text)):
            if latin_indices[i]:
                latin[(latin_indices[i - 1], latin_indices[i] - 1)] += weight
        punctuation.update(ch for ch in text if symbol_of(ch) == PUNCT)
    return trigrams, cases, latin, punctuation


def smoothed_trigram_costs(trigrams):
    """Interpolated absolute discounting, trigram over bigram over unigram over uniform."""
    discount = 0.75
    unigram = collections.Counter()
    bigram = collections.Counter()
    for gram, count in trigrams.items():
        unigram[gram[2]] += count
        bigram[gram[1:]] += count
    total = sum(unigram.values())
    p1 = [(unigram[c] + 1) / (total + SYMBOLS) for c in range(SYMBOLS)]

    def interpolated(counts, context_key, lower):
        context_total = collections.Counter()
        kinds = collections.Counter()
        for gram, count in counts.items():
            context_total[context_key(gram)] += count
            kinds[context_key(gram)] += 1

        def probability(gram):
            context = context_key(gram)
            n = context_total[context]
            if n == 0:
                return lower(gram)
            seen = max(counts.get(gram, 0) - discount, 0) / n
            return seen + discount * kinds[context] / n * lower(gram)
        return probability

    p2 = interpolated(bigram, lambda g: g[0], lambda g: p1[g[-1]])
    p3 = interpolated(trigrams, lambda g: g[:2], lambda g: p2(g[1:]))
    return bytes(cost(p3(bytes([a, b, c])))
                 for a in range(SYMBOLS) for b in range(SYMBOLS) for c in range(SYMBOLS))


def model_bytes():
    trigrams, cases, latin, punctuation = collect(training_texts())
    out = bytearray(b"VGM1")
    out += struct.pack("<BB", SYMBOLS, len(LETTERS))
    for letter in LETTERS:
        out += struct.pack("<HH", ord(letter), ord(letter.upper()))
    punctuation_total = sum(punctuation.values()) + len(PUNCTUATION)
    out += struct.pack("<B", len(PUNCTUATION))
    for ch in PUNCTUATION:
        out += struct.pack("<HB", ord(ch), cost((punctuation[ch] + 1) / punctuation_total))
    for before in range(27):
        total = sum(latin[(before, letter)] for letter in range(26)) + 26
        out += bytes(cost((latin[(before, letter)] + 1) / total) for letter in range(26))
    out += bytes([cost(1 / 10), ACCENTED_COST, cost(2 ** -16)])
    for context in range(9):
        n = cases[(context, 0)] + cases[(context, 1)] + 2
        out += bytes(cost((cases[(context, upper)] + 1) / n) for upper in (0, 1))
    out += smoothed_trigram_costs(trigrams)
    return bytes(out)


def main(arguments):
    check = "--check" in arguments
    paths = [argument for argument in arguments if argument != "--check"]
    path = pathlib.Path(paths[0]) if paths else pathlib.Path(__file__).resolve().parent / "russian-ukrainian.model"
    wanted = model_bytes()
    if check:
        if not path.is_file() or path.read_bytes() != wanted:
            print(f"{path} differs from what train.py writes", file=sys.stderr)
            return 1
        return 0
    path.write_bytes(wanted)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
