// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/textmapping.h"

#include "core/controlpictures.h"
#include "core/cp1251.h"

#include <QChar>

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

namespace velmora {

namespace {

constexpr unsigned char Tab = 0x09;
constexpr unsigned char LineFeed = 0x0A;
constexpr unsigned char CarriageReturn = 0x0D;
constexpr char Unrepresentable = '?';

char16_t fieldCharacter(unsigned char byte) {
    return hasControlPicture(byte) ? static_cast<char16_t>(controlPictureOf(byte))
                                   : unicodeOfCp1251(byte);
}

// A byte that is not half of a CR LF pair, as an area's document holds it. A lone LF or CR is
// its picture, which the paragraph break of its line end follows.
char16_t areaCharacter(unsigned char byte) {
    return byte == Tab ? u'\t' : fieldCharacter(byte);
}

bool isLoneLineEnd(unsigned char byte) {
    return byte == LineFeed || byte == CarriageReturn;
}

bool isPairAt(std::string_view bytes, std::size_t index) {
    return bytes[index] == '\r' && index + 1 < bytes.size() && bytes[index + 1] == '\n';
}

// Room for the second byte of the CR LF pairs in a document of `length` characters, which in
// lines of text is a few hundredths of it.
std::size_t lineBreakRoom(qsizetype length) {
    return static_cast<std::size_t>(length / 32);
}

struct LineEndCount {
    // Every LF and CR, each of which takes at most two characters of a document.
    std::size_t bytes = 0;
    // The CR LF pairs among them, which take one.
    std::size_t pairs = 0;
};

// Counted in one plain loop that the compiler makes vector code, in stretches short enough for
// the sums to fit a byte: a text cut into narrow lines has too many lines to visit one by one, and
// byte-wide sums keep the loop at a vector of bytes a step.
LineEndCount countLineEnds(std::string_view text) {
    constexpr std::size_t Stretch = 240;
    const auto* const data = reinterpret_cast<const unsigned char*>(text.data());
    LineEndCount count;
    if (text.empty()) {
        return count;
    }
    count.bytes = static_cast<std::size_t>(data[0] == '\n' || data[0] == '\r');
    for (std::size_t i = 1; i < text.size();) {
        const std::size_t end = std::min(text.size(), i + Stretch);
        // A byte is at most one line end and one pair, so neither sum passes the stretch length.
        std::uint8_t lineEnds = 0;
        std::uint8_t pairs = 0;
        for (; i < end; ++i) {
            lineEnds += static_cast<std::uint8_t>((data[i] == '\n') | (data[i] == '\r'));
            pairs += static_cast<std::uint8_t>((data[i - 1] == '\r') & (data[i] == '\n'));
        }
        count.bytes += lineEnds;
        count.pairs += pairs;
    }
    return count;
}

// The index of the first byte of the 8 at `at` that equals `byte`, 8 when none does. A word at
// a time: each byte equal to `byte` is a zero byte of the exclusive or, and the lowest one found
// is exact, since a false find can only follow a true one.
std::size_t findByteInWord(const char* at, char byte) {
    constexpr std::uint64_t Ones = 0x0101010101010101U;
    constexpr std::uint64_t Highs = 0x8080808080808080U;
    std::uint64_t word = 0;
    std::memcpy(&word, at, sizeof word);
    const std::uint64_t differs = word ^ (Ones * static_cast<unsigned char>(byte));
    const std::uint64_t zeros = (differs - Ones) & ~differs & Highs;
    return static_cast<std::size_t>(std::countr_zero(zeros)) / 8;
}

// Where `byte` first stands in [from, to) of `bytes`; `to` when it does not. The first 16 bytes
// are looked at a word at a time: a text cut into narrow lines has millions of short lines, and
// a call of memchr costs more than a short line.
std::size_t findByte(std::string_view bytes, std::size_t from, std::size_t to, char byte) {
    constexpr std::size_t LookedAtFirst = 16;
    std::size_t at = from;
    if constexpr (std::endian::native == std::endian::little) {
        for (; at + 8 <= to && at < from + LookedAtFirst; at += 8) {
            const std::size_t found = findByteInWord(bytes.data() + at, byte);
            if (found < 8) {
                return at + found;
            }
        }
    }
    for (const std::size_t near = std::min(to, from + LookedAtFirst); at < near; ++at) {
        if (bytes[at] == byte) {
            return at;
        }
    }
    if (at == to) {
        return to;
    }
    const void* found = std::memchr(bytes.data() + at, byte, to - at);
    return found == nullptr
               ? to
               : static_cast<std::size_t>(static_cast<const char*>(found) - bytes.data());
}

// Calls visit(start, contentEnd, end) for each line of `bytes` in turn: [start, contentEnd) are
// its bytes, [contentEnd, end) its line end, empty for the last line. Stops when visit gives
// false. memchr finds the LFs that end nearly every line; only the bytes before one are searched
// again for a CR.
template <typename Visit> void forEachLine(std::string_view bytes, Visit visit) {
    std::size_t start = 0;
    // The next LF from `start` on, found again only once passed, so that lines ended by lone CRs
    // are not searched to the next LF each.
    std::size_t lineFeed = 0;
    bool lineFeedKnown = false;
    for (;;) {
        if (!lineFeedKnown || lineFeed < start) {
            lineFeed = findByte(bytes, start, bytes.size(), '\n');
            lineFeedKnown = true;
        }
        const std::size_t cr = findByte(bytes, start, lineFeed, '\r');
        std::size_t contentEnd = lineFeed;
        std::size_t end = lineFeed == bytes.size() ? lineFeed : lineFeed + 1;
        if (cr != lineFeed) {
            contentEnd = cr;
            end = cr + 1 == lineFeed && lineFeed < bytes.size() ? lineFeed + 1 : cr + 1;
        }
        if (!visit(start, contentEnd, end) || contentEnd == bytes.size()) {
            return;
        }
        start = end;
    }
}

// The display blocks a line of `length` bytes takes: one, and one more for every further
// DisplayBlockLength bytes.
std::size_t displayBlocksOf(std::size_t length) {
    return length == 0 ? 1 : (length + DisplayBlockLength - 1) / DisplayBlockLength;
}

// The document characters of a line end of `bytes` bytes: a pair is one, the break; a lone LF or
// CR two, its picture and the break; the end of the text none.
std::size_t lineEndCharacters(std::size_t bytes) {
    return bytes == 2 ? 1 : 2 * bytes;
}

// The characters that the continuations of the lines longer than DisplayBlockLength add: two
// for each further display block, the mark and its break. Such a line holds a whole aligned
// stretch of half a display block without a line end, which is quick to look for.
std::size_t continuationCharacters(std::string_view bytes) {
    constexpr std::size_t Stretch = DisplayBlockLength / 2;
    std::size_t characters = 0;
    // Where the last long line found ends: the stretches before it are in it.
    std::size_t counted = 0;
    for (std::size_t stretch = 0; stretch + Stretch <= bytes.size(); stretch += Stretch) {
        // A plain loop over unsigned bytes, which the compiler makes vector code.
        unsigned char lineEnd = 0;
        for (std::size_t i = stretch; i < stretch + Stretch; ++i) {
            lineEnd |= static_cast<unsigned char>((bytes[i] == '\n') | (bytes[i] == '\r'));
        }
        if (lineEnd != 0 || stretch < counted) {
            continue;
        }
        counted = lineEnding(bytes, stretch);
        characters += 2 * (displayBlocksOf(counted - lineBeginning(bytes, stretch)) - 1);
    }
    return characters;
}

// Both ways between characters and bytes as tables, built once from the code page and never
// changed: a search per character would cost more than all the rest of a conversion.
struct CharacterTables {
    // The byte of every character up to the last control picture, 0 where there is none.
    std::array<unsigned char, DeletePicture + 1> byteOf{};
    std::array<char16_t, 0x100> areaCharacterOf{};
};

const CharacterTables& characterTables() {
    static const CharacterTables tables = [] {
        CharacterTables built;
        built.areaCharacterOf[0] = areaCharacter(0);
        for (int code = 1; code < 0x100; ++code) {
            const auto byte = static_cast<unsigned char>(code);
            built.byteOf[unicodeOfCp1251(byte)] = byte;
            built.areaCharacterOf[byte] = areaCharacter(byte);
        }
        for (int code = 1; code < 0x80; ++code) {
            if (hasControlPicture(static_cast<char32_t>(code))) {
                built.byteOf[controlPictureOf(static_cast<char32_t>(code))] =
                    static_cast<unsigned char>(code);
            }
        }
        return built;
    }();
    return tables;
}

unsigned char byteOf(const CharacterTables& tables, char16_t ch) {
    return ch < tables.byteOf.size() ? tables.byteOf[ch] : 0;
}

struct CharacterRead {
    // 0 when the character stands for no byte.
    unsigned char byte = 0;
    qsizetype codeUnits = 1;
};

// The byte of the character at `index` of `text`. NUL and its picture stand for none, what
// Windows-1251 cannot hold for "?", and a surrogate pair is one character.
CharacterRead readCharacter(QStringView text, qsizetype index, const CharacterTables& tables) {
    const char16_t ch = text[index].unicode();
    if (const unsigned char byte = byteOf(tables, ch); byte != 0) {
        return {byte, 1};
    }
    if (ch == 0 || ch == NulPicture) {
        return {0, 1};
    }
    const bool pair =
        QChar::isHighSurrogate(ch) && index + 1 < text.size() && text[index + 1].isLowSurrogate();
    return {static_cast<unsigned char>(Unrepresentable), pair ? 2 : 1};
}

// Appends the byte of the character at `index` of `text` and returns how many code units it took.
qsizetype appendByteOf(QStringView text, qsizetype index, const CharacterTables& tables,
                       std::string& bytes) {
    const CharacterRead read = readCharacter(text, index, tables);
    if (read.byte != 0) {
        bytes += static_cast<char>(read.byte);
    }
    return read.codeUnits;
}

// Writes the document of `bytes` to `out`, which has room for it, and returns its length.
qsizetype writeAreaDocument(std::string_view bytes, FinalBreak finalBreak, QChar* out) {
    const CharacterTables& tables = characterTables();
    qsizetype length = 0;
    // The lines of the current display block, and whether they are all short.
    std::size_t blockLines = 0;
    bool blockOfShortLines = false;
    forEachLine(bytes, [&](std::size_t start, std::size_t contentEnd, std::size_t end) {
        const bool shortLine = contentEnd - start <= ShortLineLength;
        // The break of the line end before this line, which joins the two lines in one block
        // when both are short and the block has room.
        if (start > 0) {
            const bool closing = start == bytes.size() && finalBreak == FinalBreak::EndsBlock;
            const bool joins =
                shortLine && blockOfShortLines && blockLines < LinesPerBlock && !closing;
            out[length++] = QChar(joins ? LineSeparator : ParagraphSeparator);
            blockLines = joins ? blockLines : 0;
        }
        ++blockLines;
        blockOfShortLines = shortLine;
        for (std::size_t i = start; i < contentEnd; ++i) {
            if (i > start && (i - start) % DisplayBlockLength == 0) {
                out[length++] = QChar(ContinuationMark);
                out[length++] = QChar(ParagraphSeparator);
            }
            out[length++] = QChar(tables.areaCharacterOf[static_cast<unsigned char>(bytes[i])]);
        }
        if (end - contentEnd == 1) {
            out[length++] = QChar(areaCharacter(static_cast<unsigned char>(bytes[contentEnd])));
        }
        return true;
    });
    return length;
}

QString areaDocumentOf(std::string_view bytes, FinalBreak finalBreak) {
    const std::size_t continuations = 2 * (bytes.size() / DisplayBlockLength);
    QString document(
        static_cast<qsizetype>(bytes.size() + countLineEnds(bytes).bytes + continuations),
        Qt::Uninitialized);
    document.truncate(writeAreaDocument(bytes, finalBreak, document.data()));
    return document;
}

template <typename Map> QString mapBytes(const Text& text, Map map) {
    QString result(static_cast<qsizetype>(text.size()), Qt::Uninitialized);
    QChar* out = result.data();
    for (std::size_t i = 0; i < text.size(); ++i) {
        out[i] = QChar(map(text.at(i)));
    }
    return result;
}

} // namespace

QString toFieldDisplay(const Text& text) {
    return mapBytes(text, fieldCharacter);
}

Text fromFieldDisplay(QStringView shown) {
    const CharacterTables& tables = characterTables();
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(shown.size()));
    for (qsizetype i = 0; i < shown.size();) {
        i += appendByteOf(shown, i, tables, bytes);
    }
    return Text::fromTrustedBytes(std::move(bytes));
}

