// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/cachedconversion.h"

#include "core/controlids.h"
#include "core/conversion.h"
#include "ui/mainwindow.h"
#include "widgets/textarea.h"

#include <utility>

namespace velmora {

CachedConversion::Source CachedConversion::sourceOf(const SubstitutionTable& table,
                                                    const MainWindow& window) {
    return {window.textArea(ControlId::InputArea)->revision(),
            window.textArea(ControlId::OutputArea)->revision(), window.sliderPosition(), table};
}

void CachedConversion::convert(const SubstitutionTable& table, MainWindow& window) {
    Source source = sourceOf(table, window);
    if (last_ == source) {
        return;
    }
    TextArea* const output = window.textArea(ControlId::OutputArea);
    shownConversionInto(spare_, window.textArea(ControlId::InputArea)->contentView(), table,
                        source.width);
    output->exchangeContent(spare_);
    source.output = output->revision();
    last_ = std::move(source);
}

std::uint64_t CachedConversion::outputRevision(const MainWindow& window) const {
    return window.textArea(ControlId::OutputArea)->revision();
}

void CachedConversion::noteConversion(std::uint64_t before, const SubstitutionTable& table,
                                      const MainWindow& window) {
    if (outputRevision(window) != before) {
        last_ = sourceOf(table, window);
        // A buffer of the output's size whose pages are in use already: the next conversion,
        // the user's first keystroke in a new text, is built in it without new pages.
        spare_.assignKeepingRoom(window.textArea(ControlId::OutputArea)->contentView());
    }
}

} // namespace velmora
