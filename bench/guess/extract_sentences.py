#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Builds the evaluation texts of the mix-up guesser, sentences.tsv, from Debian 12 packages
that the language model never reads (no word list, no .mo file; see README.md):

  - the Firefox language packs firefox-esr-l10n-{ru,uk,be,bg,sr,mk,kk}: the messages of the
    Fluent (.ftl) files in their .xpi, fetched with `apt-get download` into CACHE and read
    from the .deb without installing it;
  - the man pages of manpages-ru, manpages-uk and manpages-mk (their own files);
  - English: the man pages of the package manpages;
  - source code: the C headers of libc6-dev under /usr/include.

Each text is cut into sentences (code into lines); the bands 8-16, 17-40 and 41-120 take
sentences, the band 121+ whole messages, paragraphs or runs of code lines of up to 600
characters. A text is kept when it holds no markup, placeable or format directive, is mostly
Cyrillic (Latin for English; anything for code), and occurs nowhere in the text the language
model is trained on (data/guess/train.py). From each language and band SAMPLE texts are drawn
with a fixed seed.

Columns of sentences.tsv: language, package, package version, file, text (line breaks of a
code run as the two characters \\n, a backslash as two).

Usage: extract_sentences.py [OUTPUT]   (sentences.tsv beside this script when absent)
"""

import gzip
import io
import pathlib
import random
import re
import subprocess
import sys
import tarfile
import zipfile

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE.parent.parent / "data" / "guess"))
import train  # noqa: E402  the training text, to leave it out

CACHE = pathlib.Path("/tmp/velmora-eval")
CYRILLIC = ["ru", "uk", "be", "bg", "sr", "mk", "kk"]
MAN_PAGES = {"ru": "manpages-ru", "uk": "manpages-uk", "mk": "manpages-mk", "en": "manpages"}
CODE_PACKAGE = "libc6-dev"
SAMPLE = 250
SEED = 1251
BANDS = [(8, 16), (17, 40), (41, 120), (121, 600)]
REFUSED = re.compile(r"[%{}<>\\_&$@|#^~`=\[\]*\t]")
SENTENCE_END = re.compile(r"(?<=[.!?…])\s+(?=[^\s])")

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


def version_of(package):
    return subprocess.run(["dpkg-query", "-W", "-f=${Version}", package],
                          capture_output=True, text=True, check=True).stdout


def own_files(package, suffix):
    listing = subprocess.run(["dpkg-query", "-L", package], capture_output=True, text=True,
                             check=True).stdout
    paths = (pathlib.Path(line) for line in listing.splitlines() if line.endswith(suffix))
    return sorted(path for path in paths if path.is_file() and not path.is_symlink())


def man_paragraphs(path):
    """The paragraphs of a man page, requests and escapes removed."""
    paragraph = []
    source = gzip.decompress(path.read_bytes()).decode("utf-8", errors="replace")
    for line in source.splitlines():
        if line.startswith((".\\\"", "'\\\"")):
            continue
        if line.startswith((".", "'")):
            match = TEXT_MACROS.match(line)
            if not match:
                if paragraph:
                    yield " ".join(paragraph)
                paragraph = []
                continue
            line = line[match.end():].replace('"', "")
        for pattern, replacement in ESCAPES:
            line = pattern.sub(replacement, line)
        paragraph.append(line.strip())
    if paragraph:
        yield " ".join(paragraph)


def man_texts(language):
    package = MAN_PAGES[language]
    version = version_of(package)
    for path in own_files(package, ".gz"):
        if language == "en" or f"/man/{language}/" in str(path):
            for paragraph in man_paragraphs(path):
                yield package, version, path.name, paragraph


def firefox_texts(language):
    package = f"firefox-esr-l10n-{language}"
    CACHE.mkdir(exist_ok=True)
    debs = sorted(CACHE.glob(f"{package}_*.deb"))
    if not debs:
        subprocess.run(["apt-get", "download", package], cwd=CACHE, check=True)
        debs = sorted(CACHE.glob(f"{package}_*.deb"))
    deb = debs[-1]
    version = deb.name.split("_")[1]
    tar = subprocess.run(["dpkg-deb", "--fsys-tarfile", str(deb)], capture_output=True,
                         check=True).stdout
    with tarfile.open(fileobj=io.BytesIO(tar)) as archive:
        for member in archive.getmembers():
            if member.name.endswith(".xpi"):
                xpi = zipfile.ZipFile(io.BytesIO(archive.extractfile(member).read()))
                for name in sorted(xpi.namelist()):
                    if name.endswith(".ftl"):
                        for message in fluent_messages(xpi.read(name).decode("utf-8")):
                            yield package, version, pathlib.PurePath(name).name, message


def fluent_messages(source):
    """The values of a Fluent file's messages and attributes, continuation lines joined."""
    value = []
    for line in source.splitlines():
        if line.startswith((" ", "\t")) and value and "=" not in line.split("{")[0]:
            value.append(line.strip())
            continue
        if value:
            yield " ".join(value)
        value = []
        if line.startswith("#") or "=" not in line:
            continue
        text = line.split("=", 1)[1].strip()
        if text:
            value.append(text)
    if value:
        yield " ".join(value)


