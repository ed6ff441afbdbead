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

    friend bool operator==(const LoopEvent&, const LoopEvent&) = default;
};

} // namespace velmora
