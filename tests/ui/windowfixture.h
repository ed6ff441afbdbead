// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/substitutiontable.h"
#include "core/text.h"
#include "support/scripteddialogs.h"
#include "ui/commandid.h"
#include "ui/eventloop.h"
#include "ui/mainwindow.h"
#include "ui/program.h"

#include <QAction>
#include <QApplication>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

Q_DECLARE_METATYPE(velmora::CommandId)

namespace velmora {

// The whole program as it starts, shown and started, with dialogs that answer from the test's
// lists or with the real ones.
struct WindowFixture {
    enum class Dialogs { Scripted, Real };

    // `tableFile` is the table file given to the program at start-up, if any.
    explicit WindowFixture(Dialogs dialogs = Dialogs::Scripted, const QString& tableFile = {})
        : program(dialogs == Dialogs::Real ? std::make_unique<Program>()
                                           : std::make_unique<Program>(scripted)),
          table(program->table()), window(program->window()), loop(program->loop()) {
        program->start(tableFile);
        if (!QTest::qWaitForWindowActive(&window)) {
            qWarning("the window did not become active");
        }
        loop.runPendingPasses();
    }

    template <typename Widget = QWidget> Widget* find(const QString& name) {
        return window.findChild<Widget*>(name);
    }
    void settle() { loop.runPendingPasses(); }
    // Chooses the menu entry of `command`, then runs the passes it causes.
    void trigger(CommandId command) {
        auto* action = window.findChild<QAction*>(actionName(command));
        QVERIFY(action != nullptr);
        action->trigger();
        settle();
    }

    ScriptedDialogs scripted;
    std::unique_ptr<Program> program;
    SubstitutionTable& table;
    MainWindow& window;
    EventLoop& loop;
};

// Runs `act` on the next modal dialog of type Dialog once it is shown, from the dialog's own
// event loop, so that a test can answer a real dialog that a command opens.
template <typename Dialog> void whenModal(std::function<void(Dialog*)> act, int tries = 200) {
    QTimer::singleShot(10, [act, tries] {
        if (auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget())) {
            act(dialog);
        } else if (tries > 0) {
            whenModal<Dialog>(act, tries - 1);
        }
    });
}

} // namespace velmora
