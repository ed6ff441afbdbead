// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/windowtexts.h"

#include <QFile>

#include <cstddef>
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

// The title of the boxes that report a failure of the user's command.
constexpr const char16_t* ErrorTitle = u"Ошибка";
constexpr const char16_t* ReadingError = u"Ошибка чтения\n";

// Every failure the window reports, and its box, in the order of the kinds.
constexpr FailureRow failureRows[] = {
    {FailureKind::CannotOpen, ErrorTitle, ReadingError, Quote::FileName},
    {FailureKind::CannotCreate, ErrorTitle, u"Ошибка создания файла\n", Quote::FileName},
    {FailureKind::ReadFailed, ErrorTitle, ReadingError, Quote::FileName},
    // A file that cannot be written to the end is not created.
    {FailureKind::WriteFailed, ErrorTitle, u"Ошибка создания файла\n", Quote::FileName},
    {FailureKind::FileTooLarge, ErrorTitle, ReadingError, Quote::FileName},
    {FailureKind::EntryTooLong, ErrorTitle, ReadingError, Quote::FileName},
    {FailureKind::TextTooLarge, ErrorTitle, u"Текст больше 64 МБ", Quote::Nothing},
    {FailureKind::InvalidAnswer, u"Ошибка ввода", u"Введено:\n", Quote::Typed},
    {FailureKind::NoText, u"Подбор таблицы", u"Нет текста для подбора", Quote::Nothing},
    {FailureKind::ChainMismatch, ErrorTitle, u"Эта цепочка не подходит ко всему тексту",
     Quote::Nothing},
    {FailureKind::OutOfMemory, ErrorTitle, u"Недостаточно памяти", Quote::Nothing},
};

constexpr bool rowsFollowTheKinds() {
    for (std::size_t index = 0; index < std::size(failureRows); ++index) {
        if (static_cast<std::size_t>(failureRows[index].kind) != index) {
            return false;
        }
    }
    return failureRows[std::size(failureRows) - 1].kind == FailureKind::OutOfMemory;
}
static_assert(rowsFollowTheKinds(), "one row for each kind of failure, in the kinds' order");

} // namespace

FailureMessage failureMessage(const Failure& failure) {
    const FailureRow* row = &failureRows[static_cast<std::size_t>(failure.kind)];
    FailureMessage message{QString::fromUtf16(row->title), QString::fromUtf16(row->lead), Text{}};
    if (row->quote == Quote::FileName) {
        message.text += QFile::decodeName(QByteArray::fromStdString(failure.subject));
    } else if (row->quote == Quote::Typed) {
        message.typed = Text(failure.subject);
    }
    return message;
}

} // namespace velmora
