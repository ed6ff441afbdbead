#pragma once

#include "charsetcommands.h"
#include "eventloop.h"
#include "mainwindow.h"
#include "splitinputlines.h"
#include "substitutiontable.h"
#include "text.h"

#include <QString>
#include <QStringList>
#include <QTest>

#include <utility>
#include <vector>

namespace velmora {

// Dialogs that answer from a list given by the test and record every message.
class ScriptedDialogs : public CharsetDialogs, public SplitDialogs {
public:
    QString askSaveFileName() override { return takeFileName(); }
    QString askOpenFileName() override { return takeFileName(); }
    Text askLineLength() override {
        const Text answer = lineLengths.empty() ? Text{} : lineLengths.front();
        if (!lineLengths.empty()) {
            lineLengths.erase(lineLengths.begin());
        }
        return answer;
    }
    void showMessage(const QString& title, const QString& text) override {
        messages.emplace_back(title, text);
    }

    QStringList fileNames;
    std::vector<Text> lineLengths;
    std::vector<std::pair<QString, QString>> messages;

private:
    QString takeFileName() { return fileNames.isEmpty() ? QString() : fileNames.takeFirst(); }
};

// The whole program as main() builds it, shown and started, with dialogs of the test's own
// (or the real ones when a test passes them).
struct WindowFixture {
    explicit WindowFixture(CharsetDialogs* charsetDialogs = nullptr,
                           SplitDialogs* splitDialogs = nullptr)
        : loop(window, table, charsetDialogs ? *charsetDialogs : scripted,
               splitDialogs ? *splitDialogs : scripted) {
        window.show();
        window.centreOnPrimaryScreen();
        window.activateWindow();
        window.setFocus();
        loop.start();
        QTest::qWaitForWindowActive(&window);
        loop.runPendingPasses();
    }

    template <typename Widget = QWidget> Widget* find(const QString& name) {
        return window.findChild<Widget*>(name);
    }
    void settle() { loop.runPendingPasses(); }

    SubstitutionTable table;
    MainWindow window;
    ScriptedDialogs scripted;
    EventLoop loop;
};

} // namespace velmora
