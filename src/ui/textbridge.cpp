/*
 * Converts between the CP1251 bytes of a Text and the UTF-16 strings that fields, areas and the
 * clipboard hold. Control bytes are shown as Unicode pictures and read back from them; in an area
 * a CR LF pair is one paragraph separator and a lone LF a line separator. Typed text is first
 * turned into bytes and then shown again, so it takes the same form as loaded text. documentEdit
 * compares two texts as bytes and gives the one replacement, in document positions, that turns the
 * first one's document into the second's.
 */
#include "textbridge.h"

#include "cp1251.h"

#include <QChar>

#include <algorithm>
#include <cstddef>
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
constexpr char16_t LastControlPicture = u'\u241F';
constexpr char16_t DeletePicture = u'\u2421';
constexpr char16_t LineSeparator = u'\u2028';
constexpr char16_t ParagraphSeparator = u'\u2029';

bool isControlCharacter(char16_t ch) {
    return ch < 0x20 || ch == Delete;
}

// DEL is tested first because its picture lies outside the run that starts at U+2400. Byte 0x09
// gives U+2409, byte 0x7F gives U+2421.
char16_t fieldCharacter(unsigned char byte) {
    if (byte == Delete) {
        return DeletePicture;
    }
    return byte < 0x20 ? static_cast<char16_t>(NulPicture + byte) : unicodeOfCp1251(byte);
}

// A byte that is not half of a CR LF pair, as an area's document holds it. A lone CR keeps the
// picture a field shows for it too.
char16_t areaCharacter(unsigned char byte) {
    switch (byte) {
    case Tab:
        return u'\t';
    // The line separator keeps a lone LF distinct from a CR LF break when the document is read
    // back.
    case LineFeed:
        return LineSeparator;
    default:
        return fieldCharacter(byte);
    }
}

bool isPairAt(std::string_view bytes, std::size_t index) {
    return bytes[index] == '\r' && index + 1 < bytes.size() && bytes[index + 1] == '\n';
}

std::size_t pairCount(std::string_view bytes) {
    std::size_t pairs = 0;
    // Comparing i + 1 with the size keeps an empty view out of the loop, where size() - 1 would
    // wrap around.
    for (std::size_t i = 0; i + 1 < bytes.size(); ++i) {
        pairs += static_cast<std::size_t>(bytes[i] == '\r' && bytes[i + 1] == '\n');
    }
    return pairs;
}

QString areaDocumentOf(std::string_view bytes) {
    // No byte needs more than one code unit, so the byte count is room enough; "a\r\nb" fills 3 of
    // 4 and the rest is cut off.
    QString document(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    QChar* out = document.data();
    qsizetype length = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (isPairAt(bytes, i)) {
            out[length++] = QChar(ParagraphSeparator);
            ++i;
        } else {
            out[length++] = QChar(areaCharacter(static_cast<unsigned char>(bytes[i])));
        }
    }
    document.truncate(length);
    return document;
}

// Appends the byte of the character at `index` of `text` and returns how many UTF-16 code units
// it took. NUL and its picture add nothing; a surrogate pair is one character.
qsizetype appendByteOf(QStringView text, qsizetype index, std::string& bytes) {
    const char16_t ch = text[index].unicode();
    if (ch > NulPicture && ch <= LastControlPicture) {
        bytes += static_cast<char>(ch - NulPicture);
        return 1;
    }
    if (ch == DeletePicture) {
        bytes += static_cast<char>(Delete);
        return 1;
    }
    if (ch == 0 || ch == NulPicture) {
        return 1;
    }
    // Without this case a character outside the BMP would be handled as two halves instead of
    // adding a single question mark.
    if (QChar::isHighSurrogate(ch) && index + 1 < text.size() && text[index + 1].isLowSurrogate()) {
        bytes += Unrepresentable;
        return 2;
    }
    const auto byte = cp1251OfUnicode(ch);
    bytes += byte ? static_cast<char>(*byte) : Unrepresentable;
    return 1;
}

template <typename Map> QString mapBytes(const Text& text, Map map) {
    QString result(static_cast<qsizetype>(text.size()), Qt::Uninitialized);
    QChar* out = result.data();
    for (std::size_t i = 0; i < text.size(); ++i) {
        out[i] = QChar(map(text.at(i)));
    }
    return result;
}

bool holdsControlCharacter(QStringView text) {
    return std::any_of(text.begin(), text.end(),
                       [](QChar ch) { return isControlCharacter(ch.unicode()); });
}

} // namespace

// One code unit stands for each byte, CR and LF included, so a position in the field is also a
// byte offset.
QString toFieldDisplay(const Text& text) {
    return mapBytes(text, fieldCharacter);
}

Text fromFieldDisplay(QStringView shown) {
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(shown.size()));
    for (qsizetype i = 0; i < shown.size();) {
        i += appendByteOf(shown, i, bytes);
    }
    return Text::fromTrustedBytes(std::move(bytes));
}

QString toAreaDocument(const Text& text) {
    return areaDocumentOf(text.view());
}

