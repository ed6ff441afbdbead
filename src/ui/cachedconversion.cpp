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
    std::optional<UnchangedEnds> inputEnds =
        sameConversion ? input->unchangedSince(last_->input) : std::nullopt;
    // A change of most of the input is converted as a whole, without the copies around it.
    const std::size_t inputSize = input->contentView().size();
    if (inputEnds && 2 * (inputEnds->prefix + inputEnds->suffix) < inputSize) {
        inputEnds.reset();
    }
    const std::uint64_t outputBefore = output->revision();
    const std::optional<UnchangedEnds> spareEnds =
        spareRevision_ ? output->unchangedSince(*spareRevision_) : std::nullopt;
    // spare_ is rewritten now: should a step below fail, it is no revision's Text.
    spareRevision_.reset();
    if (inputEnds) {
        const OutputChange change = convertChange(input->contentView(), *inputEnds,
                                                  output->contentView(), table, source.width);
        writeSpare(output->contentView(), change, spareEnds);
        output->exchangeContent(spare_, change.kept);
    } else {
        shownConversionInto(spare_, input->contentView(), table, source.width);
        output->exchangeContent(spare_);
    }
    // Either the output took spare_ and handed back its Text, or it held spare_'s Text already.
    spareRevision_ = outputBefore;
    source.output = output->revision();
    last_ = std::move(source);
}

CachedConversion::OutputChange
CachedConversion::convertChange(const Text& input, UnchangedEnds inputEnds, const Text& output,
                                const SubstitutionTable& table, int width) {
    const std::string_view in = input.view();
    const std::string_view out = output.view();
    // The output of the shared beginning is the same, and at width 0 so is that of the end.
    const std::size_t joinedPrefix = convertedLength(in.substr(0, inputEnds.prefix), table);
    if (width == 0) {
        const std::size_t joinedSuffix =
            convertedLength(in.substr(in.size() - inputEnds.suffix), table);
        return {{joinedPrefix, joinedSuffix},
                convertedBytes(
                    in.substr(inputEnds.prefix, in.size() - inputEnds.suffix - inputEnds.prefix),
                    table)};
    }
    const auto pieceLength = static_cast<std::size_t>(width);
    const std::size_t keptPieces = joinedPrefix / pieceLength;
    const std::size_t kept = keptPieces * (pieceLength + 2);
    // The piece the change begins in is cut again from its kept beginning.
    std::string cutAgain(out.substr(kept, joinedPrefix - keptPieces * pieceLength));
    // A change of a whole number of pieces in length leaves the pieces after it where they were:
    // those from the first piece edge in the shared end on are kept too.
    const std::size_t joinedSuffix =
        convertedLength(in.substr(in.size() - inputEnds.suffix), table);
    const std::size_t oldJoined =
        out.size() / (pieceLength + 2) * pieceLength +
        (out.size() % (pieceLength + 2) == 0 ? 0 : out.size() % (pieceLength + 2) - 2);
    const std::size_t suffixStart = oldJoined - joinedSuffix;
    const std::size_t edge = (suffixStart + pieceLength - 1) / pieceLength * pieceLength;
    const std::string stretch = convertedBytes(
        in.substr(inputEnds.prefix, in.size() - inputEnds.suffix - inputEnds.prefix), table);
    if (stretch.size() % pieceLength == (suffixStart - joinedPrefix) % pieceLength &&
        edge <= oldJoined) {
        cutAgain += stretch;
        // The shared end's bytes before the edge, all in the piece that ends there.
        if (edge > suffixStart) {
            cutAgain += out.substr((edge / pieceLength - 1) * (pieceLength + 2) + suffixStart -
                                       (edge - pieceLength),
                                   edge - suffixStart);
        }
        return {{kept, out.size() - edge / pieceLength * (pieceLength + 2)},
                chunkLines(Text::fromTrustedBytes(std::move(cutAgain)), width).bytes()};
    }
    // Otherwise every piece after it moves, and is cut again.
    cutAgain += stretch;
    cutAgain += convertedBytes(in.substr(in.size() - inputEnds.suffix), table);
    requireSizeWithin(kept + chunkedSize(cutAgain.size(), width), MaxShownTextSize);
    return {{kept, 0}, chunkLines(Text::fromTrustedBytes(std::move(cutAgain)), width).bytes()};
}

void CachedConversion::writeSpare(const Text& output, const OutputChange& change,
                                  std::optional<UnchangedEnds> spareEnds) {
    const std::string_view out = output.view();
    const UnchangedEnds kept = change.kept;
    const std::size_t size = kept.prefix + change.between.size() + kept.suffix;
    requireSizeWithin(size, MaxShownTextSize);
    if (spareEnds) {
        // The ends spare_, the output and the new output all share.
        const UnchangedEnds shared{std::min(spareEnds->prefix, kept.prefix),
                                   std::min(spareEnds->suffix, kept.suffix)};
        std::string between(out.substr(shared.prefix, kept.prefix - shared.prefix));
        between += change.between;
        between += out.substr(out.size() - kept.suffix, kept.suffix - shared.suffix);
        spare_.replace(shared.prefix, spare_.size() - shared.prefix - shared.suffix,
                       Text::fromTrustedBytes(std::move(between)));
        return;
    }
    spare_.refill(size, [&](char* to) {
        std::memcpy(to, out.data(), kept.prefix);
        std::memcpy(to + kept.prefix, change.between.data(), change.between.size());
        std::memcpy(to + kept.prefix + change.between.size(), out.data() + out.size() - kept.suffix,
                    kept.suffix);
    });
}

std::uint64_t CachedConversion::outputRevision(const MainWindow& window) const {
    return window.textArea(ControlId::OutputArea)->revision();
}

void CachedConversion::noteConversion(std::uint64_t before, const SubstitutionTable& table,
                                      const MainWindow& window) {
    if (outputRevision(window) != before) {
        last_ = sourceOf(table, window);
        spareRevision_ = last_->output;
        // A buffer of the output's size whose pages are in use already: the next conversion,
        // the user's first keystroke in a new text, is built in it without new pages.
        spare_.assignKeepingRoom(window.textArea(ControlId::OutputArea)->contentView());
    }
}

} // namespace velmora
