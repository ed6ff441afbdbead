// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/memorycontrols.h"

namespace velmora {

// Field texts live in a map: a write replaces the entry, and reading an id without one gives an
// empty Text.
Text MemoryControls::controlText(ControlId id) const {
    const auto found = texts_.find(id);
    return found == texts_.end() ? Text{} : found->second;
}

void MemoryControls::setControlText(ControlId id, const Text& text) {
    texts_[id] = text;
}

} // namespace velmora
