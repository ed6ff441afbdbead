#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Builds the evaluation sentences of the mix-up guesser, sentences.tsv, from the Russian and
Ukrainian gettext translations (.mo) of the Debian 12 packages in PACKAGES (see README.md).

Each translated message is cut into sentences; a sentence is kept when it holds no format
directive or markup, is mostly Cyrillic, is 8 to 16, 20 to 60 or more than 60 characters
long, and occurs nowhere in the text the language model is trained on (data/guess/train.py).
From each language and length, SAMPLE sentences are drawn with a fixed seed.

Columns of sentences.tsv: language, package, package version, message file, sentence.

Usage: extract_sentences.py [OUTPUT]   (sentences.tsv beside this script when absent)
"""

import gettext
import pathlib
import random
import re
import subprocess
import sys

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE.parent.parent / "data" / "guess"))
import train  # noqa: E402  the training text, to leave it out

PACKAGES = [
    "adduser", "apt", "appstream", "bash", "coreutils", "diffutils", "findutils", "gettext",
    "gnupg-l10n", "grep", "libapt-pkg6.0", "libc-l10n", "libglib2.0-data", "libgstreamer1.0-0",
    "libgtk2.0-common", "libpam-runtime", "make", "man-db", "packagekit", "postgresql-15",
    "postgresql-client-15", "sed", "systemd", "tar", "wget",
]
LANGUAGES = ["ru", "uk"]
SAMPLE = 400
SEED = 1251
BUCKETS = [(8, 16), (20, 60), (61, 10**9)]
REFUSED = re.compile(r"[%{}<>\\_&$@|#^~`=\[\]*/\t]")
SENTENCE_END = re.compile(r"(?<=[.!?…])\s+(?=[^\s])")


def package_files(package):
    listing = subprocess.run(["dpkg", "-L", package], capture_output=True, text=True, check=True)
    version = subprocess.run(["dpkg-query", "-W", "-f=${Version}", package],
                             capture_output=True, text=True, check=True).stdout
    for line in listing.stdout.splitlines():
        for language in LANGUAGES:
            if line.startswith(f"/usr/share/locale/{language}/") and line.endswith(".mo"):
                yield language, version, pathlib.Path(line)


def messages(path):
    with path.open("rb") as file:
        catalog = gettext.GNUTranslations(file)._catalog
    for key, value in sorted(catalog.items(), key=lambda item: str(item[0])):
        if key and value:
            yield value


def sentences(message):
    for line in message.splitlines():
        line = re.sub(r"\s+", " ", line).strip()
        for sentence in SENTENCE_END.split(line):
            yield sentence.strip()


def acceptable(sentence):
    if REFUSED.search(sentence):
        return False
    letters = [ch for ch in sentence if ch.isalpha()]
    cyrillic = [ch for ch in letters if "\u0400" <= ch <= "\u04ff"]
    return len(cyrillic) >= 4 and len(cyrillic) >= 0.6 * len(letters)


def bucket_of(sentence):
    for low, high in BUCKETS:
        if low <= len(sentence) <= high:
            return low
    return None


def main(arguments):
    output = pathlib.Path(arguments[0]) if arguments else HERE / "sentences.tsv"
    training = "\n".join(re.sub(r"[ \t]+", " ", text) for text, _ in train.training_texts())
    found = {}
    for package in PACKAGES:
        for language, version, path in package_files(package):
            for message in messages(path):
                for sentence in sentences(message):
                    bucket = bucket_of(sentence)
                    key = (language, sentence)
                    if bucket is None or key in found or not acceptable(sentence):
                        continue
                    found[key] = (language, bucket, package, version, path.name, sentence)
    chosen = []
    generator = random.Random(SEED)
    for language in LANGUAGES:
        for low, _ in BUCKETS:
            pool = sorted(row for row in found.values()
                          if row[0] == language and row[1] == low and row[5] not in training)
            generator.shuffle(pool)
            chosen.extend(pool[:SAMPLE])
    with output.open("w", encoding="utf-8") as file:
        file.write("language\tpackage\tversion\tfile\tsentence\n")
        for language, _, package, version, name, sentence in chosen:
            file.write(f"{language}\t{package}\t{version}\t{name}\t{sentence}\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
