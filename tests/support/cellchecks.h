// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/controls.h"
#include "core/substitutiontable.h"

namespace velmora {

// The first cell whose text is not its slot's, -1 when all 256 show their slots.
inline int firstCellNotMirroringSlot(const SubstitutionTable& table, const Controls& cells) {
    for (std::size_t index = 0; index < ControlId::CellCount; ++index) {
        if (cells.controlText(ControlId::cell(index)) != table.slot(index)) {
            return static_cast<int>(index);
        }
    }
    return -1;
}

} // namespace velmora
