// SPDX-License-Identifier: GPL-3.0-or-later
#include "charset/charsetfile.h"
#include "core/memorycontrols.h"
#include "core/substitutiontable.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

using velmora::ControlId;
using velmora::SubstitutionTable;

// Every slot must stay a valid Text, and every cell must show its slot.
bool tableAndCellsAgree(const SubstitutionTable& table, const velmora::Controls& cells) {
    for (std::size_t index = 0; index < SubstitutionTable::SlotCount; ++index) {
        const velmora::Text& slot = table.slot(index);
        if (slot.view().find('\0') != std::string_view::npos) {
            return false;
        }
        if (cells.controlText(ControlId::cell(index)) != slot) {
            return false;
        }
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // An empty table agrees with empty cells, so any write that misses its cell shows.
    SubstitutionTable table;
    velmora::MemoryControls cells;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    velmora::applyCharsetBytes(bytes, table, cells);
    if (!tableAndCellsAgree(table, cells)) {
        std::abort();
    }
    return 0;
}
