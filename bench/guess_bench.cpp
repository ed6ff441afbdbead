// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/conversion.h"
#include "core/memorycontrols.h"
#include "core/presets.h"
#include "guess/mixupguesser.h"
#include "guess/unicodetext.h"

#include <benchmark/benchmark.h>

#include <cstddef>
#include <string>

using namespace velmora;

namespace {

constexpr std::size_t LargeSize = 64 * 1024 * 1024;

// Russian prose with Latin words, as it stands, repeated to `size` characters.
std::u32string prose(std::size_t size) {
    const std::u32string sentence =
        U"Съешь же ещё этих мягких французских булок, да выпей чаю. Файл config.txt не найден, "
        U"проверьте переменную PATH и повторите попытку.\n";
    std::u32string text;
    text.reserve(size + sentence.size());
    while (text.size() < size) {
        text += sentence;
    }
    text.resize(size);
    return text;
}

// `text` written in Windows-1251 and read as KOI8-R: "оПХБЕР".
std::u32string windowsReadAsKoi(const std::u32string& text) {
    return *MixupChain({CodePage::Koi8R, CodePage::Windows1251}).undo(text);
}

// `text` written in UTF-8 and read as Windows-1251: "РџСЂРёРІРµС‚".
std::u32string utf8ReadAsWindows(const std::u32string& text) {
    return *MixupChain({CodePage::Windows1251, CodePage::Utf8}).undo(text);
}

enum class Garble { None, WindowsAsKoi, Utf8AsWindows };

std::u32string garbled(Garble garble, std::size_t size) {
    const std::u32string text = prose(size);
    switch (garble) {
    case Garble::None:
        return text;
    case Garble::WindowsAsKoi:
        return windowsReadAsKoi(text);
    case Garble::Utf8AsWindows:
        return utf8ReadAsWindows(text);
    }
    return text;
}

// The whole search, on a text of range(0) characters garbled as range(1) says. Only the sample
// of the first characters is scored, so the time stops growing past it.
void BM_GuessSearch(benchmark::State& state) {
    const std::u32string text =
        garbled(static_cast<Garble>(state.range(1)), static_cast<std::size_t>(state.range(0)));
    const MixupGuesser guesser;
    for (auto _ : state) {
        benchmark::DoNotOptimize(guesser.guess(text));
    }
    state.SetLabel(guesser.guess(text, 1).front().chain.description());
}
BENCHMARK(BM_GuessSearch)
    ->ArgsProduct({{16, 1024, 64 * 1024, LargeSize}, {0, 1, 2}})
    ->Unit(benchmark::kMillisecond);

// The search on raw file bytes: a 64 MiB UTF-8 file, read as Windows-1251 and as UTF-8.
void BM_GuessFileBytes(benchmark::State& state) {
    const std::string bytes = encodeUtf8(prose(LargeSize / 2));
    const MixupGuesser guesser;
    for (auto _ : state) {
        benchmark::DoNotOptimize(guesser.guessBytes(bytes));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_GuessFileBytes)->Unit(benchmark::kMillisecond);

// The search as velmora-convert --guess runs it on a 64 KiB UTF-8 file: the candidates of the
// raw bytes, then the repair by segment on the sample. In right prose every line holds words
// outside ASCII for the run repair to try; range(0) = 1 garbles one word of each sentence.
void BM_GuessSegments(benchmark::State& state) {
    std::u32string text = prose(64 * 1024);
    if (state.range(0) == 1) {
        const std::u32string word = U"французских";
        const std::u32string garble = utf8ReadAsWindows(word);
        for (std::size_t at = text.find(word); at != std::u32string::npos;
             at = text.find(word, at + garble.size())) {
            text.replace(at, word.size(), garble);
        }
    }
    const std::string bytes = encodeUtf8(text);
    const MixupGuesser guesser;
    for (auto _ : state) {
        benchmark::DoNotOptimize(guesser.guessSegments(bytes, guesser.guessBytes(bytes)));
    }
    const auto repair = guesser.guessSegments(bytes, guesser.guessBytes(bytes));
    state.SetLabel(repair ? std::to_string(repair->restoredLines) + " of " +
                                std::to_string(repair->lines) + " lines"
                          : "no repair");
}
BENCHMARK(BM_GuessSegments)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The winner applied to a 64 MiB Windows-1251 text: the byte table of "Windows-1251 read as
// KOI8-R" through convertText, beside the Simple preset through the same conversion.
void BM_ApplyWinnerTable(benchmark::State& state) {
    const std::u32string garble = garbled(Garble::WindowsAsKoi, 4096);
    const auto winner = MixupGuesser().guess(garble, 1).front();
    SubstitutionTable table = *winner.chain.substitutionTable();
    if (state.range(0) == 0) {
        MemoryControls cells;
        applyPreset(table, cells, PresetMode::Simple);
    }
    std::string bytes(LargeSize, '\0');
    const std::string sample = "\xEF\xD0\xD5\xC2\xC5\xD2, \xCC\xD5\xD0! ";
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = sample[i % sample.size()];
    }
    const Text input = Text::fromTrustedBytes(std::move(bytes));
    for (auto _ : state) {
        benchmark::DoNotOptimize(convertText(input, table, 0));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * input.size()));
    state.SetLabel(state.range(0) == 0 ? "Simple preset" : winner.chain.description());
}
BENCHMARK(BM_ApplyWinnerTable)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A chain through UTF-8 is no byte table: the whole 64 MiB text undone character by character.
void BM_ApplyWinnerThroughUtf8(benchmark::State& state) {
    const std::u32string text = garbled(Garble::Utf8AsWindows, LargeSize / 2);
    const MixupChain chain({CodePage::Windows1251, CodePage::Utf8});
    for (auto _ : state) {
        benchmark::DoNotOptimize(chain.undo(text));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ApplyWinnerThroughUtf8)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
