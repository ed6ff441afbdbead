// SPDX-License-Identifier: GPL-3.0-or-later
#include "guess/mixupguesser.h"

#include "core/unicode.h"
#include "guess/pagelookup.h"
#include "guess/runrepair.h"
#include "guess/unicodetext.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <numeric>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

namespace velmora {

// The sample of the input in one reading.
struct MixupGuesser::Reader {
    Reading reading;
    std::u32string sample;
    // The sample stops before the end of the text, possibly inside a UTF-8 sequence.
    bool cut;
};

namespace {

// What each step of a chain costs: a mix-up must make the text likelier by this much before
// it wins over the text as it stands, which keeps right and English text unchanged.
constexpr std::uint32_t StepCost = 8 * 12;
// A step that changes only a character or two of a longer text costs less: the model can
// misjudge only the few places it changed, and the rest of the text vouches for its reading,
// whereas a step that changes many characters may make many a wrong text look likely by
// chance. Such a step costs FewChangesCost and ChangeCost for each character changed, StepCost
// at most. A change counts as few when at least FewChangesShare - 1 characters stay for each.
constexpr std::uint32_t FewChangesCost = 8 * 1;
constexpr std::uint32_t ChangeCost = 8 * 3;
constexpr std::size_t FewChanges = (StepCost - FewChangesCost) / ChangeCost;
constexpr std::size_t FewChangesShare = 4;
// How much likelier than the text as it stands a mix-up must be to come first: below it, the
// guess is too close to call and the text is left alone.
constexpr std::uint32_t ClearMargin = 8 * 3;
// A chain read from 7-bit text turns any Latin text into Cyrillic, and with two steps into
// many different Cyrillic texts, one of which may read well by chance: such chains must be
// clearer still before an English or program text is changed.
constexpr std::uint32_t SevenBitMargin = 8 * 6;
constexpr std::uint32_t TwoStepSevenBitMargin = 8 * 21;
constexpr double CostUnitsPerBit = 8;
// Every candidate is first scored on this many characters, the best of them on the sample.
constexpr std::size_t PrefixLength = 384;
// How many candidates besides the identities are scored on the sample: enough for a list of
// candidates, many of which restore the sample alike, and fewer when only the best is asked
// for. The best of the sample is among the first few of the prefix: on every text of the
// evaluation, a shortlist of eight finds the same best as one of 32.
constexpr std::size_t ListShortlistLength = 32;
constexpr std::size_t BestShortlistLength = 8;
// Characters below this have an index of their own in a long sample's lookup.
constexpr char32_t FlatLimit = 0x2600;
constexpr std::uint16_t NoIndex = 0xFFFF;

// A text as the characters it holds and, for each position, which of them stands there. A
// step of single-byte code pages changes the characters only and shares the positions.
struct Sample {
    std::shared_ptr<const std::vector<std::uint16_t>> positions;
    std::vector<char32_t> characters;
    bool cut = false;

    [[nodiscard]] std::u32string text(std::size_t limit = MixupGuesser::SampleLength) const {
        const std::size_t length = std::min(limit, positions->size());
        std::u32string result(length, U'\0');
        for (std::size_t i = 0; i < length; ++i) {
            result[i] = characters[(*positions)[i]];
        }
        return result;
    }
};

// The index of each character of a new sample among its characters, which it extends by the
// new ones. A character below FlatLimit is found directly, in a table of the thread that each
// sample leaves as it found it; the others in a map of their own.
class CharacterIndex {
public:
    CharacterIndex() : flat_(flatOfThread()) {}
    ~CharacterIndex() { clearFlat(); }
    CharacterIndex(const CharacterIndex&) = delete;
    CharacterIndex& operator=(const CharacterIndex&) = delete;

    std::uint16_t operator()(char32_t ch) {
        std::uint16_t& index =
            ch < FlatLimit ? flat_[ch] : others_.try_emplace(ch, NoIndex).first->second;
        if (index == NoIndex) {
            index = static_cast<std::uint16_t>(characters_.size());
            characters_.push_back(ch);
        }
        return index;
    }

    // The characters in the order they came.
    std::vector<char32_t> take() {
        clearFlat();
        return std::move(characters_);
    }

private:
    static std::vector<std::uint16_t>& flatOfThread() {
        thread_local std::vector<std::uint16_t> flat(FlatLimit, NoIndex);
        return flat;
    }

    void clearFlat() {
        for (const char32_t ch : characters_) {
            if (ch < FlatLimit) {
                flat_[ch] = NoIndex;
            }
        }
    }