// The reading is exact when showing its bytes again would give the same document.
DocumentReading fromAreaDocument(QStringView document) {
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(document.size()));
    bool exact = true;
    for (qsizetype i = 0; i < document.size();) {
        const char16_t ch = document[i].unicode();
        if (ch == ParagraphSeparator) {
            bytes += "\r\n";
            ++i;
        } else if (ch == LineSeparator) {
            // After a CR sign the two bytes make a pair, which the document would hold as a break.
            exact = exact && (bytes.empty() || bytes.back() != '\r');
            bytes += '\n';
            ++i;
        } else {
            const std::size_t before = bytes.size();
            const qsizetype used = appendByteOf(document, i, bytes);
            // The size test guards back(): a dropped NUL adds no byte. Comparing with
            // areaCharacter catches the rest: U+2409 reads as a tab byte, which an area shows as a
            // real tab, so that document is not exact.
            exact = exact && used == 1 && bytes.size() == before + 1 &&
                    areaCharacter(static_cast<unsigned char>(bytes.back())) == ch;
            i += used;
        }
    }
    return {Text::fromTrustedBytes(std::move(bytes)), exact};
}

DocumentEdit documentEdit(const Text& before, const Text& after) {
    const std::string_view old = before.view();
    const std::string_view now = after.view();
    const auto startsWithLineFeed = [](std::string_view bytes, std::size_t at) {
        return at < bytes.size() && bytes[at] == '\n';
    };
    const auto followsCarriageReturn = [](std::string_view bytes, std::size_t at) {
        return at > 0 && bytes[at - 1] == '\r';
    };

    const std::size_t shorter = std::min(old.size(), now.size());
    std::size_t prefix = static_cast<std::size_t>(
        std::mismatch(old.begin(), old.begin() + static_cast<std::ptrdiff_t>(shorter), now.begin())
            .first -
        old.begin());
    // The edit must not begin inside a CR LF pair, which is one document position. From "a\r\nb"
    // to "a\rb" the common prefix is 2 and drops to 1, so positions 1 to 2, the whole break, are
    // replaced by the CR picture.
    if (followsCarriageReturn(old, prefix) &&
        (startsWithLineFeed(old, prefix) || startsWithLineFeed(now, prefix))) {
        --prefix;
    }
    // The suffix may use only what the prefix left, or the two would overlap: from "aa" to "aaa"
    // the prefix takes 2 and no suffix remains.
    const std::size_t room = shorter - prefix;
    std::size_t suffix = static_cast<std::size_t>(
        std::mismatch(old.rbegin(), old.rbegin() + static_cast<std::ptrdiff_t>(room), now.rbegin())
            .first -
        old.rbegin());
    // The same rule at the other edge: from "a\nb" to "a\r\nb" the common suffix "\nb" shrinks to
    // "b", so the line separator is replaced by a paragraph separator.
    if (suffix > 0 && old[old.size() - suffix] == '\n' &&
        (followsCarriageReturn(old, old.size() - suffix) ||
         followsCarriageReturn(now, now.size() - suffix))) {
        --suffix;
    }

    const std::string_view removed = old.substr(prefix, old.size() - suffix - prefix);
    const std::string_view inserted = now.substr(prefix, now.size() - suffix - prefix);
    // Each pair before the edit takes one position fewer than its bytes: in "a\r\nb" the b is byte
    // 3 but position 2.
    const std::size_t start = prefix - pairCount(old.substr(0, prefix));
    const std::size_t end = start + removed.size() - pairCount(removed);
    return {static_cast<int>(start), static_cast<int>(end), areaDocumentOf(inserted)};
}

Text fromTypedText(QStringView typed) {
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(typed.size()));
    for (qsizetype i = 0; i < typed.size();) {
        const char16_t ch = typed[i].unicode();
        // CR LF, a lone CR, a lone LF and a paragraph separator each become one CR LF; only a line
        // separator gives a bare LF.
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
            i += appendByteOf(typed, i, bytes);
        }
    }
    return Text::fromTrustedBytes(std::move(bytes));
}

// Text with a control character is returned untouched, so a key such as Enter keeps the "\r" it
// carries. Other text goes through bytes, where a character without a CP1251 byte becomes a
// question mark.
QString typedIntoField(QStringView typed) {
    return holdsControlCharacter(typed) ? typed.toString() : toFieldDisplay(fromTypedText(typed));
}

QString typedIntoArea(QStringView typed) {
    return holdsControlCharacter(typed) ? typed.toString() : toAreaDocument(fromTypedText(typed));
}

std::unique_ptr<QKeyEvent> withText(const QKeyEvent& event, const QString& text) {
    return std::make_unique<QKeyEvent>(event.type(), event.key(), event.modifiers(),
                                       event.nativeScanCode(), event.nativeVirtualKey(),
                                       event.nativeModifiers(), text, event.isAutoRepeat(),
                                       event.count(), event.device());
}

std::unique_ptr<QInputMethodEvent> withCommitString(const QInputMethodEvent& event,
                                                    const QString& text) {
    auto retyped = std::make_unique<QInputMethodEvent>(event.preeditString(), event.attributes());
    // The replacement range refers to text already in the widget, so it stays as it was even if
    // the new string has another length.
    retyped->setCommitString(text, event.replacementStart(), event.replacementLength());
    return retyped;
}

QString toClipboardText(const Text& text) {
    const std::string_view bytes = text.view();
    QString clipboard(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    QChar* out = clipboard.data();
    qsizetype length = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Skipping the CR leaves the LF to be written, so a pair and a lone LF look the same on
        // the clipboard; a lone CR is kept.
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
