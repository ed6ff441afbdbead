// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cassert>
#include <compare>
#include <cstddef>

namespace velmora {

// The id by which Velmora reaches one control of its window: a cell 0 to 255, a text area,
// the substitution field or the width slider. The numbers are those the window's ids have
// always had; the ids between the cells and the field name no control and cannot be made.
class ControlId {
public:
    static constexpr std::size_t CellCount = 256;

    static const ControlId InputArea;
    static const ControlId OutputArea;
    static const ControlId SubstitutionField;
    static const ControlId WidthSlider;

    // Cell `index`, 0 to 255.
    [[nodiscard]] static constexpr ControlId cell(std::size_t index) {
        assert(index < CellCount);
        return ControlId(static_cast<int>(index));
    }
    [[nodiscard]] static constexpr ControlId cell(int index) {
        assert(index >= 0);
        return cell(static_cast<std::size_t>(index));
    }

    [[nodiscard]] constexpr bool isCell() const { return value_ < static_cast<int>(CellCount); }
    // The index of the cell this id names; only for a cell.
    [[nodiscard]] constexpr std::size_t cellIndex() const {
        assert(isCell());
        return static_cast<std::size_t>(value_);
    }
    // The id's number, as the window's controls have always been numbered.
    [[nodiscard]] constexpr int value() const { return value_; }

    friend constexpr auto operator<=>(const ControlId&, const ControlId&) = default;

private:
    constexpr explicit ControlId(int value) : value_(value) {}

    int value_;
};

inline constexpr ControlId ControlId::InputArea{256};
inline constexpr ControlId ControlId::OutputArea{257};
inline constexpr ControlId ControlId::SubstitutionField{300};
inline constexpr ControlId ControlId::WidthSlider{301};

} // namespace velmora