QString toAreaDocument(const Text& text) {
    return areaDocumentOf(text.view(), FinalBreak::Joinable);
}

QString toAreaDocument(std::string_view bytes, FinalBreak finalBreak) {
    return areaDocumentOf(bytes, finalBreak);
}

DocumentReading fromAreaDocument(QStringView document) {
    const CharacterTables& tables = characterTables();
    // Written through a pointer: this is the loop a keystroke in a large area waits for. Every
    // character gives at most one byte, except a break, which makes room when short.
    std::string bytes(static_cast<std::size_t>(document.size()) + lineBreakRoom(document.size()),
                      '\0');
    std::size_t length = 0;
    bool exact = true;
    // Whether the last character was the picture of LF or CR, whose line end the next break is.
    bool lineEndPicture = false;
    // Whether the last character was a continuation mark, which the next break goes with.
    bool continuationMark = false;
    // Whether the current display block goes on a line from the last one: it must show bytes.
    bool continued = false;
    std::size_t column = 0;
    for (qsizetype i = 0; i < document.size(); ++i) {
        const char16_t ch = document[i].unicode();
        const bool lineBreak = ch == ParagraphSeparator || ch == LineSeparator;
        // A continuation ends its display block; a line end may end one or not.
        if ((lineEndPicture && !lineBreak) || (continuationMark && ch != ParagraphSeparator)) {
            exact = false;
        }
        if (ch == ContinuationMark) {
            exact = exact && column == DisplayBlockLength;
            continuationMark = true;
            lineEndPicture = false;
            continue;
        }
        if (lineBreak && std::exchange(continuationMark, false)) {
            column = 0;
            continued = true;
            continue;
        }
        continuationMark = false;
        if (const unsigned char byte = byteOf(tables, ch); byte != 0) {
            // A line that ends right after a full display block shows no continuation.
            exact = exact && !(continued && isLoneLineEnd(byte));
            continued = false;
            exact = exact && (isLoneLineEnd(byte) || ++column <= DisplayBlockLength);
            // After a CR an LF makes a pair, which the document would hold as one break.
            exact = exact && tables.areaCharacterOf[byte] == ch &&
                    (byte != LineFeed || length == 0 || bytes[length - 1] != '\r');
            bytes[length++] = static_cast<char>(byte);
            lineEndPicture = isLoneLineEnd(byte);
            continue;
        }
        const bool endsPicturedLine = lineEndPicture;
        lineEndPicture = false;
        if (lineBreak) {
            exact = exact && !continued;
            continued = false;
            column = 0;
            if (endsPicturedLine) {
                continue;
            }
            if (bytes.size() - length < static_cast<std::size_t>(document.size() - i) + 1) {
                bytes.resize(bytes.size() + lineBreakRoom(document.size()) + 1);
            }
            bytes[length++] = '\r';
            bytes[length++] = '\n';
        } else {
            const CharacterRead read = readCharacter(document, i, tables);
            if (read.byte != 0) {
                bytes[length++] = static_cast<char>(read.byte);
            }
            i += read.codeUnits - 1;
            exact = false;
        }
    }
    bytes.resize(length);
    return {Text::fromTrustedBytes(std::move(bytes)),
            exact && !lineEndPicture && !continuationMark && !continued};
}

