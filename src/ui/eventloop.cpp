#include "ui/eventloop.h"

#include "charset/charsetcommands.h"
#include "core/controlids.h"
#include "core/conversion.h"
#include "core/presets.h"
#include "core/substitutiontable.h"
#include "core/textprimitives.h"
#include "reshape/droppedfileimport.h"
#include "reshape/splitinputlines.h"
#include "ui/commandid.h"
#include "ui/keyboardfilter.h"
#include "ui/mainwindow.h"

#include <QApplication>
#include <QEventLoop>

#include <utility>

namespace velmora {

EventLoop::EventLoop(MainWindow& window, SubstitutionTable& table, CharsetDialogs& charsetDialogs,
                     SplitDialogs& splitDialogs, QObject* parent)
    : QObject(parent), window_(window), table_(table), charsetDialogs_(charsetDialogs),
      splitDialogs_(splitDialogs), keyboard_(new KeyboardFilter(window, this)) {
    qApp->installEventFilter(keyboard_);
    connect(keyboard_, &KeyboardFilter::selectAllRequested, this,
            [this] { enqueue(LoopEvent::menu(static_cast<int>(CommandId::SelectAllCommand))); });
    connect(&window_, &MainWindow::controlEvent, this,
            [this](int id, bool textChanged) { enqueue(LoopEvent::control(id, textChanged)); });
    connect(&window_, &MainWindow::menuCommand, this,
            [this](int command) { enqueue(LoopEvent::menu(command)); });
    connect(&window_, &MainWindow::closeRequested, this, [this] { enqueue(LoopEvent::close()); });
    connect(&window_, &MainWindow::filesDropped, this,
            [this](const QStringList& paths) { enqueue(LoopEvent::drop(paths)); });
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
            runPass(LoopEvent::other());
        } else {
            runOldestQueued();
        }
    }
    return 0;
}

void EventLoop::runPendingPasses() {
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
    if (item.kind == EventKind::DropEvent) {
        importDroppedFile(item.paths, table_, window_);
    }
    const bool cellChanged = item.kind == EventKind::ControlEvent && item.textChanged &&
                             item.source >= 1 && item.source <= ControlId::LastCell;
    if (cellChanged) {
        table_.setSlot(static_cast<std::size_t>(item.source), window_.controlText(item.source));
        convert();
    }
    dispatch(item);
}

void EventLoop::dispatch(const LoopEvent& item) {
    switch (item.kind) {
    case EventKind::MenuEvent:
        runCommand(item.source);
        break;
    case EventKind::CloseEvent:
        quitRequested_ = true;
        break;
    case EventKind::ControlEvent:
        if (item.source == ControlId::WidthSlider) {
            window_.setTitleText(Text("Velmora 1.3, w:") + formatDecimal(window_.sliderPosition()));
            convert();
        } else if (item.source >= 0 && item.source <= ControlId::InputArea) {
            convert();
        }
        break;
    case EventKind::DropEvent:
    case EventKind::OtherMessage:
        break;
    }
}

void EventLoop::runCommand(int command) {
    switch (static_cast<CommandId>(command)) {
    case CommandId::SaveSet:
        saveSet(table_, charsetDialogs_);
        break;
    case CommandId::OpenSet:
        openSet(table_, window_, charsetDialogs_);
        break;
    case CommandId::ExitCommand:
        quitRequested_ = true;
        break;
    case CommandId::ApplySubstitution:
        applySubstitutionString(table_, window_, window_.controlText(ControlId::SubstitutionField));
        convert();
        break;
    case CommandId::SimpleSet:
        applyPreset(table_, window_, PresetMode::Simple);
        convert();
        break;
    case CommandId::RemoveControlCodes:
        applyPreset(table_, window_, PresetMode::StripControls);
        convert();
        break;
    case CommandId::RemoveControlCodesKeepBreaks:
        applyPreset(table_, window_, PresetMode::StripControlsKeepBreaks);
        convert();
        break;
    case CommandId::LayoutUpper:
        applyLayoutPairs(table_, window_, false);
        convert();
        break;
    case CommandId::LayoutLower:
        applyLayoutPairs(table_, window_, true);
        convert();
        break;
    case CommandId::SplitLines:
        splitInputLines(table_, window_, splitDialogs_);
        break;
    case CommandId::PasteCommand:
    case CommandId::CutCommand:
    case CommandId::CopyCommand:
    case CommandId::SelectAllCommand:
        applyEditCommand(command);
        break;
    }
}

void EventLoop::applyEditCommand(int command) {
    const int id = window_.focusedControl();
    if (id <= 0) {
        return; // nothing focused, or cell 0
    }
    static constexpr EditAction actions[] = {EditAction::Paste, EditAction::Cut, EditAction::Copy,
                                             EditAction::SelectAll};
    window_.applyEditAction(id, actions[command - static_cast<int>(CommandId::PasteCommand)]);
}

void EventLoop::convert() {
    convertText(table_, window_);
}

} // namespace velmora
