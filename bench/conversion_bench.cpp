// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/conversion.h"
#include "core/memorycontrols.h"
#include "core/presets.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>

using namespace velmora;

namespace {

constexpr std::size_t InputSize = 64 * 1024 * 1024;

// Every byte code a Text can hold, 1 to 255, in random order. Each random word gives four
// codes, so that making the input takes little of the run.
Text variedText() {
    std::mt19937 random(1251);
    std::string bytes(InputSize, '\0');
    for (std::size_t i = 0; i < bytes.size(); i += 4) {
        std::uint32_t word = random();
        for (std::size_t k = 0; k < 4; ++k, word >>= 8) {
            // 0 to 255 scaled onto 1 to 255.
            bytes[i + k] = static_cast<char>(1 + (word & 0xFF) * 255 / 256);
        }
    }
    return Text::fromTrustedBytes(std::move(bytes));
}

SubstitutionTable simpleTable() {
    SubstitutionTable table;
    MemoryControls cells;
    applyPreset(table, cells, PresetMode::Simple);
    return table;
}

SubstitutionTable lowerCaseLayoutTable() {
    SubstitutionTable table;
    MemoryControls cells;
    applyPreset(table, cells, PresetMode::Simple);
    applyLayoutPairs(table, cells, LetterCase::Small);
    return table;
}

// Slot k holds k modulo 4 characters: none, one, two or three.
SubstitutionTable zeroToThreeCharacterTable() {
    SubstitutionTable table;
    for (std::size_t code = 1; code < SubstitutionTable::SlotCount; ++code) {
        table.setSlot(code, Text(std::string(code % 4, static_cast<char>(code))));
    }
    return table;
}

std::size_t expectedOutputSize(const Text& input, const SubstitutionTable& table) {
    std::size_t size = 0;
    for (const char byte : input.view()) {
        size += table.slot(static_cast<unsigned char>(byte)).size();
    }
    return size;
}

enum class Counted { InputBytes, OutputBytes };

void runConversion(benchmark::State& state, const SubstitutionTable& table, Counted counted) {
    const Text input = variedText();
    const std::size_t outputSize = expectedOutputSize(input, table);
    if (convertText(input, table, 0).size() != outputSize) {
        state.SkipWithError("the conversion gives the wrong length");
        return;
    }
    for (auto _ : state) {
        Text output = convertText(input, table, 0);
        benchmark::DoNotOptimize(output);
    }
    const std::size_t countedBytes = counted == Counted::InputBytes ? input.size() : outputSize;
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(countedBytes));
}

void BM_ConvertSimple(benchmark::State& state) {
    runConversion(state, simpleTable(), Counted::InputBytes);
}

// The same into one result kept from run to run, as a caller that converts again and again
// keeps it: no fresh buffer, no page touched for the first time.
void BM_ConvertSimpleIntoReused(benchmark::State& state) {
    const Text input = variedText();
    const SubstitutionTable table = simpleTable();
    Text output;
    convertTextInto(output, input, table, 0);
    if (output != convertText(input, table, 0)) {
        state.SkipWithError("the conversion into a reused text differs");
        return;
    }
    for (auto _ : state) {
        convertTextInto(output, input, table, 0);
        benchmark::DoNotOptimize(output.bytes().data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(input.size()));
}

// The floor for BM_ConvertSimpleIntoReused: a plain loop looking each byte up in a table of 256,
// into a buffer written before.
void BM_LookupIntoWrittenBuffer(benchmark::State& state) {
    const Text input = variedText();
    const SubstitutionTable table = simpleTable();
    std::array<char, 256> map{};
    for (std::size_t code = 1; code < map.size(); ++code) {
        map[code] = table.slot(code).view()[0];
    }
    std::string output(input.size(), '\0');
    const auto* in = reinterpret_cast<const unsigned char*>(input.bytes().data());
    for (auto _ : state) {
        char* out = output.data();
        for (std::size_t i = 0; i < input.size(); ++i) {
            out[i] = map[in[i]];
        }
        benchmark::DoNotOptimize(output.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(input.size()));
}

void BM_ConvertLowerCaseLayout(benchmark::State& state) {
    runConversion(state, lowerCaseLayoutTable(), Counted::InputBytes);
}

void BM_ConvertZeroToThreeCharacters(benchmark::State& state) {
    runConversion(state, zeroToThreeCharacterTable(), Counted::OutputBytes);
}

// The floor for the one-character tables: the same bytes copied with nothing looked up.
void BM_Memcpy(benchmark::State& state) {
    const Text input = variedText();
    std::string copy(input.size(), '\0');
    for (auto _ : state) {
        std::memcpy(copy.data(), input.bytes().data(), input.size());
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(input.size()));
}

// What any result of that size costs before a byte is converted: a new string, filled.
void BM_CopyIntoNewString(benchmark::State& state) {
    const Text input = variedText();
    for (auto _ : state) {
        std::string copy = input.bytes();
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(input.size()));
}

} // namespace

BENCHMARK(BM_ConvertSimple)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConvertSimpleIntoReused)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LookupIntoWrittenBuffer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConvertLowerCaseLayout)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConvertZeroToThreeCharacters)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Memcpy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyIntoNewString)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
