#pragma once

#include <QStringList>

namespace velmora {

enum class EventKind { ControlEvent, MenuEvent, CloseEvent, DropEvent, OtherMessage };

// One item the event loop takes in a pass.
struct LoopEvent {
    EventKind kind = EventKind::OtherMessage;
    // The control id of a ControlEvent, the command id of a MenuEvent.
    int source = 0;
    // Set only when the user changed the text of a text field.
    bool textChanged = false;
    // The dropped paths of a DropEvent, in the order of the drop.
    QStringList paths;

    static LoopEvent control(int id, bool textChanged) {
        return {EventKind::ControlEvent, id, textChanged, {}};
    }
    static LoopEvent menu(int command) { return {EventKind::MenuEvent, command, false, {}}; }
    static LoopEvent close() { return {EventKind::CloseEvent, 0, false, {}}; }
    static LoopEvent drop(const QStringList& paths) {
        return {EventKind::DropEvent, 0, false, paths};
    }
    static LoopEvent other() { return {EventKind::OtherMessage, 0, false, {}}; }

    friend bool operator==(const LoopEvent&, const LoopEvent&) = default;
};

} // namespace velmora
