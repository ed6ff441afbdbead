#include "widgets/textmapping.h"

#include "core/cp1251.h"

#include <QChar>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

namespace velmora {

namespace {

constexpr unsigned char Tab = 0x09;
constexpr unsigned char LineFeed = 0x0A;
constexpr unsigned char CarriageReturn = 0x0D;
constexpr unsigned char Delete = 0x7F;
constexpr char Unrepresentable = '?';

// U+2400 is the picture of NUL, U+2401 that of byte 1, and so on to U+241F; U+2421 is that of DEL.
constexpr char16_t NulPicture = u'\u2400';
constexpr char16_t DeletePicture = u'\u2421';
constexpr char16_t LineSeparator = u'\u2028';
constexpr char16_t ParagraphSeparator = u'\u2029';
constexpr char16_t LineFeedPicture = NulPicture + LineFeed;
constexpr char16_t CarriageReturnPicture = NulPicture + CarriageReturn;

char16_t fieldCharacter(unsigned char byte) {
    if (byte == Delete) {
        return DeletePicture;
    }
    return byte < 0x20 ? static_cast<char16_t>(NulPicture + byte) : unicodeOfCp1251(byte);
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

// Every LF and CR, each of which takes at most two characters of a document.
std::size_t lineEndBytes(std::string_view bytes) {
    return static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n') +
                                    std::count(bytes.begin(), bytes.end(), '\r'));
}

QString areaDocumentOf(std::string_view bytes) {
    QString document(static_cast<qsizetype>(bytes.size() + lineEndBytes(bytes)), Qt::Uninitialized);
    QChar* out = document.data();
    qsizetype length = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (isPairAt(bytes, i)) {
            out[length++] = QChar(ParagraphSeparator);
            ++i;
        } else if (isLoneLineEnd(byte)) {
            out[length++] = QChar(areaCharacter(byte));
            out[length++] = QChar(ParagraphSeparator);
        } else {
            out[length++] = QChar(areaCharacter(byte));
        }
    }
    document.truncate(length);
    return document;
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
        for (int code = 1; code < 0x100; ++code) {
            const auto byte = static_cast<unsigned char>(code);
            built.byteOf[unicodeOfCp1251(byte)] = byte;
            built.areaCharacterOf[byte] = areaCharacter(byte);
        }
        for (int code = 1; code < 0x20; ++code) {
            built.byteOf[NulPicture + code] = static_cast<unsigned char>(code);
        }
        built.byteOf[DeletePicture] = Delete;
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
    return areaDocumentOf(text.view());
}

QString toAreaDocument(std::string_view bytes) {
    return areaDocumentOf(bytes);
}

DocumentReading fromAreaDocument(QStringView document) {
    const CharacterTables& tables = characterTables();
    // Written through a pointer: this is the loop a keystroke in a large area waits for. Every
    // character gives at most one byte, except a paragraph break, which makes room when short.
    std::string bytes(static_cast<std::size_t>(document.size()) + lineBreakRoom(document.size()),
                      '\0');
    std::size_t length = 0;
    bool exact = true;
    // Whether the last character was the picture of LF or CR, whose line end the next break is.
    bool lineEndPicture = false;
    for (qsizetype i = 0; i < document.size(); ++i) {
        const char16_t ch = document[i].unicode();
        if (lineEndPicture && ch != ParagraphSeparator) {
            exact = false;
        }
        if (const unsigned char byte = byteOf(tables, ch); byte != 0) {
            // After a CR an LF makes a pair, which the document would hold as one break.
            exact = exact && tables.areaCharacterOf[byte] == ch &&
                    (byte != LineFeed || length == 0 || bytes[length - 1] != '\r');
            bytes[length++] = static_cast<char>(byte);
            lineEndPicture = isLoneLineEnd(byte);
            continue;
        }
        const bool endsPicturedLine = lineEndPicture;
        lineEndPicture = false;
        if (ch == ParagraphSeparator) {
            if (endsPicturedLine) {
                continue;
            }
            if (bytes.size() - length < static_cast<std::size_t>(document.size() - i) + 1) {
                bytes.resize(bytes.size() + lineBreakRoom(document.size()) + 1);
            }
            bytes[length++] = '\r';
            bytes[length++] = '\n';
        } else if (ch == LineSeparator) {
            bytes[length++] = '\n';
            exact = false;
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
    return {Text::fromTrustedBytes(std::move(bytes)), exact && !lineEndPicture};
}

std::size_t lineStart(std::string_view bytes, std::size_t line) {
    // Line ends are counted a block at a time, which the compiler turns into vector compares; a
    // byte-wise walk is left for the block where the line begins.
    constexpr std::size_t Block = 4096;
    const char* const data = bytes.data();
    const auto endsIn = [data](std::size_t from, std::size_t to) {
        std::size_t ends = 0;
        for (std::size_t i = from; i < to; ++i) {
            ends += static_cast<std::size_t>(data[i] == '\n');
            ends += static_cast<std::size_t>((data[i] == '\r') & (data[i + 1] != '\n'));
        }
        return ends;
    };
    std::size_t counted = 0;
    std::size_t at = 0;
    // Whole blocks stop short of the end, so that a CR's next byte is always there to look at.
    while (line > counted && at + Block < bytes.size()) {
        const std::size_t ends = endsIn(at, at + Block);
        if (counted + ends >= line) {
            break;
        }
        counted += ends;
        at += Block;
    }
    for (; at < bytes.size() && counted < line; ++at) {
        if (data[at] == '\n' || (data[at] == '\r' && !isPairAt(bytes, at))) {
            ++counted;
        }
    }
    return at;
}

std::size_t areaDocumentLength(std::string_view bytes) {
    std::size_t pairs = 0;
    const char* at = bytes.data();
    const char* const end = at + bytes.size();
    while ((at = static_cast<const char*>(std::memchr(at, '\r', end - at))) != nullptr) {
        ++at;
        pairs += static_cast<std::size_t>(at != end && *at == '\n');
    }
    // A pair is one character, a lone LF or CR two: its picture and the break.
    return bytes.size() + lineEndBytes(bytes) - 3 * pairs;
}

bool joinsLineBreakAt(std::string_view bytes, std::size_t junction) {
    return junction > 0 && junction < bytes.size() && isPairAt(bytes, junction - 1);
}

Text fromTypedText(QStringView typed) {
    const CharacterTables& tables = characterTables();
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(typed.size()));
    for (qsizetype i = 0; i < typed.size();) {
        const char16_t ch = typed[i].unicode();
        if (ch == u'\r') {
            bytes += "\r\n";
            i += i + 1 < typed.size() && typed[i + 1] == u'\n' ? 2 : 1;
        } else if (ch == u'\n' || ch == ParagraphSeparator) {
            bytes += "\r\n";
            ++i;
        } else if (ch == LineSeparator) {
            bytes += '\n';
            ++i;
        } else {
            i += appendByteOf(typed, i, tables, bytes);
        }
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