    // Found once: each access to a variable of the thread asks whether it is made yet.
    std::vector<std::uint16_t>& flat_;
    std::unordered_map<char32_t, std::uint16_t> others_;
    std::vector<char32_t> characters_;
};

Sample sampleOf(std::u32string_view text, bool cut) {
    CharacterIndex indexOf;
    std::vector<std::uint16_t> positions;
    positions.reserve(text.size());
    for (const char32_t ch : text) {
        positions.push_back(indexOf(ch));
    }
    return Sample{std::make_shared<const std::vector<std::uint16_t>>(std::move(positions)),
                  indexOf.take(), cut};
}

// A sample's text in UTF-8, as a mix-up read as UTF-8 reads it again in a single-byte page:
// its bytes up to SampleLength, each as the index of a distinct byte among `bytes`, and every
// distinct byte of the sample's characters, on which a page that lacks one fails. When all of
// the text fits in a sample, `bytes` are all of those; else those of the first SampleLength,
// as the characters of a sample are those of its text.
struct Utf8Bytes {
    std::vector<std::uint16_t> positions;
    std::vector<unsigned char> bytes;
    std::vector<unsigned char> allBytes;
    // The text in UTF-8 is longer than a sample.
    bool longer = false;
};

using PieceIndices = std::array<std::uint16_t, std::tuple_size_v<decltype(Utf8Sequence::bytes)>>;
constexpr std::size_t LongestPiece = std::tuple_size_v<PieceIndices>;

// The first `kept` positions of the text that the characters' bytes make at `source`, each
// character's indices copied whole, the room past the last one taking what it leaves over.
std::vector<std::uint16_t> piecePositions(const std::vector<Utf8Sequence>& sequences,
                                          const std::vector<PieceIndices>& pieceIndices,
                                          const std::vector<std::uint16_t>& source,
                                          std::size_t kept) {
    std::vector<std::uint16_t> positions(std::min(kept, source.size() * LongestPiece) +
                                         LongestPiece);
    // Plain pointers, which the copies cannot be taken to change.
    std::uint16_t* const out = positions.data();
    const PieceIndices* const indices = pieceIndices.data();
    const Utf8Sequence* const lengths = sequences.data();
    std::size_t at = 0;
    for (std::size_t i = 0; i < source.size() && at < kept; ++i) {
        std::memcpy(out + at, indices[source[i]].data(), sizeof(PieceIndices));
        at += lengths[source[i]].length;
    }
    positions.resize(std::min(kept, at));
    return positions;
}

Utf8Bytes utf8BytesOf(const Sample& sample) {
    constexpr std::size_t Limit = MixupGuesser::SampleLength;
    Utf8Bytes utf8;
    std::vector<Utf8Sequence> sequences;
    sequences.reserve(sample.characters.size());
    std::array<std::uint16_t, 256> indexOf{};
    indexOf.fill(NoIndex);
    const auto index = [&](char byte, std::vector<unsigned char>& bytes) {
        const auto code = static_cast<unsigned char>(byte);
        if (indexOf[code] == NoIndex) {
            indexOf[code] = static_cast<std::uint16_t>(bytes.size());
            bytes.push_back(code);
        }
        return indexOf[code];
    };
    std::size_t longest = 0;
    for (const char32_t ch : sample.characters) {
        const Utf8Sequence& sequence = sequences.emplace_back(utf8SequenceOf(ch));
        longest = std::max<std::size_t>(longest, sequence.length);
        for (const char byte : sequence.view()) {
            index(byte, utf8.allBytes);
        }
    }
    std::vector<PieceIndices> pieceIndices(sequences.size());
    const std::vector<std::uint16_t>& source = *sample.positions;
    if (source.size() * longest <= Limit) {
        // All of the text fits: every byte comes in it.
        utf8.bytes = utf8.allBytes;
        for (std::size_t j = 0; j < sequences.size(); ++j) {
            for (std::size_t k = 0; k < sequences[j].length; ++k) {
                pieceIndices[j][k] = index(sequences[j].bytes[k], utf8.bytes);
            }
        }
    } else {
        // The bytes are indexed as they come, up to the end of the sample: the first time a
        // character comes, its bytes come for the first time, or again.
        indexOf.fill(NoIndex);
        for (auto& indices : pieceIndices) {
            indices.fill(NoIndex);
        }
        std::size_t at = 0;
        std::size_t i = 0;
        for (; i < source.size() && at < Limit; ++i) {
            const Utf8Sequence& sequence = sequences[source[i]];
            auto& indices = pieceIndices[source[i]];
            if (indices.front() == NoIndex) {
                for (std::size_t k = 0; k < sequence.length && at + k < Limit; ++k) {
                    indices[k] = index(sequence.bytes[k], utf8.bytes);
                }
            }
            at += sequence.length;
        }
        utf8.longer = at > Limit || i < source.size();
    }
    utf8.positions = piecePositions(sequences, pieceIndices, source, Limit);
    return utf8;
}

// The sample with a mix-up read as UTF-8 undone, up to SampleLength characters: each byte of
// its text in UTF-8 read in the page it was written in. Only the first `kept` positions are
// kept; the characters are those of the whole text all the same. The positions are new, so
// that a sample made so is like no other, though its characters are found by the bytes.
std::optional<Sample> rereadSample(CodePage written, const Utf8Bytes& utf8, const Sample& sample,
                                   std::size_t kept) {
    const PageLookup& lookup = PageLookup::shared();
    const bool readable =
        std::all_of(utf8.allBytes.begin(), utf8.allBytes.end(), [&](unsigned char byte) {
            return lookup.characterOf(written, byte).has_value();
        });
    if (!readable) {
        return std::nullopt;
    }
    std::vector<char32_t> characters(utf8.bytes.size());
    std::transform(utf8.bytes.begin(), utf8.bytes.end(), characters.begin(),
                   [&](unsigned char byte) { return *lookup.characterOf(written, byte); });
    const auto end =
        utf8.positions.begin() + static_cast<std::ptrdiff_t>(std::min(kept, utf8.positions.size()));
    return Sample{std::make_shared<const std::vector<std::uint16_t>>(utf8.positions.begin(), end),
                  std::move(characters), sample.cut || utf8.longer};
}

// The byte of each distinct character of the sample in the single-byte page `read`, nothing
// when the page has none for one of them.
std::optional<std::string> bytesIn(CodePage read, const Sample& sample) {
    std::string bytes(sample.characters.size(), '\0');
    const PageLookup& lookup = PageLookup::shared();
    for (std::size_t i = 0; i < sample.characters.size(); ++i) {
        const auto byte = lookup.byteOf(read, sample.characters[i]);
        if (!byte) {
            return std::nullopt;
        }
        bytes[i] = static_cast<char>(*byte);
    }
    return bytes;
}

// The sample's text with a mix-up written in UTF-8 undone, given the bytes of its distinct
// characters: only the whole text's bytes are decoded, by positions.
std::optional<std::u32string> undoneThroughUtf8(const std::string& bytesOf, const Sample& sample) {
    const std::vector<std::uint16_t>& positions = *sample.positions;
    std::string bytes(positions.size(), '\0');
    std::transform(positions.begin(), positions.end(), bytes.begin(),
                   [&](std::uint16_t index) { return bytesOf[index]; });
    return decodeUtf8(bytes, sample.cut ? Utf8Ending::MayBeCut : Utf8Ending::Complete);
}

// The sample with a mix-up read as a single-byte page undone, given the bytes of its distinct
// characters in that page. A text that the step makes anew keeps only its first `kept`
// positions, but all its characters: a step that fails on a character fails on the text.
std::optional<Sample> undoneFromBytes(CodePage written, const std::string& bytesOf,
                                      const Sample& sample, std::size_t kept) {
    if (isSingleByte(written)) {
        const PageLookup& lookup = PageLookup::shared();
        Sample result{sample.positions, std::vector<char32_t>(bytesOf.size()), sample.cut};
        for (std::size_t i = 0; i < bytesOf.size(); ++i) {
            const auto restored =
                lookup.characterOf(written, static_cast<unsigned char>(bytesOf[i]));
            if (!restored) {
                return std::nullopt;
            }
            result.characters[i] = *restored;
        }
        return result;
    }
    auto text = undoneThroughUtf8(bytesOf, sample);
    if (!text) {
        return std::nullopt;
    }
    const bool longer = text->size() > MixupGuesser::SampleLength;
    text->resize(std::min(text->size(), MixupGuesser::SampleLength));
    Sample result = sampleOf(*text, sample.cut || longer);
    if (result.positions->size() > kept) {
        result.positions = std::make_shared<const std::vector<std::uint16_t>>(
            result.positions->begin(),
            result.positions->begin() + static_cast<std::ptrdiff_t>(kept));
    }
    return result;
}

// A sample on which mix-ups are undone (see undoneFromBytes and rereadSample). The bytes of its
// distinct characters in a single-byte page, or its text in UTF-8, are found the first time a
// mix-up read as that page is undone on it: every mix-up read as one page encodes the sample
// alike, and only decodes it in a page of its own.
class EncodedSample {
public:
    explicit EncodedSample(Sample sample) : sample_(std::move(sample)) {}

