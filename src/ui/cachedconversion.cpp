// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/cachedconversion.h"

#include "core/controlids.h"
#include "core/conversion.h"
#include "core/textprimitives.h"
#include "core/texttoolarge.h"
#include "ui/mainwindow.h"
#include "widgets/textarea.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

namespace velmora {

namespace {

// The length of the conversion of `bytes` at width 0: the sum of their slots' lengths.
std::size_t convertedLength(std::string_view bytes, const SubstitutionTable& table) {
    std::array<std::size_t, SubstitutionTable::SlotCount> lengths{};
    for (std::size_t code = 1; code < lengths.size(); ++code) {
        lengths[code] = table.slot(code).size();
    }
    if (std::all_of(lengths.begin() + 1, lengths.end(),
                    [](std::size_t length) { return length == 1; })) {
        return bytes.size();
    }
    std::size_t length = 0;
    for (const char ch : bytes) {
        length += lengths[static_cast<unsigned char>(ch)];
    }
    return length;
}

// The conversion of `bytes` at width 0.
std::string convertedBytes(std::string_view bytes, const SubstitutionTable& table) {
    return shownConversion(Text::fromTrustedBytes(std::string(bytes)), table, 0).bytes();
}

} // namespace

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
    const TextArea* const input = window.textArea(ControlId::InputArea);
    const bool sameConversion = last_ && last_->output == source.output &&
                                last_->width == source.width && last_->table == table;
    const std::optional<UnchangedEnds> inputEnds =
        sameConversion ? input->unchangedSince(last_->input) : std::nullopt;
    if (inputEnds) {
        const UnchangedEnds outputEnds = convertChange(input->contentView(), *inputEnds,
                                                       output->contentView(), table, source.width);
        output->exchangeContent(spare_, outputEnds);
    } else {
        shownConversionInto(spare_, input->contentView(), table, source.width);
        output->exchangeContent(spare_);
    }
    source.output = output->revision();
    last_ = std::move(source);
}

UnchangedEnds CachedConversion::convertChange(const Text& input, UnchangedEnds inputEnds,
                                              const Text& output, const SubstitutionTable& table,
                                              int width) {
    const std::string_view in = input.view();
    const std::string_view out = output.view();
    // The output of the shared beginning is the same, and at width 0 so is that of the end.
    const std::size_t joinedPrefix = convertedLength(in.substr(0, inputEnds.prefix), table);
    if (width == 0) {
        const std::size_t joinedSuffix =
            convertedLength(in.substr(in.size() - inputEnds.suffix), table);
        const std::string stretch = convertedBytes(
            in.substr(inputEnds.prefix, in.size() - inputEnds.suffix - inputEnds.prefix), table);
        const std::size_t size = joinedPrefix + stretch.size() + joinedSuffix;
        requireSizeWithin(size, MaxShownTextSize);
        spare_.refill(size, [&](char* to) {
            std::memcpy(to, out.data(), joinedPrefix);
            std::memcpy(to + joinedPrefix, stretch.data(), stretch.size());
            std::memcpy(to + joinedPrefix + stretch.size(), out.data() + out.size() - joinedSuffix,
                        joinedSuffix);
        });
        return {joinedPrefix, joinedSuffix};
    }
    // The pieces before the one the change begins in stay; that piece is cut again from its
    // kept beginning, and every piece after it, which the change may have moved.
    const auto pieceLength = static_cast<std::size_t>(width);
    const std::size_t keptPieces = joinedPrefix / pieceLength;
    const std::size_t kept = keptPieces * (pieceLength + 2);
    std::string rest(out.substr(kept, joinedPrefix - keptPieces * pieceLength));
    rest += convertedBytes(in.substr(inputEnds.prefix), table);
    const std::size_t size = kept + chunkedSize(rest.size(), width);
    requireSizeWithin(size, MaxShownTextSize);
    const Text cut = chunkLines(Text::fromTrustedBytes(std::move(rest)), width);
    spare_.refill(size, [&](char* to) {
        std::memcpy(to, out.data(), kept);
        std::memcpy(to + kept, cut.view().data(), cut.size());
    });
    return {kept, 0};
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
