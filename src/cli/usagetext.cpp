// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/usagetext.h"

namespace velmora {

// Supplies the fixed texts that the program prints about itself: the help, and the version with
// the licence. Both functions return views of string literals, which live as long as the program,
// so a caller may keep a view and has nothing to free. Nothing is built at run time and no state
// is shared, so the calls can come in any order. Both texts end with a line break of their own.
std::string_view usageText() {
    // The raw literal is printed exactly as it stands here: line breaks, leading spaces, quotes
    // and backslashes all count, so indenting it to match the code would shift the output. The
    // text starts right after the opening parenthesis, which avoids a blank first line. A closing
    // parenthesis directly followed by a double quote would end the literal early, so that pair
    // must not occur in the text. The descriptions are aligned with spaces, and a new option has
    // to follow the same columns by hand.
    return R"(Usage: velmora-convert [OPTIONS] [FILE...]
Converts each FILE, or the standard input when there is none or FILE is "-", byte by
byte through Velmora's substitution table, and writes what the Velmora window shows in
its output area once the file is dropped on it. The files are written one after the
other to the standard output, or each replaced by its result with --in-place.

  velmora-convert --from koi8-r letter.txt    decodes a KOI8-R letter once
  velmora-convert --guess letter.txt          finds out how the letter was garbled
  velmora-convert --guess --in-place *.txt    restores each file where it is

The table starts as the Simple preset leaves it. These options change it, in the order
given, as the window's commands of the same kind do:
  --preset NAME         simple, strip-controls or strip-controls-keep-breaks
  --layout CASE         upper (QWERTY/ЯВЕРТЫ) or lower (qwerty/яверты)
  --substitution TEXT   slots 0 and 1 get the first character of TEXT, slot k the k-th
  --table FILE|NAME     merges a .charset file into the table, as "Открыть набор...";
                        a NAME without a folder that is no file here is a ready table
  --from NAME           merges the ready table NAME and writes the text as the
                        window's input area shows the dropped file: decoded once
                        (--import-only)
  --list-tables         lists the ready tables and what each is for

Guessing the table:
  --guess               guesses from the start of the input which mix-up of code pages
                        garbled it (KOI8-R read as Windows-1251, say) and writes all
                        of it as the best candidate restores it; input that is valid
                        UTF-8 is also tried as UTF-8 text. --guess takes none of the
                        options above nor --import-only (a bad command line); --width,
                        -o, --save-table and the encoding options apply as usual.
                        When no one chain explains the whole text, only the garbled
                        lines are restored, and a line on standard error says so
  --guess=whole         the best chain for the whole text, never line by line
  --guess=lines         line by line even when one chain explains the whole text
  --candidates N        with --guess, writes the N best candidates instead of the
                        text, a line each with tabs between: the rank, the mix-up in
                        words, its cost in bits (the lower, the likelier), its
                        confidence in percent, "byte table" or "no table", and the
                        first 60 characters of its result (not with --width)
  --dry-run             with --guess, reports what would be done with each file and
                        writes nothing
With --guess each FILE gets a line on the standard error that says what was done:
"letter.txt: KOI8-R read as Windows-1251", "notes.txt: left as it is" (a file with
no mix-up to undo is not rewritten in place); a dry run reports the standard input
too.

Other options:
  --width N             cuts the output into lines of N characters (0, the default,
                        does not cut)
  --import-only         writes the text as the window's input area shows it after the
                        drop (the bytes through the cells only), without the conversion,
                        cut by --width all the same
  --encoding ENCODING   cp1251 or utf8; by default (also named auto) the locale's:
                        UTF-8 to a terminal, a pipe and a file alike in a UTF-8 locale
                        (LC_ALL, LC_CTYPE, LANG), Windows-1251 in any other
  --utf8                the same as --encoding utf8
  -o, --output FILE     writes to FILE instead of the standard output (one input only)
  --in-place[=SUFFIX]   replaces each FILE by its result, once the result is complete,
                        keeping its mode and, where allowed, its owner; with SUFFIX the
                        old file is kept as FILE followed by SUFFIX
  --save-table FILE     writes the resulting table to FILE, used as given (no
                        ".charset" is added), once the output is written; with --guess
                        the best candidate's table, a bad command line when it is no
                        byte table
  -h, --help            shows this text
  --version             shows the version and the licence

A value may follow its option as the next argument or after "=". A file that fails is
named in a line on the standard error and left as it was, and the others go on. Exit
status: 0 on success, 1 when a file cannot be read or written, memory runs out or the
guessed mix-up fails on a later part of an input, 2 for a bad command line. On a failure
the file of -o and the table file are left as they were, and no half-written file
remains. A FIFO, a device or /dev/stdout as the file of -o is written in place. When the
standard error is a terminal (and the output goes elsewhere), an input that takes more
than a second shows a progress line there.
)";
}

// Joined by the compiler from three literals into one, so this too is a view of constant data and
// not a string put together on each call. A change of VELMORA_VERSION therefore takes effect only
// once this source is compiled again.
std::string_view versionText() {
    // VELMORA_VERSION has to expand to a string literal, since only neighbouring literals are
    // joined; a bare number would not compile. The spaces around the macro matter: without the
    // first, its name would be read as a suffix of the literal before it, and without the second
    // it would merge with the R of the raw one. The raw literal opens with a line break, which
    // ends the version line: with "1.2" the text begins "velmora-convert (Velmora) 1.2" and the
    // licence starts on the next line.
    return "velmora-convert (Velmora) " VELMORA_VERSION R"(
License GPL-3.0-or-later: GNU GPL version 3 or later <https://gnu.org/licenses/gpl.html>.
This is free software: you are free to change and redistribute it.
There is NO WARRANTY, to the extent permitted by law.
)";
}

} // namespace velmora
