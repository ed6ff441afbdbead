// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/eventloop.h"

#include "charset/charsetcommands.h"
#include "core/controlids.h"
#include "core/presets.h"
#include "core/substitutiontable.h"
#include "core/textprimitives.h"
#include "core/texttoolarge.h"
#include "reshape/droppedfileimport.h"
#include "reshape/splitinputlines.h"
#include "ui/commandid.h"
#include "ui/guesscommand.h"
#include "ui/keyboardfilter.h"
#include "ui/mainwindow.h"
#include "ui/programdialogs.h"
#include "ui/windowtexts.h"

#include <QApplication>
#include <QClipboard>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <new>
#include <optional>
#include <utility>

namespace velmora {

namespace {

// A command that changes the table and its cells, after which the output is converted again.
using TableChange = void (*)(SubstitutionTable&, Controls&);

struct TableCommand {
    CommandId command;
    TableChange change;
};

constexpr TableCommand tableCommands[] = {
    {CommandId::ApplySubstitution,
     [](SubstitutionTable& table, Controls& controls) {
         applySubstitutionString(table, controls,
                                 controls.controlText(ControlId::SubstitutionField));
     }},
    {CommandId::SimpleSet,
     [](SubstitutionTable& table, Controls& controls) {
         applyPreset(table, controls, PresetMode::Simple);
     }},
    {CommandId::RemoveControlCodes,
     [](SubstitutionTable& table, Controls& controls) {
         applyPreset(table, controls, PresetMode::StripControls);
     }},
    {CommandId::RemoveControlCodesKeepBreaks,
     [](SubstitutionTable& table, Controls& controls) {
         applyPreset(table, controls, PresetMode::StripControlsKeepBreaks);
     }},
    {CommandId::LayoutUpper,
     [](SubstitutionTable& table, Controls& controls) {
         applyLayoutPairs(table, controls, LetterCase::Capital);
     }},
    {CommandId::LayoutLower,
     [](SubstitutionTable& table, Controls& controls) {
         applyLayoutPairs(table, controls, LetterCase::Small);
     }},
};

TableChange tableChangeOf(CommandId command) {
    const auto* found =
        std::find_if(std::begin(tableCommands), std::end(tableCommands),
                     [command](const TableCommand& row) { return row.command == command; });
    return found == std::end(tableCommands) ? nullptr : found->change;
}

// The edit action of each of the four edit commands.
std::optional<EditAction> editActionOf(CommandId command) {
    switch (command) {
    case CommandId::PasteCommand:
        return EditAction::Paste;
    case CommandId::CutCommand:
        return EditAction::Cut;
    case CommandId::CopyCommand:
        return EditAction::Copy;
    case CommandId::SelectAllCommand:
        return EditAction::SelectAll;
    default:
        return std::nullopt;
    }
}

} // namespace

EventLoop::EventLoop(MainWindow& window, SubstitutionTable& table, ProgramDialogs& dialogs,
                     QObject* parent)
    : QObject(parent), window_(window), table_(table), dialogs_(dialogs),
      keyboard_(new KeyboardFilter(window, this)), sliderSettling_(new QTimer(this)) {
    sliderSettling_->setSingleShot(true);
    sliderSettling_->setInterval(SliderSettleMs);
    connect(sliderSettling_, &QTimer::timeout, this, [this] { sliderSettled_ = true; });
    qApp->installEventFilter(keyboard_);
    connect(keyboard_, &KeyboardFilter::selectAllRequested, this,
            [this] { enqueue(LoopEvent::menu(CommandId::SelectAllCommand)); });
    connect(&window_, &MainWindow::controlEvent, this, [this](ControlId id, bool textChanged) {
        enqueue(LoopEvent::control(id, textChanged));
    });
    connect(&window_, &MainWindow::menuCommand, this,
            [this](CommandId command) { enqueue(LoopEvent::menu(command)); });
    connect(&window_, &MainWindow::closeRequested, this, [this] { enqueue(LoopEvent::close()); });
    connect(&window_, &MainWindow::filesDropped, this,
            [this](const QStringList& paths) { enqueue(LoopEvent::drop(paths)); });
    connect(&window_, &MainWindow::insertionRefused, this, [this] { insertionRefused_ = true; });
}

EventLoop::~EventLoop() {
    qApp->removeEventFilter(keyboard_);
}

void EventLoop::start() {
    applyPreset(table_, window_, PresetMode::Simple);
    quitRequested_ = false;
}

int EventLoop::exec() {
    while (!quitRequested_) {
        if (queue_.empty()) {
            dispatchWindowMessages(true);
            // Window messages that queued no event still take a pass: the pass samples the
            // Escape key, so Escape quits even where no control reports the press.
            runPass(LoopEvent::other());
        } else {
            runOldestQueued();
        }
    }
    return 0;
}

void EventLoop::runPendingPasses() {
    runPendingPassesInTime();
    if (sliderSettling_->isActive()) {
        sliderSettling_->stop();
        sliderSettled_ = true;
        runPass(LoopEvent::other());
    }
}

void EventLoop::runPendingPassesInTime() {
    dispatchWindowMessages(false);
    runPass(LoopEvent::other());
    while (!queue_.empty() && !quitRequested_) {
        runOldestQueued();
    }
}

void EventLoop::runOldestQueued() {
    const LoopEvent item = std::move(queue_.front());
    queue_.pop_front();
    runPass(item);
}

void EventLoop::dispatchWindowMessages(bool wait) {
    QEventLoop::ProcessEventsFlags flags = QEventLoop::AllEvents;
    if (wait) {
        flags |= QEventLoop::WaitForMoreEvents;
    }
    QCoreApplication::processEvents(flags);
    // Objects released with deleteLater go now: this loop is the program's only loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void EventLoop::enqueue(LoopEvent event) {
    if (!queue_.empty() && queue_.back() == event) {
        return;
    }
    queue_.push_back(std::move(event));
}

void EventLoop::runPass(const LoopEvent& item) {
    if (keyboard_->sampleEscape()) {
        quitRequested_ = true;
    }
    // Only a command or a user's change of a text can change the table, so only they keep a
    // copy of it: the other passes, for every batch of window messages, copy nothing.
    const bool mayChangeTable = item.kind == EventKind::MenuEvent ||
                                (item.kind == EventKind::ControlEvent && item.textChanged);
    runGuarded(mayChangeTable, [this, &item] { carryOut(item); });
}

void EventLoop::openSetFile(const QString& name) {
    runGuarded(true, [this, &name] { tellFailure(velmora::openSetFile(table_, window_, name)); });
}

void EventLoop::runGuarded(bool mayChangeTable, const std::function<void()>& step) {
    // A step whose texts cannot be held, or would pass a text area's bound, fails as a whole:
    // the table and the cells go back to how the step found them, and the text areas were never
    // changed, since every text is built before it is shown.
    std::optional<SubstitutionTable> before;
    std::optional<FailureKind> failed;
    try {
        if (mayChangeTable) {
            before = table_;
        }
        step();
    } catch (const TextTooLarge&) {
        failed = FailureKind::TextTooLarge;
    } catch (const std::bad_alloc&) {
        failed = FailureKind::OutOfMemory;
    }
    if (failed && before) {
        restoreTable(*before);
    }
    if (failed) {
        showFailure(Failure(*failed));
    }
    // A refusal is told once a pass, and not again when the step already told the bound.
    if (std::exchange(insertionRefused_, false) && failed != FailureKind::TextTooLarge) {
        showFailure(Failure(FailureKind::TextTooLarge));
    }
}

void EventLoop::showFailure(const Failure& failure) {
    const FailureMessage message = failureMessage(failure);
    if (message.typed.empty()) {
        dialogs_.showMessage(message.title, message.text);
    } else {
        dialogs_.showTypedMessage(message.title, message.text, message.typed);
    }
}

void EventLoop::tellFailure(const Result& result) {
    if (!result) {
        showFailure(result.failure());
    }
}

void EventLoop::restoreTable(SubstitutionTable& before) {
    // Every cell is compared, not only those whose slot changed: a cell may have kept a text
    // its slot no longer holds when the step was undoing its own changes as memory ran out.
    for (std::size_t index = 0; index < SubstitutionTable::SlotCount; ++index) {
        const ControlId cell = ControlId::cell(index);
        if (window_.controlText(cell) != before.slot(index)) {
            window_.setControlText(cell, before.slot(index));
        }
    }
    table_ = std::move(before);
}

void EventLoop::carryOut(const LoopEvent& item) {
    if (std::exchange(sliderSettled_, false)) {
        convert();
    }
    if (item.kind == EventKind::DropEvent) {
        const std::uint64_t output = conversion_.outputRevision(window_);
        // A drop that reads no file changes nothing and says nothing: the text simply stays.
        static_cast<void>(importDroppedFile(item.paths, table_, window_));
        conversion_.noteConversion(output, table_, window_);
    }
    const bool cellChanged = item.kind == EventKind::ControlEvent && item.textChanged &&
                             item.source.isCell() && item.source != ControlId::cell(0);
    // A changed cell converts twice in its pass: once because its slot changed, and once in
    // dispatch as an event of a cell, like every cell event. The second run finds the same
    // input, table and width, and an equal output leaves the output area untouched.
    if (cellChanged) {
        table_.setSlot(item.source.cellIndex(), window_.controlText(item.source));
        convert();
    }
    dispatch(item);
}

void EventLoop::dispatch(const LoopEvent& item) {
    switch (item.kind) {
    case EventKind::MenuEvent:
        runCommand(item.command);
        break;
    case EventKind::CloseEvent:
        quitRequested_ = true;
        break;
    case EventKind::ControlEvent:
        if (item.source == ControlId::WidthSlider) {
            window_.setTitleText(Text(WindowTitle) + Text(", w:") +
                                 formatDecimal(window_.sliderPosition()));
            // A drag moves the slider many times a second: the title shows every position, and
            // the output is converted once the slider rests, for the position it rests at.
            sliderSettling_->start();
        } else if (item.source.isCell() || item.source == ControlId::InputArea) {
            convert();
        }
        break;
    case EventKind::DropEvent:
    case EventKind::OtherMessage:
        break;
    }
}

void EventLoop::runCommand(CommandId command) {
    if (const TableChange change = tableChangeOf(command)) {
        change(table_, window_);
        convert();
        return;
    }
    if (const std::optional<EditAction> action = editActionOf(command)) {
        applyEditAction(*action);
        return;
    }
    switch (command) {
    case CommandId::SaveSet:
        tellFailure(saveSet(table_, dialogs_));
        break;
    case CommandId::OpenSet:
        tellFailure(openSet(table_, window_, dialogs_));
        break;
    case CommandId::ExitCommand:
        quitRequested_ = true;
        break;
    case CommandId::SplitLines:
        splitLines();
        break;
    case CommandId::GuessTable:
        guess();
        break;
    default:
        break;
    }
}

void EventLoop::applyEditAction(EditAction action) {
    const std::optional<ControlId> id = window_.focusedControl();
    if (!id || *id == ControlId::cell(0)) {
        return;
    }
    window_.applyEditAction(*id, action);
}

void EventLoop::guess() {
    const Outcome<bool> changed =
        guessTable(table_, window_, dialogs_, QApplication::clipboard()->text());
    if (!changed) {
        showFailure(changed.failure());
    } else if (changed.value()) {
        convert();
    }
}

void EventLoop::splitLines() {
    const std::uint64_t output = conversion_.outputRevision(window_);
    tellFailure(splitInputLines(table_, window_, dialogs_));
    conversion_.noteConversion(output, table_, window_);
}

void EventLoop::convert() {
    conversion_.convert(table_, window_);
}

} // namespace velmora