    [[nodiscard]] const Sample& sample() const { return sample_; }

    [[nodiscard]] std::optional<Sample> undone(Mixup mixup, std::size_t kept) {
        if (mixup.read == CodePage::Utf8) {
            if (!utf8_) {
                utf8_ = utf8BytesOf(sample_);
            }
            return rereadSample(mixup.written, *utf8_, sample_, kept);
        }
        auto& bytes = bytes_[static_cast<std::size_t>(mixup.read)];
        if (!bytes) {
            bytes = bytesIn(mixup.read, sample_);
        }
        if (!*bytes) {
            return std::nullopt;
        }
        return undoneFromBytes(mixup.written, **bytes, sample_, kept);
    }

private:
    Sample sample_;
    std::array<std::optional<std::optional<std::string>>, CodePageCount> bytes_;
    std::optional<Utf8Bytes> utf8_;
};

// Two samples alike share their positions and hold the same characters.
std::u32string keyOf(const Sample& sample) {
    const auto address = reinterpret_cast<std::uintptr_t>(sample.positions.get());
    std::u32string key{static_cast<char32_t>(address & 0xFFFFFFFF),
                       static_cast<char32_t>(static_cast<std::uint64_t>(address) >> 32)};
    key.append(sample.characters.begin(), sample.characters.end());
    return key;
}

// Every mix-up of two different code pages but the layout tables.
std::vector<Mixup> singleMixups() {
    std::vector<Mixup> mixups;
    for (const CodePage written : MixupCodePages) {
        for (const CodePage read : MixupCodePages) {
            if (written != read) {
                mixups.push_back({written, read});
            }
        }
    }
    return mixups;
}

struct Found {
    MixupChain chain;
    Reading reading;
    // Which reader's sample the chain was found on.
    std::size_t reader = 0;
    Sample sample;
    std::uint32_t cost = 0;
    std::size_t order = 0;
    // Chains that restore the searched sample alike, which may differ past it.
    std::vector<MixupChain> twins;
    // `cost` is the candidate's own, not only a bound below it (see scoreOnWholeSamples).
    bool exact = true;
};

// The whole samples with chains undone on them, the last step first: a step that chains take
// first is undone once for all of them, and each sample is encoded once for every page the
// steps after it are read as.
class WholeUndo {
public:
    explicit WholeUndo(const std::vector<Sample>& samples) {
        whole_.reserve(samples.size());
        for (const Sample& sample : samples) {
            whole_.emplace_back(sample);
        }
    }

    [[nodiscard]] std::optional<Sample> undone(const MixupChain& chain, std::size_t reader) {
        const auto& mixups = chain.mixups();
        if (mixups.empty()) {
            return whole_[reader].sample();
        }
        if (mixups.size() == 1) {
            return whole_[reader].undone(mixups.front(), MixupGuesser::SampleLength);
        }
        std::optional<EncodedSample>& halfway = halfwayOf(mixups.back(), reader);
        if (!halfway) {
            return std::nullopt;
        }
        auto result = halfway->undone(mixups.front(), MixupGuesser::SampleLength);
        // A step made anew gives positions like no other's; chains that share it must not
        // share them, as chains undone one by one would not.
        const auto& shared = halfway->sample().positions;
        if (result && result->positions == shared && shared != whole_[reader].sample().positions) {
            result->positions = std::make_shared<const std::vector<std::uint16_t>>(*shared);
        }
        return result;
    }

private:
    std::optional<EncodedSample>& halfwayOf(Mixup mixup, std::size_t reader) {
        const auto key = std::tuple(reader, mixup.written, mixup.read);
        auto found = halfway_.find(key);
        if (found == halfway_.end()) {
            auto sample = whole_[reader].undone(mixup, MixupGuesser::SampleLength);
            found = halfway_
                        .emplace(key, sample ? std::optional<EncodedSample>(*std::move(sample))
                                             : std::nullopt)
                        .first;
        }
        return found->second;
    }

    std::vector<EncodedSample> whole_;
    std::map<std::tuple<std::size_t, CodePage, CodePage>, std::optional<EncodedSample>> halfway_;
};

// Every chain that can be undone on a sample, each restoring it differently: the identity,
// one mix-up, a layout table, and two mix-ups where the first one's result is new.
class Search {
public:
    Search(std::vector<Found>& found, std::size_t reader) : found_(found), reader_(reader) {}

    // `prefix`: the input is the start of a longer sample, on which two chains that restore
    // the input alike may differ, so that each one of them is taken a step further.
    void run(Reading reading, const Sample& input, bool prefix) {
        add(MixupChain(), reading, input);
        const std::vector<Mixup> mixups = singleMixups();
        std::vector<std::pair<Mixup, Sample>> halfway;
        EncodedSample encodedInput(input);
        for (const Mixup mixup : mixups) {
            if (auto sample = encodedInput.undone(mixup, MixupGuesser::SampleLength);
                sample && (add(MixupChain(mixup), reading, *sample) || prefix)) {
                halfway.emplace_back(mixup, *std::move(sample));
            }
        }
        for (const CodePage layout : {CodePage::Koi7Capitals, CodePage::Koi7Small}) {
            const Mixup mixup{layout, CodePage::Windows1251};
            if (auto sample = encodedInput.undone(mixup, MixupGuesser::SampleLength)) {
                add(MixupChain(mixup), reading, *sample);
            }
        }
        for (auto& [second, sample] : halfway) {
            EncodedSample encoded(std::move(sample));
            for (const Mixup first : mixups) {
                // Text read as B and saved as B again has its bytes back: one mix-up, not two.
                if (first.read == second.written) {
                    continue;
                }
                // A chain of two steps is taken no further, and only its start is scored on
                // the prefix; it is undone again on the whole sample should it be shortlisted.
                if (auto result = encoded.undone(first, PrefixLength)) {
                    add(MixupChain(first, second), reading, *result);
                }
            }
        }
    }

private:
    bool add(MixupChain chain, Reading reading, const Sample& sample) {
        found_.push_back({std::move(chain), reading, reader_, sample, 0, found_.size(), {}});
        const auto [seen, isNew] = seen_.insert(found_.size() - 1);
        if (!isNew) {
            MixupChain twin = std::move(found_.back().chain);
            found_.pop_back();
            found_[*seen].twins.push_back(std::move(twin));
        }
        return isNew;
    }