def code_texts():
    version = version_of(CODE_PACKAGE)
    for path in own_files(CODE_PACKAGE, ".h"):
        lines = [line.rstrip() for line in path.read_text(encoding="utf-8", errors="replace")
                 .splitlines()]
        for line in lines:
            yield CODE_PACKAGE, version, path.name, line.strip(), False
        run = []
        for line in lines:
            if line.strip():
                run.append(line)
                if sum(len(l) + 1 for l in run) > 121:
                    yield CODE_PACKAGE, version, path.name, "\n".join(run), True
                    run = []
            else:
                run = []


def sentences(text):
    text = re.sub(r"\s+", " ", text).strip()
    for sentence in SENTENCE_END.split(text):
        yield sentence.strip()


def acceptable(text, language):
    if language == "code":
        return "\t" not in text and text.isascii() and text.isprintable() or "\n" in text
    if REFUSED.search(text):
        return False
    letters = [ch for ch in text if ch.isalpha()]
    if language == "en":
        return len(letters) >= 4 and all(ch.isascii() for ch in letters)
    cyrillic = [ch for ch in letters if "\u0400" <= ch <= "\u04ff"]
    return len(cyrillic) >= 4 and len(cyrillic) >= 0.6 * len(letters)


def band_of(text):
    for low, high in BANDS:
        if low <= len(text) <= high:
            return low
    return None


def candidates(language):
    """(band, package, version, file, text) for every text of the language."""
    if language == "code":
        for package, version, name, text, whole in code_texts():
            band = band_of(text)
            if band is not None and (band == BANDS[-1][0]) == whole:
                yield band, package, version, name, text
        return
    sources = []
    if language in CYRILLIC:
        sources.append(firefox_texts(language))
    if language in MAN_PAGES:
        sources.append(man_texts(language))
    for source in sources:
        for package, version, name, message in source:
            whole = re.sub(r"\s+", " ", message).strip()
            if band_of(whole) == BANDS[-1][0]:
                yield BANDS[-1][0], package, version, name, whole
            for sentence in sentences(message):
                band = band_of(sentence)
                if band is not None and band != BANDS[-1][0]:
                    yield band, package, version, name, sentence


def main(arguments):
    output = pathlib.Path(arguments[0]) if arguments else HERE / "sentences.tsv"
    training = "\n".join(re.sub(r"[ \t]+", " ", text) for text, *_ in train.training_texts())
    generator = random.Random(SEED)
    chosen = []
    for language in CYRILLIC + ["en", "code"]:
        found = {}
        for band, package, version, name, text in candidates(language):
            if text not in found and acceptable(text, language):
                found[text] = (band, package, version, name, text)
        for low, _ in BANDS:
            pool = sorted(row for row in found.values() if row[0] == low)
            generator.shuffle(pool)
            taken = 0
            for _, package, version, name, text in pool:
                if taken == SAMPLE:
                    break
                if text not in training:
                    chosen.append((language, package, version, name, text))
                    taken += 1
    with output.open("w", encoding="utf-8") as file:
        file.write("language\tpackage\tversion\tfile\ttext\n")
        for language, package, version, name, text in chosen:
            shown = text.replace("\\", "\\\\").replace("\n", "\\n")
            file.write(f"{language}\t{package}\t{version}\t{name}\t{shown}\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
