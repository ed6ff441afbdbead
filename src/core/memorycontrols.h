// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/controlids.h"
#include "core/controls.h"
#include "core/text.h"

#include <map>

namespace velmora {

// Controls held in memory: the fields by id and the slider position.
class MemoryControls : public Controls {
public:
    [[nodiscard]] Text controlText(ControlId id) const override;
    void setControlText(ControlId id, const Text& text) override;
    [[nodiscard]] int sliderPosition() const override { return sliderPosition_; }
    void setSliderPosition(int position) { sliderPosition_ = position; }

private:
    std::map<ControlId, Text> texts_;
    int sliderPosition_ = 0;
};

} // namespace velmora