std::size_t byteAtPosition(std::string_view bytes, std::size_t position) {
    std::size_t result = bytes.size();
    // The document characters of the lines before the current one.
    std::size_t passed = 0;
    forEachLine(bytes, [&](std::size_t start, std::size_t contentEnd, std::size_t end) {
        const std::size_t length = contentEnd - start;
        const std::size_t shown = length + 2 * (displayBlocksOf(length) - 1);
        const std::size_t lineEnd = lineEndCharacters(end - contentEnd);
        if (position >= passed + shown + lineEnd) {
            passed += shown + lineEnd;
            return true;
        }
        const std::size_t offset = position - passed;
        if (offset >= shown) {
            result = contentEnd;
            return false;
        }
        // Each display block but the last shows DisplayBlockLength bytes, then the
        // continuation mark and its break.
        const std::size_t block = offset / (DisplayBlockLength + 2);
        const std::size_t column = std::min(offset % (DisplayBlockLength + 2), DisplayBlockLength);
        result = start + block * DisplayBlockLength + column;
        return false;
    });
    return result;
}

std::size_t areaDocumentLength(std::string_view bytes) {
    // Every byte is a character, but a CR LF pair is one and a lone LF or CR two: its picture and
    // the break.
    const LineEndCount lineEnds = countLineEnds(bytes);
    return bytes.size() + lineEnds.bytes - 3 * lineEnds.pairs + continuationCharacters(bytes);
}

