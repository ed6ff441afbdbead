// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/windowdialogs.h"

#include "ui/guessdialog.h"
#include "ui/linelengthdialog.h"
#include "ui/mainwindow.h"
#include "widgets/textmapping.h"

#include <QDir>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>
#include <QStringList>
#include <QTextLayout>
#include <QTextOption>

namespace velmora {

namespace {

// The title bar's room for the window menu's icon and three buttons, in lines of its font.
constexpr int TitleBarRoom = 7;
// The widest line of a message box's text, in pixels.
constexpr int MessageWidth = 480;

// One dialog for both charset commands: it starts in the working directory with an empty
// name, shows one filter, adds no extension and asks nothing before replacing a file.
QString askCharsetFileName(QWidget* owner, const QString& title, QFileDialog::AcceptMode mode) {
    QFileDialog dialog(owner, title, QDir::currentPath());
    dialog.setObjectName(QStringLiteral("charsetFileDialog"));
    dialog.setAcceptMode(mode);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(QStringLiteral("Charset (*.charset)"));
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setDefaultSuffix(QString());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    return dialog.selectedFiles().constFirst();
}

// A message box sizes itself to its text, and a window manager elides a title that does not
// fit the title bar beside the frame's icon and buttons. A strut as wide as the title in a
// bold font, with room for an icon and three buttons, keeps the box wide enough.
void keepTitleWhole(QMessageBox& box) {
    QFont bold = box.font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    const int width =
        metrics.horizontalAdvance(box.windowTitle()) + TitleBarRoom * metrics.height();
    auto* layout = qobject_cast<QGridLayout*>(box.layout());
    if (layout != nullptr) {
        layout->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                        layout->rowCount(), 0, 1, layout->columnCount());
    }
}

// A typed answer or a path can be one long word, and a label breaks lines only between words:
// lines wider than `width` are broken there, between words where they can be, else anywhere.
// Only line breaks are added, so the text stays whole.
QString wrappedAnywhere(const QString& text, const QFont& font, int width) {
    QStringList lines;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        QTextLayout layout(line, font);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine piece = layout.createLine(); piece.isValid(); piece = layout.createLine()) {
            piece.setLineWidth(width);
            lines.append(line.mid(piece.textStart(), piece.textLength()));
        }
        layout.endLayout();
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace

QString WindowDialogs::askSaveFileName() {
    return askCharsetFileName(&window_, QStringLiteral("Сохранить файл как"),
                              QFileDialog::AcceptSave);
}

QString WindowDialogs::askOpenFileName() {
    return askCharsetFileName(&window_, QStringLiteral("Открыть файл"), QFileDialog::AcceptOpen);
}

Text WindowDialogs::askLineLength() {
    LineLengthDialog dialog(&window_);
    return dialog.ask();
}

std::optional<GuessChoice> WindowDialogs::askGuessChoice(GuessQuestion& question) {
    const auto* output = window_.findChild<QWidget*>(QStringLiteral("outputArea"));
    GuessDialog dialog(question, output != nullptr ? output->font() : window_.font(), &window_);
    return dialog.ask();
}

void WindowDialogs::showMessage(const QString& title, const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, title, QString(), QMessageBox::Ok, &window_);
    box.setObjectName(QStringLiteral("messageBox"));
    // The text is shown as it is, even where it looks like markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(wrappedAnywhere(text, box.font(), MessageWidth));
    keepTitleWhole(box);
    box.exec();
}

void WindowDialogs::showTypedMessage(const QString& title, const QString& lead, const Text& typed) {
    showMessage(title, lead + toPlainUnicode(typed));
}

} // namespace velmora
