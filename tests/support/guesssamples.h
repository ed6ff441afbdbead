// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "charset/charsetfile.h"
#include "core/cp1251.h"
#include "core/memorycontrols.h"
#include "core/substitutiontable.h"
#include "core/text.h"
#include "guess/codepage.h"
#include "guess/mixupchain.h"
#include "guess/unicodetext.h"

#include <QString>

#include <string>

namespace velmora {

// A Russian text for the tests of "Подобрать таблицу...", which garbles are made of.
inline const QString RestoredText =
    QStringLiteral("Привет, мир!\nЭто проверка текста.\nСъешь же ещё этих мягких французских "
                   "булок, да выпей чаю.");

// `text` with CR LF line breaks, as the window holds them.
inline QString withCrLf(const QString& text) {
    QString lines = text;
    lines.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return lines;
}

// `text` as the window holds it.
inline Text windowText(const QString& text) {
    return fromUnicode(withCrLf(text).toStdU16String());
}

// The bytes of `text` in `codePage` as the window holds them: `text` written in `codePage`
// and read as Windows-1251.
inline Text writtenIn(CodePage codePage, const QString& text) {
    std::string bytes;
    for (const char32_t ch : text.toStdU32String()) {
        bytes.push_back(static_cast<char>(byteOf(codePage, ch).value()));
    }
    return Text(bytes);
}

// `bytes` read as `codePage`, as the clipboard holds text that went that way.
inline QString readAs(CodePage codePage, std::string_view bytes) {
    std::u32string text;
    for (const char byte : bytes) {
        text.push_back(characterOf(codePage, static_cast<unsigned char>(byte)).value());
    }
    return QString::fromStdU32String(text);
}

// `text` as the mix-ups of `chain` leave it, one after the other.
inline QString garbled(const MixupChain& chain, const QString& text) {
    std::u32string chars = text.toStdU32String();
    for (const Mixup& mixup : chain.mixups()) {
        std::string bytes;
        for (const char32_t ch : chars) {
            bytes.push_back(static_cast<char>(byteOf(mixup.written, ch).value()));
        }
        chars = readAs(mixup.read, bytes).toStdU32String();
    }
    return QString::fromStdU32String(chars);
}

// `table` after opening the charset file of `chain`'s table.
inline SubstitutionTable openedChainTable(SubstitutionTable table, const MixupChain& chain) {
    MemoryControls cells;
    applyCharsetBytes(charsetFileBytes(chain.substitutionTable().value()), table, cells);
    return table;
}

} // namespace velmora