    // Two samples alike share their positions and hold the same characters; they are compared
    // where they stand in found_, with no key made for each.
    struct SampleHash {
        const std::vector<Found>* found;
        std::size_t operator()(std::size_t index) const {
            const Sample& sample = (*found)[index].sample;
            const std::u32string_view characters(sample.characters.data(),
                                                 sample.characters.size());
            return std::hash<std::u32string_view>{}(characters) ^
                   std::hash<const void*>{}(sample.positions.get());
        }
    };
    struct SampleEqual {
        const std::vector<Found>* found;
        bool operator()(std::size_t left, std::size_t right) const {
            const Sample& a = (*found)[left].sample;
            const Sample& b = (*found)[right].sample;
            return a.positions == b.positions && a.characters == b.characters;
        }
    };

    std::vector<Found>& found_;
    std::size_t reader_;
    // The index in found_ of the chain that first restored each sample.
    std::unordered_set<std::size_t, SampleHash, SampleEqual> seen_{0, SampleHash{&found_},
                                                                   SampleEqual{&found_}};
};

std::vector<LanguageModel::Token> tokensOf(const LanguageModel& model,
                                           const std::vector<char32_t>& characters) {
    std::vector<LanguageModel::Token> tokens(characters.size());
    std::transform(characters.begin(), characters.end(), tokens.begin(),
                   [&](char32_t ch) { return model.tokenOf(ch); });
    return tokens;
}

// How many of the first `length` characters of `restored` differ from those of `input`, counted
// up to `limit`. A chain through UTF-8 has positions of its own and changes all.
std::size_t changedCharacters(const Sample& restored, const Sample& input, std::size_t length,
                              std::size_t limit) {
    if (restored.positions != input.positions) {
        return limit;
    }
    // The two share their positions, so a position names the same character in both.
    const auto& positions = *restored.positions;
    std::size_t changed = 0;
    for (std::size_t i = 0; i < std::min(length, positions.size()) && changed < limit; ++i) {
        const std::uint16_t at = positions[i];
        changed += restored.characters[at] != input.characters[at] ? 1 : 0;
    }
    return changed;
}

// What the steps of a chain that restores `input` as `found` cost: each StepCost, but the last
// less when it changes only a few characters.
std::uint32_t stepCostOf(const Found& found, const Sample& input, std::size_t length) {
    const auto steps = static_cast<std::uint32_t>(found.chain.mixups().size());
    if (steps == 0) {
        return 0;
    }
    const std::size_t scored = std::min(length, found.sample.positions->size());
    const std::size_t changed = changedCharacters(found.sample, input, length, FewChanges + 1);
    const std::uint32_t last =
        changed * FewChangesShare > scored
            ? StepCost
            : std::min(StepCost, FewChangesCost + static_cast<std::uint32_t>(changed) * ChangeCost);
    return (steps - 1) * StepCost + last;
}

// The candidate's cost on its first `length` characters and for its steps, `input` being the
// sample it restores, its characters' tokens given; past `limit`, some cost above it that is
// no more than that.
std::uint32_t costOf(const LanguageModel& model, const Found& found,
                     const std::vector<LanguageModel::Token>& tokens, const Sample& input,
                     std::size_t length, std::uint32_t limit) {
    const auto& positions = *found.sample.positions;
    const std::uint32_t stepsCost = stepCostOf(found, input, length);
    return model.costOf(std::span(positions).first(std::min(length, positions.size())), tokens,
                        limit > stepsCost ? limit - stepsCost : 0) +
           stepsCost;
}

std::uint32_t costOf(const LanguageModel& model, const Found& found, const Sample& input,
                     std::size_t length, std::uint32_t limit = UINT32_MAX) {
    return costOf(model, found, tokensOf(model, found.sample.characters), input, length, limit);
}

// The candidate's cost on the whole sample and for its steps, less the credit of the known words
// among its first KnownWordsLength characters: what ranks the candidates in the end. The words
// tell apart readings that differ in a letter or two, which matters in a short text; in a
// longer one the characters decide, so the words of its start are enough. Past `limit`, some
// cost above it that is no more than that.
std::uint32_t wholeCostOf(const LanguageModel& model, const Found& found, const Sample& input,
                          std::uint32_t limit = UINT32_MAX) {
    const std::vector<LanguageModel::Token> tokens = tokensOf(model, found.sample.characters);
    const auto& positions = *found.sample.positions;
    const std::uint32_t credit = model.knownWordsCredit(
        std::span(positions).first(std::min(MixupGuesser::SampleLength, positions.size())), tokens,
        MixupGuesser::KnownWordsLength);
    const std::uint32_t cost = costOf(model, found, tokens, input, MixupGuesser::SampleLength,
                                      limit > UINT32_MAX - credit ? UINT32_MAX : limit + credit);
    return cost > credit ? cost - credit : 0;
}

// Whether a restored text costing `cost` is likelier than one costing `than` by the margin.
bool clearlyLikelier(std::uint32_t cost, std::uint32_t margin, std::uint32_t than) {
    return cost + margin <= than;
}

bool better(const Found& left, const Found& right) {
    return left.cost != right.cost ? left.cost < right.cost : left.order < right.order;
}

bool readsSevenBits(const MixupChain& chain) {
    return std::any_of(chain.mixups().begin(), chain.mixups().end(), [](const Mixup& mixup) {
        return mixup.written == CodePage::Koi8SevenBit || mixup.written == CodePage::Koi7Capitals ||
               mixup.written == CodePage::Koi7Small;
    });
}

std::uint32_t marginOf(const MixupChain& chain) {
    if (!readsSevenBits(chain)) {
        return ClearMargin;
    }
    return ClearMargin + (chain.mixups().size() > 1 ? TwoStepSevenBitMargin : SevenBitMargin);
}

// What a line must gain to be restored by `chain` in a repair by segment. A chain that reads
// 7-bit text turns right code and English into plausible Cyrillic, so a line restored by one
// must gain what the whole text would, the chain's margin and the cost of its steps: a text of
// one line, or a line of code among right ones, is not changed where the same text alone would
// not be.
std::uint32_t lineMarginOf(const MixupChain& chain) {
    if (!readsSevenBits(chain)) {
        return marginOf(chain);
    }
    return marginOf(chain) + static_cast<std::uint32_t>(chain.mixups().size()) * StepCost;
}

// The best candidate that is clearly likelier than the best identity goes first, and the
// identity when there is none.
void keepUnlessClearlyBetter(std::vector<Found>& found) {
    const auto identity = std::find_if(found.begin(), found.end(),
                                       [](const Found& f) { return f.chain.isIdentity(); });
    if (identity == found.end()) {
        return;
    }
    const auto winner = std::find_if(found.begin(), identity, [&](const Found& f) {
        return clearlyLikelier(f.cost, marginOf(f.chain), identity->cost);
    });
    const auto first = winner == identity ? identity : winner;
    std::rotate(found.begin(), first, first + 1);
}

// The identities, which always stay, then the `length` other candidates of least cost on the
// prefix, best first. A candidate is scored only until it costs more than the last of the best
// so far, which it then cannot join.
void keepShortlist(const LanguageModel& model, std::vector<Found>& found,
                   const std::vector<Sample>& searched, std::size_t length) {
    const auto firstOther = std::stable_partition(
        found.begin(), found.end(), [](const Found& f) { return f.chain.isIdentity(); });
    // The best so far as a heap whose top is the last of them.
    std::vector<Found> best;
    best.reserve(length + 1);
    for (auto candidate = firstOther; candidate != found.end(); ++candidate) {
        const bool full = best.size() == length;
        candidate->cost = costOf(model, *candidate, searched[candidate->reader], PrefixLength,
                                 full ? best.front().cost : UINT32_MAX);
        if (full && !better(*candidate, best.front())) {
            continue;
        }
        best.push_back(std::move(*candidate));
        std::push_heap(best.begin(), best.end(), better);
        if (best.size() > length) {
            std::pop_heap(best.begin(), best.end(), better);
            best.pop_back();
        }
    }
    std::sort_heap(best.begin(), best.end(), better);
    found.erase(firstOther, found.end());
    std::move(best.begin(), best.end(), std::back_inserter(found));
}

// A candidate that costs this much more than the best has no share of the likelihood: 2^-1075
// and less are 0 in a double.
constexpr std::uint32_t NoShareCost = 8 * 1100;

// Each candidate scored on the whole sample of its reader. One that costs NoShareCost more than
// the best so far can neither come first nor add to any confidence: it is scored only until
// that shows, and its cost stays a bound below its own. The identities, which decide the
// winner, are always scored whole.
void scoreOnWholeSamples(const LanguageModel& model, std::vector<Found>& found,
                         const std::vector<Sample>& samples) {
    std::uint32_t best = UINT32_MAX;
    for (Found& candidate : found) {
        const std::uint32_t limit = candidate.chain.isIdentity() || best > UINT32_MAX - NoShareCost
                                        ? UINT32_MAX
                                        : best + NoShareCost;
        candidate.cost = wholeCostOf(model, candidate, samples[candidate.reader], limit);
        candidate.exact = candidate.cost <= limit;
        if (candidate.exact) {
            best = std::min(best, candidate.cost);
        }
    }
}

// The candidate's share of the likelihood 2^-cost of all candidates found.
double confidenceOf(const Found& candidate, const std::vector<Found>& found) {
    const std::uint32_t best = std::min_element(found.begin(), found.end(), better)->cost;
    double total = 0;
    for (const Found& other : found) {
        total += std::exp2(-static_cast<double>(other.cost - best) / CostUnitsPerBit);
    }
    return std::exp2(-static_cast<double>(candidate.cost - best) / CostUnitsPerBit) / total;
}

// The chains a repair by segment tries: every mix-up of one step, the layout tables, and the
// chains of two steps among the best candidates for the whole text in the same reading.
std::vector<MixupChain> segmentChains(Reading reading, const std::vector<Candidate>& ranked) {
    std::vector<MixupChain> chains;
    for (const Mixup mixup : singleMixups()) {
        chains.emplace_back(mixup);
    }
    for (const CodePage layout : {CodePage::Koi7Capitals, CodePage::Koi7Small}) {
        chains.emplace_back(Mixup{layout, CodePage::Windows1251});
    }
    for (const Candidate& candidate : ranked) {
        if (candidate.reading == reading && candidate.chain.mixups().size() > 1) {
            chains.push_back(candidate.chain);
        }
    }
    return chains;
}

// Unicode text and UTF-8 bytes decoded give the chains the same characters.
bool readsAlike(Reading left, Reading right) {
    const auto decoded = [](Reading r) { return r == Reading::Utf8 ? Reading::Unicode : r; };
    return decoded(left) == decoded(right);
}

// The lines of a sample without their line ends; the last one is left out when the sample
// ends inside it.
std::vector<std::u32string_view> linesOf(std::u32string_view sample, bool cut) {
    std::vector<std::u32string_view> lines;
    std::size_t start = 0;
    while (start < sample.size()) {
        const std::size_t end = sample.find(U'\n', start);
        if (end == std::u32string_view::npos) {
            if (!cut) {
                lines.push_back(sample.substr(start));
            }
            break;
        }
        lines.push_back(sample.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// Whether one chain for the whole text does as well as a repair by segment with it: it undoes
// every line of the sample and makes none of them less likely (a file garbled throughout, whose
// short lines may gain too little to be restored one by one), and no line mixes garbled runs
// with right words, which the chain undone on the whole line would change. `known` holds this
// for the lines whose answer the repair by segment found on its way.
bool wholeDoesAsWell(const LanguageModel& model, const MixupChain& chain,
                     const std::vector<std::u32string_view>& lines,
                     const std::vector<std::uint32_t>& costs,
                     const std::vector<std::optional<bool>>& known) {
    const RunRepair runs(model, chain);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (known[i]) {
            if (!*known[i]) {
                return false;
            }
            continue;
        }
        const auto restored = chain.undo(lines[i]);
        if (!restored || model.costOf(*restored) > costs[i] || runs.betterThanWhole(lines[i])) {
            return false;
        }
    }
    return true;
}

// Whether the chain makes known words of the lines, and takes none from a line it changes: a
// garble of a garble made likelier reads as no words still.
bool makesKnownWords(const LanguageModel& model, const MixupChain& chain,
                     const std::vector<std::u32string_view>& lines) {
    bool makes = false;
    for (const std::u32string_view line : lines) {
        const auto restored = chain.undo(line);
        if (!restored || *restored == line) {
            continue;
        }
        const std::uint32_t before = model.knownWordsCredit(line);
        const std::uint32_t after = model.knownWordsCredit(*restored);
        if (after < before) {
            return false;
        }
        makes = makes || after > before;
    }
    return makes;
}

// The cost of a line of the sample restored by the chain, by the line's number: nothing for a
// line it fails on or leaves as it is.
using LineCost = std::function<std::optional<std::uint32_t>(std::size_t)>;

// What a chain of single-byte steps makes of each distinct character of the sample: nothing
// where a step fails on it.
std::vector<std::optional<char32_t>> undoneCharacters(const MixupChain& chain,
                                                      const Sample& sample) {
    std::vector<std::optional<char32_t>> undone;
    undone.reserve(sample.characters.size());
    const PageLookup& lookup = PageLookup::shared();
    for (const char32_t ch : sample.characters) {
        undone.push_back(lookup.undo(chain, ch));
    }
    return undone;
}

// What a chain of single-byte steps makes of each character of a line of the sample, by the
// line's number (RunRepair::NotUndone where a step fails on it); nothing for a chain through
// UTF-8, whose runs are undone part by part.
using UndoneLine = std::function<std::optional<std::u32string>(std::size_t)>;

// The characters of each line as `undone` has them for the distinct characters of the sample,
// whose lines are spans of its positions.
UndoneLine byteTableLines(const std::vector<std::optional<char32_t>>& undone,
                          const std::vector<std::span<const std::uint16_t>>& spans) {
    return [&undone, &spans](std::size_t line) -> std::optional<std::u32string> {
        const auto span = spans[line];
        std::u32string characters(span.size(), U'\0');
        std::transform(span.begin(), span.end(), characters.begin(), [&](std::uint16_t index) {
            return undone[index].value_or(RunRepair::NotUndone);
        });
        return characters;
    };
}

// A chain of single-byte steps is worked out once for each distinct character of the sample,
// as `undone`, whose lines are spans of its positions.
LineCost byteTableCosts(const LanguageModel& model,
                        const std::vector<std::optional<char32_t>>& undoneOfSample,
                        const Sample& sample,
                        const std::vector<std::span<const std::uint16_t>>& spans) {
    auto undone = std::make_shared<const std::vector<std::optional<char32_t>>>(undoneOfSample);
    std::vector<char32_t> restored(undone->size());
    std::transform(undone->begin(), undone->end(), restored.begin(),
                   [](std::optional<char32_t> ch) { return ch.value_or(U'\0'); });
    auto tokens =
        std::make_shared<const std::vector<LanguageModel::Token>>(tokensOf(model, restored));
    return [&model, &sample, &spans, undone, tokens](std::size_t line) {
        const auto span = spans[line];
        bool fails = false;
        bool changes = false;
        for (const std::uint16_t index : span) {
            const std::optional<char32_t> ch = (*undone)[index];
            fails = fails || !ch;
            changes = changes || (ch && *ch != sample.characters[index]);
        }
        return fails || !changes ? std::nullopt : std::optional(model.costOf(span, *tokens));
    };
}

LineCost lineCosts(const LanguageModel& model, const MixupChain& chain,
                   const std::vector<std::u32string_view>& lines) {
    return [&model, &chain, &lines](std::size_t line) -> std::optional<std::uint32_t> {
        const auto restored = chain.undo(lines[line]);
        if (!restored || *restored == lines[line]) {
            return std::nullopt;
        }
        return model.costOf(*restored);
    };
}

// What a repair by segment weighs a line by with a chain of single-byte steps: what the chain
// makes of each distinct character of the sample, its steps, the margin a line must gain and
// whether it repairs runs. Two chains that weigh alike gain alike on every line.
struct ByteTableWeighing {
    std::vector<std::optional<char32_t>> undone;
    std::size_t steps = 0;
    std::uint32_t margin = 0;
    bool repairsRuns = false;

    friend auto operator<=>(const ByteTableWeighing&, const ByteTableWeighing&) = default;
};

ByteTableWeighing weighingOf(const MixupChain& chain, const RunRepair& runs, const Sample& sample) {
    return {undoneCharacters(chain, sample), chain.mixups().size(), lineMarginOf(chain),
            runs.repairsRuns()};
}

// What a repair by segment with one chain gains: the cost it takes off the lines it makes
// clearly likelier, less a cost for each step, and how many lines those are.
struct SegmentGain {
    std::int64_t gain = 0;
    std::size_t restored = 0;
    // The lowest that the gain so far and what the lines left can add came to before a line:
    // a floor above it cuts the chain short.
    std::int64_t leastReach = 0;
};

// The lines of a sample as a repair by segment weighs them: the stretches where each may hold
// garbled runs, with their words weighed, what each costs as it stands, and the order they are
// taken in.
struct SegmentLines {
    const std::vector<std::u32string_view>& lines;
    const std::vector<std::vector<WeighedStretch>>& stretches;
    const std::vector<std::uint32_t>& costs;
    const std::vector<std::size_t>& order;
};

// Whether the chain explains every line of the sample, and is the repair with no other chain
// tried: it does as well as a repair by segment with it (see wholeDoesAsWell, `known` as
// there), makes each word likelier (as `runs`, its repair of runs, weighs the words) and makes
// known words. The last two tell a text garbled throughout from a garbled phrase among right
// words, where a chain may make the line likelier and still not restore it.
bool explainsWholeText(const LanguageModel& model, const MixupChain& chain, const RunRepair& runs,
                       const SegmentLines& lines, const std::vector<std::optional<bool>>& known) {
    for (std::size_t i = 0; i < lines.lines.size(); ++i) {
        if (!runs.makesEveryWordLikelier(lines.lines[i], lines.stretches[i])) {
            return false;
        }
    }
    return makesKnownWords(model, chain, lines.lines) &&
           wholeDoesAsWell(model, chain, lines.lines, lines.costs, known);
}

// The chain's gain over the lines, restored whole or in their runs, or nothing once the lines
// left cannot bring it up to `floor`: a line gains at most what it costs as it stands.
std::optional<SegmentGain> segmentGain(const MixupChain& chain, const RunRepair& runs,
                                       const LineCost& restoredCost, const UndoneLine& undoneLine,
                                       const SegmentLines& lines, std::int64_t floor,
                                       std::vector<std::optional<bool>>* wholeAsWell) {
    const std::uint32_t margin = lineMarginOf(chain);
    std::int64_t left = 0;
    for (const std::uint32_t cost : lines.costs) {
        left += cost;
    }
    SegmentGain result{-static_cast<std::int64_t>(chain.mixups().size() * StepCost), 0, INT64_MAX};
    for (const std::size_t i : lines.order) {
        result.leastReach = std::min(result.leastReach, result.gain + left);
        if (result.gain + left < floor) {
            return std::nullopt;
        }
        const std::uint32_t cost = lines.costs[i];
        left -= cost;
        const std::optional<std::uint32_t> restored = restoredCost(i);
        const std::u32string_view line = lines.lines[i];
        const auto& stretches = lines.stretches[i];
        auto undone = runs.repairsRuns() ? undoneLine(i) : std::nullopt;
        if (restored && clearlyLikelier(*restored, margin, cost)) {
            const std::uint32_t repaired =
                undone ? runs.repairedCost(line, stretches, *restored, *std::move(undone))
                       : runs.repairedCost(line, stretches, *restored);
            result.gain += cost - repaired;
            ++result.restored;
            // The line undone whole is likelier, and its runs restored do no better.
            if (wholeAsWell != nullptr) {
                (*wholeAsWell)[i] = repaired == *restored;
            }
        } else if (const std::uint32_t runGain =
                       undone ? runs.gainOf(line, stretches, *std::move(undone))
                              : runs.gainOf(line, stretches);
                   runGain > 0) {
            result.gain += runGain;
            ++result.restored;
        }
    }
    return result;
}

// The shortlisted chains and their twins undone on the whole samples of their readers, each
// whole sample once; a chain that fails past the prefix is left out. Twins come after the
// chains found first, from `nextOrder` on.
std::vector<Found> onWholeSamples(const std::vector<Found>& shortlist,
                                  const std::vector<Sample>& samples, std::size_t nextOrder) {
    std::vector<Found> whole;
    std::unordered_set<std::u32string> seen;
    WholeUndo undo(samples);
    const auto add = [&](const Found& found, const MixupChain& chain, std::size_t order) {
        auto sample = undo.undone(chain, found.reader);
        if (sample && seen.insert(keyOf(*sample)).second) {
            whole.push_back({chain, found.reading, found.reader, *std::move(sample), 0, order, {}});
        }
    };
    for (const Found& found : shortlist) {
        add(found, found.chain, found.order);
        // On a sample no longer than the prefix, twins restore the whole sample alike.
        if (samples[found.reader].positions->size() <= PrefixLength) {
            continue;
        }
        for (const MixupChain& twin : found.twins) {
            add(found, twin, nextOrder++);
        }
    }
    return whole;
}

// The first `count` candidates of the ranked ones, no two restoring the sample alike, with
// their confidences; nothing when one whose cost is only a bound below its own comes before
// the list is full, as its place in it is not known.
std::optional<std::vector<Candidate>> listed(const std::vector<Found>& found, std::size_t count) {
    std::vector<Candidate> candidates;
    std::unordered_set<std::u32string> restored;
    for (const Found& candidate : found) {
        if (candidates.size() == count) {
            break;
        }
        if (!candidate.exact) {
            return std::nullopt;
        }
        std::u32string text = candidate.sample.text();
        if (!restored.insert(text).second) {
            continue;
        }
        text.resize(std::min(text.size(), MixupGuesser::PreviewLength));
        candidates.push_back({candidate.chain, candidate.reading, candidate.cost, std::move(text),
                              confidenceOf(candidate, found)});
    }
    return candidates;
}

std::u32string_view headOf(std::u32string_view text, std::size_t length) {
    return text.substr(0, std::min(length, text.size()));
}

} // namespace

std::vector<Candidate> MixupGuesser::guess(std::u32string_view text, std::size_t count) const {
    const std::u32string_view head = headOf(text, SampleLength);
    return rank({Reader{Reading::Unicode, std::u32string(head), head.size() < text.size()}}, count);
}

std::vector<Candidate> MixupGuesser::guessText(const Text& text, std::size_t count) const {
    const std::string_view head = text.view().substr(0, SampleLength);
    return rank(
        {Reader{Reading::Windows1251, unicodeOfWindows1251(head), head.size() < text.size()}},
        count);
}

std::vector<MixupGuesser::Reader> MixupGuesser::readersOf(std::string_view bytes) const {
    const std::string_view head = bytes.substr(0, SampleLength);
    const bool cut = head.size() < bytes.size();
    std::vector<Reader> readers{Reader{Reading::Windows1251, unicodeOfWindows1251(head), cut}};
    const bool beyondAscii = std::any_of(head.begin(), head.end(), [](char byte) {
        return static_cast<unsigned char>(byte) >= 0x80;
    });
    if (beyondAscii) {
        if (auto utf8 = decodeUtf8(head, cut ? Utf8Ending::MayBeCut : Utf8Ending::Complete)) {
            readers.push_back(Reader{Reading::Utf8, *std::move(utf8), cut});
        }
    }
    return readers;
}

std::vector<Candidate> MixupGuesser::guessBytes(std::string_view bytes, std::size_t count) const {
    return rank(readersOf(bytes), count);
}

std::optional<std::u32string> MixupGuesser::restoredLine(const MixupChain& chain,
                                                         std::u32string_view line) const {
    auto restored = chain.undo(line);
    if (!restored || *restored == line ||
        !clearlyLikelier(model_.costOf(*restored), lineMarginOf(chain), model_.costOf(line))) {
        return std::nullopt;
    }
    return restored;
}

RepairedLines MixupGuesser::repairLines(const MixupChain& chain, std::u32string_view text) const {
    const RunRepair runs(model_, chain);
    RepairedLines repaired;
    repaired.text.reserve(text.size());
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t newline = std::min(text.find(U'\n', start), text.size());
        std::size_t end = newline;
        if (end > start && text[end - 1] == U'\r') {
            --end;
        }
        const std::u32string_view line = text.substr(start, end - start);
        const auto restored = runs.repairedLine(line, restoredLine(chain, line));
        repaired.text += restored ? std::u32string_view(*restored) : line;
        repaired.text += text.substr(end, std::min(text.size(), newline + 1) - end);
        repaired.restored += restored ? 1 : 0;
        ++repaired.lines;
        start = newline + 1;
    }
    return repaired;
}

std::optional<SegmentRepair>
MixupGuesser::guessSegments(std::string_view bytes, const std::vector<Candidate>& ranked) const {
    const std::vector<Reader> readers = readersOf(bytes);
    // A text valid as UTF-8 is read so: its lines are either right or garbled in UTF-8.
    return segmentsOf(readers.back(), ranked);
}

std::optional<SegmentRepair> MixupGuesser::segmentsOf(const Reader& reader,
                                                      const std::vector<Candidate>& ranked) const {
    const std::vector<std::u32string_view> lines = linesOf(reader.sample, reader.cut);
    // The lines as spans of the sample's positions, so that a chain of single-byte steps is
    // worked out once for each distinct character of the sample, not for each line.
    const Sample sample = sampleOf(reader.sample, reader.cut);
    const std::span<const std::uint16_t> positions(*sample.positions);
    std::vector<std::span<const std::uint16_t>> spans;
    spans.reserve(lines.size());
    for (const std::u32string_view line : lines) {
        spans.push_back(positions.subspan(
            static_cast<std::size_t>(line.data() - reader.sample.data()), line.size()));
    }
    const std::vector<LanguageModel::Token> tokens = tokensOf(model_, sample.characters);
    std::vector<std::uint32_t> costs;
    costs.reserve(lines.size());
    for (const auto span : spans) {
        costs.push_back(model_.costOf(span, tokens));
    }
    // The stretches where a line may hold garbled runs, and what their words cost as they
    // stand, found once for all chains.
    std::vector<std::vector<WeighedStretch>> stretches;
    stretches.reserve(lines.size());
    for (const std::u32string_view line : lines) {
        stretches.push_back(RunRepair::weighedStretchesOf(model_, line));
    }
    // The costliest lines first: they can gain the most, so that a chain that gains little
    // shows it soonest.
    std::vector<std::size_t> order(lines.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t left, std::size_t right) {
        return costs[left] > costs[right];
    });
    const SegmentLines segmentLines{lines, stretches, costs, order};
    const std::vector<MixupChain> chains = segmentChains(reader.reading, ranked);
    const auto gainOf = [&](const MixupChain& chain, const RunRepair& runs, std::int64_t least,
                            const ByteTableWeighing* weighing,
                            std::vector<std::optional<bool>>* wholeAsWell = nullptr) {
        if (weighing == nullptr) {
            return segmentGain(
                chain, runs, lineCosts(model_, chain, lines),
                [](std::size_t) { return std::nullopt; }, segmentLines, least, wholeAsWell);
        }
        return segmentGain(chain, runs, byteTableCosts(model_, weighing->undone, sample, spans),
                           byteTableLines(weighing->undone, spans), segmentLines, least,
                           wholeAsWell);
    };
    // Chains of single-byte steps that weigh alike gain alike: each weighing is worked out
    // once, with the floor that holds for all chains but the likeliest.
    std::map<ByteTableWeighing, std::optional<SegmentGain>> byteTableGains;
    // The best candidate for the whole text most often gains the most: its gain, worked out
    // first, spares the chains that cannot reach it the lines past the point where that shows.
    // A chain is taken only when it gains more than every one before it, so a chain that gains
    // less than some other one is never taken.
    std::int64_t floor = 0;
    const MixupChain* likeliest = nullptr;
    // For each line, whether the likeliest chain undone on it does as well as a repair by
    // segment, where its gain showed that.
    std::vector<std::optional<bool>> wholeAsWell(lines.size());
    std::optional<SegmentGain> likeliestGain;
    if (!ranked.empty() &&
        std::find(chains.begin(), chains.end(), ranked.front().chain) != chains.end()) {
        likeliest = &ranked.front().chain;
        const RunRepair runs(model_, *likeliest);
        const auto weighing = likeliest->isByteTable()
                                  ? std::optional(weighingOf(*likeliest, runs, sample))
                                  : std::nullopt;
        likeliestGain = gainOf(*likeliest, runs, 0, weighing ? &*weighing : nullptr, &wholeAsWell);
        if (likeliestGain && likeliestGain->restored > 0) {
            floor = std::max(floor, likeliestGain->gain);
            // One chain that explains the whole text is the answer, and no other chain need be
            // tried line by line: a file garbled throughout keeps one chain.
            if (!likeliest->isIdentity() && readsAlike(ranked.front().reading, reader.reading) &&
                explainsWholeText(model_, *likeliest, runs, segmentLines, wholeAsWell)) {
                return SegmentRepair{*likeliest, reader.reading, likeliestGain->restored,
                                     lines.size(), true};
            }
        }
        // Another chain that weighs alike gains as much, unless the floor cuts it short.
        if (weighing) {
            byteTableGains.emplace(*weighing, likeliestGain && likeliestGain->leastReach >= floor
                                                  ? likeliestGain
                                                  : std::nullopt);
        }
    }
    std::optional<SegmentRepair> best;
    std::int64_t bestGain = 0;
    for (const MixupChain& chain : chains) {
        // The likeliest chain's gain is known already, and no floor cuts it short.
        std::optional<SegmentGain> gain;
        if (likeliest != nullptr && chain == *likeliest) {
            gain = likeliestGain;
        } else if (const RunRepair runs(model_, chain); chain.isByteTable()) {
            auto weighing = weighingOf(chain, runs, sample);
            const auto known = byteTableGains.find(weighing);
            gain = known != byteTableGains.end() ? known->second
                                                 : gainOf(chain, runs, floor, &weighing);
            byteTableGains.emplace(std::move(weighing), gain);
        } else {
            gain = gainOf(chain, runs, floor, nullptr);
        }
        if (gain && gain->restored > 0 && gain->gain > bestGain) {
            bestGain = gain->gain;
            best = SegmentRepair{chain, reader.reading, gain->restored, lines.size(), false};
        }
    }
    if (best && likeliest != nullptr && best->chain == *likeliest && !likeliest->isIdentity() &&
        readsAlike(ranked.front().reading, best->reading)) {
        best->wholeSuffices = wholeDoesAsWell(model_, *likeliest, lines, costs, wholeAsWell);
    }
    return best;
}

std::vector<Candidate> MixupGuesser::rank(const std::vector<Reader>& readers,
                                          std::size_t count) const {
    // The search runs on the first PrefixLength characters of each sample, and only the chains
    // of the shortlist are undone on the whole sample.
    std::vector<Found> found;
    std::vector<Sample> samples;
    // The sample each search ran on: the whole sample or its first PrefixLength characters.
    std::vector<Sample> searched;
    for (const Reader& reader : readers) {
        samples.push_back(sampleOf(reader.sample, reader.cut));
        const bool longer = reader.sample.size() > PrefixLength;
        searched.push_back(longer ? sampleOf(headOf(reader.sample, PrefixLength), true)
                                  : samples.back());
        Search(found, samples.size() - 1).run(reader.reading, searched.back(), longer);
    }
    const std::size_t nextOrder = found.size();
    keepShortlist(model_, found, searched, count > 1 ? ListShortlistLength : BestShortlistLength);
    found = onWholeSamples(found, samples, nextOrder);
    scoreOnWholeSamples(model_, found, samples);
    const auto ranked = [&] {
        std::sort(found.begin(), found.end(), better);
        keepUnlessClearlyBetter(found);
        return listed(found, count);
    };
    if (auto candidates = ranked()) {
        return *std::move(candidates);
    }
    // The list reaches candidates that were scored only in part: all are scored whole.
    for (Found& candidate : found) {
        if (!candidate.exact) {
            candidate.cost = wholeCostOf(model_, candidate, samples[candidate.reader]);
            candidate.exact = true;
        }
    }
    return *ranked();
}

std::optional<std::u32string> restoreBytes(const Candidate& candidate, std::string_view bytes) {
    if (candidate.reading == Reading::Windows1251) {
        return candidate.chain.undo(unicodeOfWindows1251(bytes));
    }
    const auto text = decodeUtf8(bytes);
    if (!text) {
        return std::nullopt;
    }
    return candidate.chain.undo(*text);
}

} // namespace velmora
