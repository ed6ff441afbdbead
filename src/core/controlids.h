// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace velmora {

// The ids by which Velmora reaches the controls of its window. Cells are 0 to 255.
namespace ControlId {
inline constexpr int FirstCell = 0;
inline constexpr int LastCell = 255;
inline constexpr int InputArea = 256;
inline constexpr int OutputArea = 257;
inline constexpr int SubstitutionField = 300;
inline constexpr int WidthSlider = 301;

[[nodiscard]] constexpr bool isCell(int id) {
    return id >= FirstCell && id <= LastCell;
}
} // namespace ControlId

} // namespace velmora
