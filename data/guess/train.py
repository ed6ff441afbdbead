#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Trains the language model by which the mix-up guesser ranks its candidates: a character
trigram model of the Cyrillic languages (Russian, Ukrainian, Belarusian, Bulgarian, Serbian,
Macedonian, Kazakh) and of English, written as languages.model.

Training text, all from Debian 12 packages (see README.md), and nothing else:
  - the word lists of the hunspell packages in DICTIONARIES and of wamerican and wbritish,
    one word at a time;
  - the gettext translations (.mo) of the packages in MO_PACKAGES: each translated message
    for its language, each English message id for English.
Each language counts as much as any other, whatever the size of its text; within a language
the word lists count WORD_LIST_WEIGHT as much as the messages, since each word stands there
once however common it is.

Symbols: the space (with line breaks and the underscore), digits, opening signs, closing signs, dashes, other
punctuation,
Latin letters with a mark (U+00C0 to U+017F) and any other character are one class each; every Latin letter a to z and every
Cyrillic letter of LETTERS is a symbol of its own, in either case. A member of a class costs
the class's n-gram cost plus its own cost within the class: a sign after its frequency in its
class, a digit one in ten, a marked Latin letter ACCENTED_COST, any other character
OTHER_COST. Letter case is a model of its own: the cost of a capital or small letter after
the case of the two characters before it. Each line of the training text begins after two
spaces, as the guesser begins a text, and the first character of a text is learnt from the
starts of all words of the messages (with_word_starts) and of their lines, never from the
words of a list.

Costs are -log2 of the probability in eighths of a bit, one byte each, at most 255.

Known words: for English and for each Cyrillic language (Macedonian with Serbian), every
word of two letters or more of its messages (the translations, the English message ids), and
for English of its word lists too, in small letters, as the 32-bit FNV-1a hash of its
symbols folded to 24 bits. The Cyrillic lists are left out: they hold so many rare words
that the sets would not fit, and their rare words are those a garble may make by chance.

File layout (little-endian):
  "VGM4", symbol count S, Cyrillic letter count L, group count G, L pairs (small, capital)
  of UTF-16 codes, sign count P and P triples (UTF-16 code, symbol, cost), the digit cost,
  the cost of a Latin letter with a mark, the cost of any other character, 9 x 2 case costs
  (context, then small/capital), and for each group of GROUPS S^3 trigram costs, index
  (a * S + b) * S + c for c after a and b. Symbols 0 to 7 are the space, digit, punctuation,
  opening, closing, dash, marked Latin and other classes, 8 to 33 the Latin letters a to z,
  34 on the Cyrillic letters in the order of the file. Then the number K of known-word sets
  (KNOWN_WORD_SETS, English first), the count W of known words (32 bits), and their hashes
  of 24 bits in ascending order, split by their top 8 bits: for each value of those, the
  index of its first hash (32 bits, 256 in all), then the low 16 bits of each of the W hashes
  (16 bits each), then for each hash a byte of the sets that know it (bit k for set k).

