// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/text.h"

#include <array>
#include <cstddef>

namespace velmora {

// The replacement text of each of the 256 byte codes. Slot k replaces byte k in a
// conversion; slot 0 is only kept, saved and opened, since no Text holds byte 0.
class SubstitutionTable {
public:
    static constexpr std::size_t SlotCount = 256;

    [[nodiscard]] const Text& slot(std::size_t index) const { return slots_.at(index); }
    void setSlot(std::size_t index, Text text) { slots_.at(index) = std::move(text); }

    friend bool operator==(const SubstitutionTable&, const SubstitutionTable&) = default;

private:
    std::array<Text, SlotCount> slots_{};
};

} // namespace velmora