std::size_t lineBeginning(std::string_view bytes, std::size_t at) {
    while (at > 0 && bytes[at - 1] != '\n' &&
           !(bytes[at - 1] == '\r' && !isPairAt(bytes, at - 1))) {
        --at;
    }
    return at;
}

std::size_t lineEnding(std::string_view bytes, std::size_t at) {
    while (at < bytes.size() && bytes[at] != '\n' && bytes[at] != '\r') {
        ++at;
    }
    return at;
}

bool joinsLineBreakAt(std::string_view bytes, std::size_t junction) {
    return junction > 0 && junction < bytes.size() && isPairAt(bytes, junction - 1);
}

Text fromTypedText(QStringView typed) {
    const CharacterTables& tables = characterTables();
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(typed.size()));
    for (qsizetype i = 0; i < typed.size();) {
        const char16_t next = i + 1 < typed.size() ? typed[i + 1].unicode() : u'\0';
        const TypedLineBreak lineBreak = typedLineBreakOf(typed[i].unicode(), next);
        if (lineBreak.length == 0) {
            i += appendByteOf(typed, i, tables, bytes);
            continue;
        }
        bytes += lineBreak.crLf ? "\r\n" : "\n";
        i += static_cast<qsizetype>(lineBreak.length);
    }
    return Text::fromTrustedBytes(std::move(bytes));
}

QString toClipboardText(const Text& text) {
    const std::string_view bytes = text.view();
    QString clipboard(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    QChar* out = clipboard.data();
    qsizetype length = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (isPairAt(bytes, i)) {
            ++i;
        }
        out[length++] = QChar(unicodeOfCp1251(static_cast<unsigned char>(bytes[i])));
    }
    clipboard.truncate(length);
    return clipboard;
}

QString toPlainUnicode(const Text& text) {
    return QString::fromStdU16String(toUnicode(text));
}

} // namespace velmora
