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

// The length of the text that chunkLines cut into `cutSize` bytes of pieces of `pieceLength`.
std::size_t uncutLength(std::size_t cutSize, std::size_t pieceLength) {
    const std::size_t line = pieceLength + 2;
    const std::size_t lastLine = cutSize % line;
    return cutSize / line * pieceLength + (lastLine == 0 ? 0 : lastLine - 2);
}

// A new output as the ends it keeps of the last one and the bytes between them.
struct OutputChange {
    UnchangedEnds kept;
    std::string between;
};

// The conversion at width 0 of `input`, which shares `inputEnds` with the input that `output`
// was converted from: the output of the shared ends is the same.
OutputChange joinedChange(std::string_view input, UnchangedEnds inputEnds,
                          const SubstitutionTable& table) {
    return {{convertedLength(input.substr(0, inputEnds.prefix), table),
             convertedLength(input.substr(input.size() - inputEnds.suffix), table)},
            convertedBytes(
                input.substr(inputEnds.prefix, input.size() - inputEnds.suffix - inputEnds.prefix),
                table)};
}

// The same at `width`, from the change at width 0 of the joined text that `output` cuts.
OutputChange cutChange(std::string_view input, UnchangedEnds inputEnds, std::string_view output,
                       const SubstitutionTable& table, int width, OutputChange joined) {
    const auto pieceLength = static_cast<std::size_t>(width);
    const std::size_t keptPieces = joined.kept.prefix / pieceLength;
    const std::size_t kept = keptPieces * (pieceLength + 2);
    // The piece the change begins in is cut again from its kept beginning.
    std::string cutAgain(output.substr(kept, joined.kept.prefix - keptPieces * pieceLength));
    cutAgain += joined.between;
    // A change of a whole number of pieces in length leaves the pieces after it where they were:
    // those from the first piece edge in the shared end on are kept too.
    const std::size_t oldJoined = uncutLength(output.size(), pieceLength);
    const std::size_t suffixStart = oldJoined - joined.kept.suffix;
    const std::size_t edge = (suffixStart + pieceLength - 1) / pieceLength * pieceLength;
    const std::size_t oldStretch = suffixStart - joined.kept.prefix;
    if (joined.between.size() % pieceLength == oldStretch % pieceLength && edge <= oldJoined) {
        // The shared end's bytes before the edge, all in the piece that ends there.
        const std::size_t edgeLine = edge / pieceLength * (pieceLength + 2);
        if (edge > suffixStart) {
            cutAgain += output.substr(edgeLine - 2 - (edge - suffixStart), edge - suffixStart);
        }
        return {{kept, output.size() - edgeLine},
                chunkLines(Text::fromTrustedBytes(std::move(cutAgain)), width).bytes()};
    }
    // Otherwise every piece after it moves, and is cut again.
    cutAgain += convertedBytes(input.substr(input.size() - inputEnds.suffix), table);
    requireSizeWithin(kept + chunkedSize(cutAgain.size(), width), MaxShownTextSize);
    return {{kept, 0}, chunkLines(Text::fromTrustedBytes(std::move(cutAgain)), width).bytes()};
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
    // A change of most of the input is converted as a whole, without the copies around it.
    const std::size_t inputSize = input->contentView().size();
    const auto keepsMost = [inputSize](const UnchangedEnds& ends) {
        return 2 * (ends.prefix + ends.suffix) >= inputSize;
    };
    std::optional<UnchangedEnds> inputEnds;
    if (sameConversion) {
        inputEnds = input->unchangedSince(last_->input);
    }
    if (inputEnds && !keepsMost(*inputEnds)) {
        inputEnds.reset();
    }
    const std::uint64_t outputBefore = output->revision();
    // A spare_ that is the output's own Text shares with it whatever ends the change keeps.
    const bool spareIsOutput = spareRevision_ == outputBefore;
    const std::optional<UnchangedEnds> spareEnds =
        spareRevision_ && !spareIsOutput ? output->unchangedSince(*spareRevision_) : std::nullopt;
    // spare_ is rewritten now: should a step below fail, it is no revision's Text.
    spareRevision_.reset();
    if (inputEnds) {
        const std::string_view in = input->contentView().view();
        OutputChange change = joinedChange(in, *inputEnds, table);
        if (source.width != 0) {
            change = cutChange(in, *inputEnds, output->contentView().view(), table, source.width,
                               std::move(change));
        }
        writeSpare(output->contentView(), change.kept, change.between,
                   spareIsOutput ? change.kept : spareEnds);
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

void CachedConversion::writeSpare(const Text& output, UnchangedEnds kept, std::string_view between,
                                  std::optional<UnchangedEnds> spareEnds) {
    const std::string_view out = output.view();
    const std::size_t size = kept.prefix + between.size() + kept.suffix;
    requireSizeWithin(size, MaxShownTextSize);
    // The ends spare_, the output and the new output all share.
    const UnchangedEnds shared = spareEnds ? UnchangedEnds{std::min(spareEnds->prefix, kept.prefix),
                                                           std::min(spareEnds->suffix, kept.suffix)}
                                           : UnchangedEnds{};
    // Bytes put between them are copied twice, into the stretch and into place: for more than
    // half the output one copy of all of it costs less.
    if (2 * (size - shared.prefix - shared.suffix) < size) {
        std::string put(out.substr(shared.prefix, kept.prefix - shared.prefix));
        put += between;
        put += out.substr(out.size() - kept.suffix, kept.suffix - shared.suffix);
        spare_.replace(shared.prefix, spare_.size() - shared.prefix - shared.suffix,
                       Text::fromTrustedBytes(std::move(put)));
        return;
    }
    spare_.refill(size, [&](char* to) {
        std::memcpy(to, out.data(), kept.prefix);
        std::memcpy(to + kept.prefix, between.data(), between.size());
        std::memcpy(to + kept.prefix + between.size(), out.data() + out.size() - kept.suffix,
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
