// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/linelengthdialog.h"

#include "ui/framecentring.h"
#include "ui/windowframe.h"
#include "widgets/textmapping.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <limits>

namespace velmora {

LineLengthDialog::LineLengthDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | CloseOnlyFrame), entry_(new QLineEdit(this)) {
    setObjectName(QStringLiteral("lineLengthDialog"));
    setWindowTitle(QStringLiteral("Введите длину текста"));
    setFixedSize(Width, Height);
    new FrameCentring(*this);

    auto* prompt = new QLabel(QStringLiteral("длина строки"), this);
    prompt->setObjectName(QStringLiteral("prompt"));
    prompt->setGeometry(10, 10, 280, 22);

    entry_->setObjectName(QStringLiteral("entry"));
    entry_->setGeometry(10, 32, 275, 21);
    entry_->setMaxLength(std::numeric_limits<int>::max());

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("okButton"));
    ok->setGeometry(110, 67, 80, 25);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

Text LineLengthDialog::ask() {
    entry_->setText(QStringLiteral("0032"));
    entry_->setFocus();
    // Showing a dialog focuses its field as if by Tab, which selects the whole text; the caret
    // goes after the text with nothing selected once the dialog is up.
    QMetaObject::invokeMethod(
        this, [this] { entry_->setCursorPosition(static_cast<int>(entry_->text().size())); },
        Qt::QueuedConnection);
    // Centred on the screen, not on the window.
    FrameCentring::centreOnPrimaryScreen(*this);
    if (exec() != QDialog::Accepted) {
        return {};
    }
    return fromTypedText(entry_->text());
}

} // namespace velmora
