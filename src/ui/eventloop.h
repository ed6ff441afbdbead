// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/outcome.h"
#include "ui/cachedconversion.h"
#include "ui/loopevent.h"
#include "widgets/textcontrol.h"

#include <QObject>
#include <QString>

#include <deque>
#include <functional>

class QTimer;

namespace velmora {

class KeyboardFilter;
class MainWindow;
class ProgramDialogs;
class SubstitutionTable;

// The main program: it takes one item per pass, first the events the window queued, else
// the next message of the window system, and carries out what the item asks for. Events
// that a command causes wait for later passes.
class EventLoop : public QObject {
    Q_OBJECT

public:
    // How long the width slider rests before its position is converted.
    static constexpr int SliderSettleMs = 60;

    EventLoop(MainWindow& window, SubstitutionTable& table, ProgramDialogs& dialogs,
              QObject* parent = nullptr);
    ~EventLoop() override;

    // Fills the table and the cells with the Simple preset; converts nothing.
    void start();
    // Merges the table file `name` as "Открыть набор..." merges the file it asks for, in a pass
    // of its own: a file that cannot be merged, or memory that runs out, leaves the table and
    // the cells as they were, and says so.
    void openSetFile(const QString& name);
    // Runs passes until the user quits; the process's exit status.
    int exec();
    // Runs the passes for everything pending without waiting: the window system's messages,
    // then every queued event. For tests and tools that drive the window.
    // A conversion waiting for the width slider to rest runs as if it had.
    void runPendingPasses();
    // The same, but a conversion waiting for the slider waits its time as in exec(): for tools
    // that drive the window as a user does.
    void runPendingPassesInTime();

    [[nodiscard]] bool quitRequested() const { return quitRequested_; }

private:
    void enqueue(LoopEvent event);
    void runOldestQueued();
    void runPass(const LoopEvent& item);
    void runGuarded(bool mayChangeTable, const std::function<void()>& step);
    void carryOut(const LoopEvent& item);
    void restoreTable(SubstitutionTable& before);
    void showFailure(const Failure& failure);
    void tellFailure(const Result& result);
    void dispatch(const LoopEvent& item);
    void runCommand(CommandId command);
    void applyEditAction(EditAction action);
    void guess();
    void splitLines();
    void convert();
    void dispatchWindowMessages(bool wait);

    MainWindow& window_;
    SubstitutionTable& table_;
    ProgramDialogs& dialogs_;
    KeyboardFilter* keyboard_;
    // Runs from the width slider's latest move until it has rested long enough to convert.
    QTimer* sliderSettling_;
    bool sliderSettled_ = false;
    std::deque<LoopEvent> queue_;
    CachedConversion conversion_;
    bool quitRequested_ = false;
    // A text area refused a user's insertion past its bound since the last pass: the pass tells
    // the user.
    bool insertionRefused_ = false;
};

} // namespace velmora
