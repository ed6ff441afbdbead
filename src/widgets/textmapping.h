// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/text.h"
#include "core/typedlinebreak.h"

#include <QString>
#include <QStringView>

#include <cstddef>
#include <string_view>

namespace velmora {

// The one place where a Text (Windows-1251 bytes) meets the Unicode that Qt's controls hold.

// A single-line field shows every control byte as its control picture (U+2401 to U+241F, U+2421
// for 0x7F), so that cells 9, 10 and 13 show something a person can read.
[[nodiscard]] QString toFieldDisplay(const Text& text);
// A field's text read back: control pictures become their control bytes.
[[nodiscard]] Text fromFieldDisplay(QStringView shown);

// The longest stretch of a line one display block of a text area shows. Qt lays out a whole
// block at every change and repaint, which for a line of millions of characters takes seconds.
inline constexpr std::size_t DisplayBlockLength = 1024;
// Ends a display block that its line goes on after.
inline constexpr char16_t ContinuationMark = u'\u2192';
// The two breaks of a text area's document: the paragraph break ends a display block, the line
// separator ends a line inside one.
inline constexpr auto ParagraphSeparator = static_cast<char16_t>(ParagraphSeparatorCharacter);
inline constexpr auto LineSeparator = static_cast<char16_t>(LineSeparatorCharacter);
// A line of at most this many bytes shares its display block with the short lines next to it:
// Qt keeps several hundred bytes for every block, which for a text cut into lines of one
// character comes to gigabytes.
inline constexpr std::size_t ShortLineLength = 16;
// The most lines a display block of short lines holds.
inline constexpr std::size_t LinesPerBlock = 64;

// Whether the line end that a text for a stretch of a document ends with also ends its display
// block. The stretch of a document that is replaced in the middle ends its last block so, to keep
// the block after it the size it was.
enum class FinalBreak { Joinable, EndsBlock };

// The raw text of a text area's document: every line end is a paragraph break (U+2029), so that
// Qt lays out a few lines at a time, or a line separator (U+2028) between short lines that share a
// display block. A CR LF pair is the break alone; a lone LF or CR is its control picture (U+240A,
// U+240D) and then the break. A line longer than DisplayBlockLength goes on in the next display
// block after every DisplayBlockLength bytes, the block ended by the mark U+2192 and a paragraph
// break, which stand for no byte. TAB stays TAB and every other control byte is its control
// picture.
[[nodiscard]] QString toAreaDocument(const Text& text);
[[nodiscard]] QString toAreaDocument(std::string_view bytes,
                                     FinalBreak finalBreak = FinalBreak::Joinable);

struct DocumentReading {
    Text text;
    // Whether the document shows the text as toAreaDocument(text) does, but for which line ends
    // end a display block. A user can make a document that does not, for example by typing
    // between the picture of a lone LF and its break.
    bool exact = true;
};
// A text area's document as bytes, read from QTextDocument::toRawText().
[[nodiscard]] DocumentReading fromAreaDocument(QStringView document);

// The byte where character `position` of a document that shows `bytes` exactly begins; the end
// of `bytes` past its end. A line end is CR LF, a lone LF or a lone CR.
[[nodiscard]] std::size_t byteAtPosition(std::string_view bytes, std::size_t position);
// Where the line holding byte `at` begins, and where its bytes end (at its line end).
[[nodiscard]] std::size_t lineBeginning(std::string_view bytes, std::size_t at);
[[nodiscard]] std::size_t lineEnding(std::string_view bytes, std::size_t at);
// How many characters toAreaDocument(bytes) has, without making it.
[[nodiscard]] std::size_t areaDocumentLength(std::string_view bytes);
// Whether a CR stands right before an LF at byte `junction`: the document shows such a CR and
// LF, when they come together from two sides of an edit, as two line ends, while the Text reads
// them as one.
[[nodiscard]] bool joinsLineBreakAt(std::string_view bytes, std::size_t junction);

// Text typed or pasted: "\r\n", "\n", a lone "\r" and U+2029 are each a line break, CR LF; U+2028
// is LF; a control picture is its control byte; what Windows-1251 cannot hold is "?"; NUL goes.
[[nodiscard]] Text fromTypedText(QStringView typed);

// What copy and cut put on the clipboard: real Unicode, line breaks as "\n" (Qt writes the
// platform's own), a lone CR as "\r", control bytes as the real control characters.
[[nodiscard]] QString toClipboardText(const Text& text);
// Every byte as its own character, for texts that are only shown, such as the window title or
// a message quoting what the user typed.
[[nodiscard]] QString toPlainUnicode(const Text& text);

} // namespace velmora
