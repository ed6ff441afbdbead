// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/qttranslations.h"
#include "widgets/textarea.h"
#include "widgets/textfield.h"
#include "windowfixture.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <memory>

using namespace velmora;

namespace {

// Cuts each text at its first tab, where Qt puts the shortcut, so "&Копировать\tCtrl+C" gives
// "&Копировать". The mnemonic's ampersand stays, and a separator gives an empty string.
QStringList entryTexts(QMenu* menu) {
    QStringList texts;
    for (const QAction* action : menu->actions()) {
        texts.append(action->text().section(QLatin1Char('\t'), 0, 0));
    }
    return texts;
}

} // namespace

// Qt's own texts come in Russian, as every text of the program does.
class QtTranslationsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void contextMenus_data();
    void contextMenus();
    void fileDialogButtons();

private:
    std::unique_ptr<QtTranslations> translations_;
};

void QtTranslationsTest::initTestCase() {
    translations_ = std::make_unique<QtTranslations>();
    // A failure here makes QtTest skip the test functions.
    QVERIFY(translations_->loaded());
}

void QtTranslationsTest::contextMenus_data() {
    QTest::addColumn<bool>("area");
    QTest::newRow("text area") << true;
    QTest::newRow("text field") << false;
}

void QtTranslationsTest::contextMenus() {
    QFETCH(bool, area);
    TextArea textArea;
    TextField textField;
    // Declared after both widgets, the menu is deleted before them; a widget that is its parent
    // would otherwise delete it first, and the pointer again.
    const std::unique_ptr<QMenu> menu(area ? textArea.createStandardContextMenu()
                                           : textField.createStandardContextMenu());
    const QStringList texts = entryTexts(menu.get());
    for (const char* expected :
         {"&Отменить действие", "&Вырезать", "&Копировать", "В&ставить", "Выделить всё"}) {
        QVERIFY2(texts.contains(QString::fromUtf8(expected)), qPrintable(texts.join(u'|')));
    }
}

void QtTranslationsTest::fileDialogButtons() {
    WindowFixture f(WindowFixture::Dialogs::Real);
    QStringList buttons;
    // Set up before the command, because `trigger` returns only after the modal dialog closes; the
    // timer fires inside that dialog's event loop.
    whenModal<QFileDialog>([&buttons](QFileDialog* dialog) {
        for (const QPushButton* button :
             dialog->findChild<QDialogButtonBox*>()->findChildren<QPushButton*>()) {
            buttons.append(button->text());
        }
        // Ends the dialog's loop, without which `trigger` would keep waiting.
        dialog->reject();
    });
    f.trigger(CommandId::OpenSet);
    // Makes the comparison independent of button order: "&" sorts before Cyrillic letters, so
    // "&Открыть" precedes "Отмена".
    buttons.sort();
    QCOMPARE(buttons, QStringList({QStringLiteral("&Открыть"), QStringLiteral("Отмена")}));
}

QTEST_MAIN(QtTranslationsTest)
#include "qttranslations_test.moc"
