#include "ui/windowdialogs.h"

#include "ui/guessdialog.h"
#include "ui/linelengthdialog.h"
#include "ui/mainwindow.h"

#include <QDir>
#include <QFileDialog>
#include <QMessageBox>

namespace velmora {

namespace {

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
    QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Ok, &window_);
    box.setObjectName(QStringLiteral("messageBox"));
    box.exec();
}

} // namespace velmora
