// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/controlids.h"
#include "core/text.h"

namespace velmora {

// The few operations by which the table, the conversion and the commands reach the
// window's controls. The window supplies them; tools without a window use MemoryControls.
class Controls {
public:
    virtual ~Controls() = default;

    // The whole text of the text field `id`: a cell, a text area or the substitution field.
    [[nodiscard]] virtual Text controlText(ControlId id) const = 0;
    // Replaces the whole text of field `id`; never counts as the user's edit.
    virtual void setControlText(ControlId id, const Text& text) = 0;
    // The width slider's position, 0 to 80.
    [[nodiscard]] virtual int sliderPosition() const = 0;
};

} // namespace velmora