Usage: train.py [--check] [MODEL]
Writes MODEL (languages.model beside this script when absent). With --check nothing is
written: the exit status is 1 when MODEL differs from what would be written.
"""

import bisect
import collections
import functools
import gettext
import math
import pathlib
import re
import struct
import subprocess
import sys

LETTERS = ("абвгдежзийклмнопрстуфхцчшщъыьэюяё"  # Russian
           "іїєґ"  # Ukrainian (і for Belarusian and Kazakh too)
           "ў"  # Belarusian
           "ђјљњћџ"  # Serbian (ј, љ, њ, џ for Macedonian too)
           "ѓќѕ"  # Macedonian
           "әғқңөұүһ")  # Kazakh
LATIN_LETTERS = "abcdefghijklmnopqrstuvwxyz"
# Signs that open a quotation or a parenthesis, signs that close one, and all other signs:
# one class each, so that a closing sign before a word costs what it should.
OPENING = "([«„“‘"
CLOSING = ")]»”’"
# The dashes of prose, which stand between spaces, apart from the hyphen and the other signs.
DASHES = "—–"
# The signs of programs and markup, @ \ ^ ` | ~ { }, are left to the class of any other
# character: text as written seldom holds one, and hardly ever inside a word or before one,
# where KOI8 read without its eighth bit puts them for ю, э, ч, Ю, Э, Ч, Ш and Щ. As
# punctuation, a word that held one cost what a word with a hyphen or an apostrophe costs. The
# square brackets, which text does hold, stay signs that open and close.
PUNCTUATION = ".,:;!?-\"'…/%№*+=<>#&$"
SPACE, DIGIT, PUNCT, OPEN, CLOSE, DASH, ACCENTED, OTHER = range(8)
FIRST_LATIN = 8
FIRST_LETTER = FIRST_LATIN + len(LATIN_LETTERS)
SYMBOLS = FIRST_LETTER + len(LETTERS)
SCALE = 8
WORD_LIST_WEIGHT = 0.3
ACCENTED_COST = 4 * SCALE
OTHER_COST = 16 * SCALE
MAX_COST = 255

# Language, then its word lists: hunspell's .dic files (affix flags after "/") or plain lists.
DICTIONARIES = {
    "ru": ["/usr/share/hunspell/ru_RU.dic"],
    "uk": ["/usr/share/hunspell/uk_UA.dic"],
    "be": ["/usr/share/hunspell/be_BY.dic"],
    "bg": ["/usr/share/hunspell/bg_BG.dic"],
    "sr": ["/usr/share/hunspell/sr_RS.dic"],
    "mk": [],
    "kk": ["/usr/share/hunspell/kk_KZ.dic"],
    "en": ["/usr/share/dict/american-english", "/usr/share/dict/british-english"],
}
# Debian packages whose gettext translations are read, each listed in tools/debian-packages.txt
# or required on every Debian system: the messages of programs and desktops, and the names of
# keyboard layouts, file types and settings, in every language that translates them.
MO_PACKAGES = [
    "adduser", "appstream", "apt", "at-spi2-common", "bash", "binutils-common", "coreutils",
    "cpio", "diffutils", "dpkg", "evince-common", "evolution-data-server-common", "findutils",
    "gawk", "gcc-12-locales", "gedit-common", "gettext", "gettext-base", "git",
    "gnome-control-center-data", "gnome-desktop3-data", "gnome-session-common",
    "gnome-settings-daemon-common", "gnome-shell-common", "gnome-software-common", "gnupg-l10n",
    "grep", "gsettings-desktop-schemas", "iso-codes", "libapt-pkg6.0", "libc-l10n", "libdpkg-perl",
    "libgdk-pixbuf2.0-common", "libglib2.0-data", "libgnutls30", "libgtk-3-common",
    "libgtk-4-common", "libgtk2.0-common", "libidn2-0", "libpam-runtime", "libparted-i18n",
    "libxfce4ui-common", "login", "make", "man-db", "mutter-common", "nano", "nautilus-data",
    "openbox", "procps", "psmisc", "sed", "shared-mime-info", "tar", "thunar-data", "totem-common",
    "wget", "xdg-user-dirs", "xkb-data", "xz-utils",
]
CYRILLIC_LANGUAGES = ["ru", "uk", "be", "bg", "sr", "mk", "kk"]
# One trigram table for each group of languages; a text costs what the group that finds it
# likeliest says, so that the letters of one group do not make a garble likely in another.
GROUPS = [["ru", "uk", "be", "bg", "kk", "en"], ["sr", "mk", "en"]]
# The sets of known words: English, whose words any text may hold, then one for each Cyrillic
# language but Macedonian, which has too few messages of its own and shares Serbian's.
KNOWN_WORD_SETS = [["en"], ["ru"], ["uk"], ["be"], ["bg"], ["sr", "mk"], ["kk"]]

SYMBOL_OF = {}
for index, letter in enumerate(LETTERS):
    SYMBOL_OF[letter] = FIRST_LETTER + index
    SYMBOL_OF[letter.upper()] = FIRST_LETTER + index
for index, letter in enumerate(LATIN_LETTERS):
    SYMBOL_OF[letter] = FIRST_LATIN + index
    SYMBOL_OF[letter.upper()] = FIRST_LATIN + index
for signs, symbol in ((PUNCTUATION, PUNCT), (OPENING, OPEN), (CLOSING, CLOSE), (DASHES, DASH)):
    for ch in signs:
        SYMBOL_OF[ch] = symbol
SIGNS = PUNCTUATION + OPENING + CLOSING + DASHES
for ch in "0123456789":
    SYMBOL_OF[ch] = DIGIT
for code in range(0xC0, 0x180):
    if chr(code).isalpha():
        SYMBOL_OF[chr(code)] = ACCENTED
# The underscore joins the words of a program's names: it counts as a space between them.
for ch in " \t\n\r_":
    SYMBOL_OF[ch] = SPACE

# Format directives, accelerator signs and markup of messages: not text a user writes.
MESSAGE_NOISE = re.compile(r"%(\d+\$)?[-+ #0]*[\d*]*(\.[\d*]+)?(hh|h|ll|l|L|z|j|t)?[a-zA-Z%]"
                           r"|<[^>]*>|&[a-z]+;|[_&](?=\w)")


def installed_files(package):
    listing = subprocess.run(["dpkg-query", "-L", package], capture_output=True, text=True,
                             check=True).stdout
    return [pathlib.Path(line) for line in listing.splitlines()]


def message_files():
    """The .mo files of MO_PACKAGES by language, in a fixed order."""
    files = collections.defaultdict(list)
    for package in MO_PACKAGES:
        for path in installed_files(package):
            parts = path.parts
            if path.suffix == ".mo" and len(parts) > 5 and parts[1:4] == ("usr", "share", "locale"):
                if parts[4] in CYRILLIC_LANGUAGES and path.is_file():
                    files[parts[4]].append(path)
    return {language: sorted(set(paths)) for language, paths in files.items()}


def catalog(path):
    with path.open("rb") as file:
        return gettext.GNUTranslations(file)._catalog


def cleaned(message):
    return MESSAGE_NOISE.sub("", message)


@functools.cache
def messages():
    """The translated messages of each language and the English message ids, each once."""
    found = collections.defaultdict(dict)
    for language, paths in message_files().items():
        for path in paths:
            for key, value in catalog(path).items():
                msgid = key[0] if isinstance(key, tuple) else key
                if not msgid or not value:
                    continue
                found[language][cleaned(value)] = None
                found["en"][cleaned(msgid)] = None
    return {language: list(texts) for language, texts in found.items()}


def word_list(path):
    lines = pathlib.Path(path).read_text(encoding="utf-8-sig").splitlines()
    if path.endswith(".dic"):
        lines = lines[1:]
    return [line.split("/")[0].strip() for line in lines if line.strip()]


def training_texts(languages=CYRILLIC_LANGUAGES + ["en"]):
    """Each language's training texts with their weights, the language's total weight 1, and
    whether each is running text (messages) rather than a word list."""
    found = messages()
    for language in languages:
        running = "\n".join(found.get(language, []))
        words = "\n".join(word for path in DICTIONARIES[language] for word in word_list(path))
        mass = len(running) + WORD_LIST_WEIGHT * len(words)
        if running:
            yield running, len(running) / mass / len(running), True
        if words:
            yield words, WORD_LIST_WEIGHT / mass, False


def symbol_of(ch):
    return SYMBOL_OF.get(ch, OTHER)


def case_of(ch):
    symbol = symbol_of(ch)
    if symbol != ACCENTED and symbol < FIRST_LATIN:
        return 0
    return 2 if ch.isupper() else 1


def cost(probability):
    return min(MAX_COST, max(0, round(-math.log2(probability) * SCALE)))


def collect(texts):
    trigrams = collections.Counter()
    cases = collections.Counter()
    punctuation = collections.Counter()
    for text, weight, running in texts:
        # Each line (a message's line, a word of a list) is a text of its own, which begins
        # after two spaces as the guesser begins a text.
        text = "".join("  " + re.sub(r"[ \t\r_]+", " ", line).strip(" ") + " "
                       for line in text.split("\n") if line.strip(" \t\r_"))
        symbols = bytes(symbol_of(ch) for ch in text)
        counted = collections.Counter(symbols[i:i + 3] for i in range(len(symbols) - 2))
        for gram, count in counted.items():
            # A space after a space stands only between two lines, where the guesser never looks.
            if gram[1:] == bytes([SPACE, SPACE]):
                continue
            # A word of a list is no text of its own: how a text begins is learnt from running
            # text alone, where a common word begins many a line and a rare word few.
            if gram[:2] == bytes([SPACE, SPACE]) and not running:
                continue
            trigrams[gram] += count * weight
        case_classes = bytes(case_of(ch) for ch in text)
        counted = collections.Counter(case_classes[i - 2:i + 1] for i in range(2, len(text))
                                      if case_classes[i])
        for gram, count in counted.items():
            cases[(gram[0] * 3 + gram[1], gram[2] - 1)] += count * weight
        for ch, count in collections.Counter(ch for ch in text if ch in SIGNS).items():
            punctuation[ch] += count * weight
    return trigrams, cases, punctuation


def with_word_starts(trigrams):
    """The trigrams with every start of a word counted as the start of a text too: a text's
    first character is what begins a word, learnt from all the words and not only from the
    first ones of the lines."""
    start = collections.Counter()
    for gram, count in trigrams.items():
        if gram[1] == SPACE and gram[0] != SPACE:
            start[gram[2]] += count
    out = collections.Counter(trigrams)
    for symbol, count in start.items():
        out[bytes([SPACE, SPACE, symbol])] += count
    return out


def smoothed_trigram_costs(trigrams, smallest):
    """Interpolated absolute discounting, trigram over bigram over unigram over uniform. The
    counts are weighted, so the discount is a share of the smallest weight of a text."""
    discount = 0.75 * smallest
    unigram = collections.Counter()
    bigram = collections.Counter()
    for gram, count in trigrams.items():
        unigram[gram[2]] += count
        bigram[gram[1:]] += count
    total = sum(unigram.values())
    p1 = [(unigram[c] + discount) / (total + SYMBOLS * discount) for c in range(SYMBOLS)]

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


def word_hash(word):
    """FNV-1a of the word's symbols, one byte each, folded to 24 bits, as the guesser hashes
    a word."""
    value = 0x811C9DC5
    for ch in word:
        value = ((value ^ symbol_of(ch)) * 0x01000193) & 0xFFFFFFFF
    return (value >> 24) ^ (value & 0xFFFFFF)


def words_of(texts):
    """The words of two letters or more of the texts that are made of the model's letters, in
    small letters."""
    words = set()
    for text in texts:
        for word in re.findall(r"[^\W\d_]+", text.lower()):
            if len(word) > 1 and all(symbol_of(ch) >= FIRST_LATIN for ch in word):
                words.add(word)
    return words


def known_words():
    """The hash of each word that a set of KNOWN_WORD_SETS knows, in ascending order, and for
    each the sets that know it, bit k for set k."""
    found = messages()
    english = [word for path in DICTIONARIES["en"] for word in word_list(path)]
    sets = []
    for languages in KNOWN_WORD_SETS:
        texts = [text for language in languages for text in found.get(language, [])]
        texts += english if "en" in languages else []
        sets.append({word_hash(word) for word in words_of(texts)})
    hashes = sorted(set().union(*sets))
    return hashes, [sum(1 << k for k, known in enumerate(sets) if value in known)
                    for value in hashes]


def model_bytes():
    counted = {}
    smallest = {}
    for language in CYRILLIC_LANGUAGES + ["en"]:
        texts = list(training_texts([language]))
        counted[language] = collect(texts)
        smallest[language] = min(weight for _, weight, _ in texts)
    cases = sum((counted[language][1] for language in counted), collections.Counter())
    punctuation = sum((counted[language][2] for language in counted), collections.Counter())
    least = min(smallest.values())
    out = bytearray(b"VGM4")
    out += struct.pack("<BBB", SYMBOLS, len(LETTERS), len(GROUPS))
    for letter in LETTERS:
        out += struct.pack("<HH", ord(letter), ord(letter.upper()))
    out += struct.pack("<B", len(SIGNS))
    for signs in (PUNCTUATION, OPENING, CLOSING, DASHES):
        total = sum(punctuation[ch] for ch in signs) + least * len(signs)
        for ch in signs:
            out += struct.pack("<HBB", ord(ch), symbol_of(ch),
                               cost((punctuation[ch] + least) / total))
    out += bytes([cost(1 / 10), ACCENTED_COST, OTHER_COST])
    for context in range(9):
        n = cases[(context, 0)] + cases[(context, 1)] + 2 * least
        out += bytes(cost((cases[(context, upper)] + least) / n) for upper in (0, 1))
    for group in GROUPS:
        trigrams = sum((counted[language][0] for language in group), collections.Counter())
        trigrams = with_word_starts(trigrams)
        out += smoothed_trigram_costs(trigrams, min(smallest[language] for language in group))
    hashes, sets = known_words()
    out += struct.pack("<BI", len(KNOWN_WORD_SETS), len(hashes))
    out += b"".join(struct.pack("<I", bisect.bisect_left(hashes, top << 16)) for top in range(256))
    out += b"".join(struct.pack("<H", value & 0xFFFF) for value in hashes) + bytes(sets)
    return bytes(out)


def main(arguments):
    check = "--check" in arguments
    paths = [argument for argument in arguments if argument != "--check"]
    path = pathlib.Path(paths[0]) if paths else pathlib.Path(__file__).resolve().parent / "languages.model"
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
