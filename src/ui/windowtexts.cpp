// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/windowtexts.h"

#include <QFile>

#include <algorithm>
#include <iterator>

namespace velmora {

namespace {

// What a box quotes after its lead.
enum class Quote { Nothing, FileName, Typed };

struct FailureRow {
    FailureKind kind;
    const char16_t* title;
    const char16_t* lead;
    Quote quote;
};

// Every failure the window reports, and its box.
constexpr FailureRow failureRows[] = {
    {FailureKind::CannotOpen, u"Ошибка", u"Ошибка чтения\n", Quote::FileName},
    {FailureKind::ReadFailed, u"Ошибка", u"Ошибка чтения\n", Quote::FileName},
    {FailureKind::FileTooLarge, u"Ошибка", u"Ошибка чтения\n", Quote::FileName},
    {FailureKind::EntryTooLong, u"Ошибка", u"Ошибка чтения\n", Quote::FileName},
    {FailureKind::CannotCreate, u"Ошибка", u"Ошибка создания файла\n", Quote::FileName},
    {FailureKind::InvalidAnswer, u"Ошибка ввода", u"Введено:\n", Quote::Typed},
    {FailureKind::TextTooLarge, u"Ошибка", u"Текст больше 64 МБ", Quote::Nothing},
    {FailureKind::OutOfMemory, u"Ошибка", u"Недостаточно памяти", Quote::Nothing},
};

} // namespace

FailureMessage failureMessage(const Failure& failure) {
    const auto* row = std::find_if(
        std::begin(failureRows), std::end(failureRows),
        [&failure](const FailureRow& candidate) { return candidate.kind == failure.kind; });
    FailureMessage message{QString::fromUtf16(row->title), QString::fromUtf16(row->lead), Text{}};
    if (row->quote == Quote::FileName) {
        message.text += QFile::decodeName(QByteArray::fromStdString(failure.subject));
    } else if (row->quote == Quote::Typed) {
        message.typed = Text(failure.subject);
    }
    return message;
}

} // namespace velmora
