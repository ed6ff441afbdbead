// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/controlids.h"
#include "ui/commandid.h"

#include <QStringList>

namespace velmora {

enum class EventKind { ControlEvent, MenuEvent, CloseEvent, DropEvent, OtherMessage };

// One item the event loop takes in a pass.
struct LoopEvent {
    EventKind kind = EventKind::OtherMessage;
    // The control id of a ControlEvent; cell 0 for the other kinds.
    ControlId source = ControlId::cell(0);
    // The command of a MenuEvent.
    CommandId command = CommandId::SaveSet;
    // Set only when the user changed the text of a text field.
    bool textChanged = false;
    // The dropped paths of a DropEvent, in the order of the drop.
    QStringList paths;

    static LoopEvent control(ControlId id, bool textChanged) {
        return {EventKind::ControlEvent, id, CommandId::SaveSet, textChanged, {}};
    }
    static LoopEvent menu(CommandId command) {
        return {EventKind::MenuEvent, ControlId::cell(0), command, false, {}};
    }
    static LoopEvent close() {
        return {EventKind::CloseEvent, ControlId::cell(0), CommandId::SaveSet, false, {}};
    }
    static LoopEvent drop(const QStringList& paths) {
        return {EventKind::DropEvent, ControlId::cell(0), CommandId::SaveSet, false, paths};
    }
    static LoopEvent other() {
        return {EventKind::OtherMessage, ControlId::cell(0), CommandId::SaveSet, false, {}};
    }

    friend bool operator==(const LoopEvent&, const LoopEvent&) = default;
};

} // namespace velmora
