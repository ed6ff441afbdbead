#include "ui/cachedconversion.h"

#include "core/controlids.h"
#include "core/conversion.h"
#include "ui/mainwindow.h"
#include "widgets/textarea.h"

#include <utility>

namespace velmora {

void CachedConversion::convert(const SubstitutionTable& table, MainWindow& window) {
    TextArea* const input = window.textArea(ControlId::InputArea);
    TextArea* const output = window.textArea(ControlId::OutputArea);
    Source source{input->revision(), output->revision(), window.sliderPosition(), table};
    if (last_ == source) {
        return;
    }
    output->setContent(convertText(input->contentView(), table, source.width));
    source.output = output->revision();
    last_ = std::move(source);
}

} // namespace velmora
