// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/controls.h"
#include "core/substitutiontable.h"

namespace velmora {

// The first cell whose text is not its slot's, -1 when all 256 show their slots.
inline int firstCellNotMirroringSlot(const SubstitutionTable& table, const Controls& cells) {
    for (int id = 0; id < 256; ++id) {
        if (cells.controlText(id) != table.slot(static_cast<std::size_t>(id))) {
            return id;
        }
    }
    return -1;
}

} // namespace velmora
