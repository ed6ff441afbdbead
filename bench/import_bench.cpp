// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/memorycontrols.h"
#include "core/presets.h"
#include "reshape/droppedfileimport.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <random>
#include <string>

using namespace velmora;

namespace {

constexpr std::size_t DroppedFileSize = 10 * 1024 * 1024;

// Every byte value, in random order, as a binary file would hold them.
std::string variedBytes() {
    std::mt19937 random(1251);
    std::uniform_int_distribution<int> anyByte(0, 255);
    std::string bytes(DroppedFileSize, '\0');
    for (char& byte : bytes) {
        byte = static_cast<char>(anyByte(random));
    }
    return bytes;
}

std::array<Text, 256> simpleCells() {
    SubstitutionTable table;
    MemoryControls cells;
    applyPreset(table, cells, PresetMode::Simple);
    return cellTextsOf(cells);
}

// Simple, but byte 0 as one character too, so that every byte goes through the byte map.
std::array<Text, 256> oneCharacterCells() {
    std::array<Text, 256> cells = simpleCells();
    cells[0] = Text("0");
    return cells;
}

// Cell k holds k modulo 4 characters: empty, one, two or three.
std::array<Text, 256> zeroToThreeCharacterCells() {
    std::array<Text, 256> cells;
    for (std::size_t code = 0; code < cells.size(); ++code) {
        cells[code] = Text(std::string(code % 4, 'x'));
    }
    return cells;
}

void runImport(benchmark::State& state, const std::array<Text, 256>& cells) {
    const std::string bytes = variedBytes();
    for (auto _ : state) {
        benchmark::DoNotOptimize(importBytes(bytes, cells));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(bytes.size()));
}

void BM_ImportSimpleCells(benchmark::State& state) {
    runImport(state, simpleCells());
}

void BM_ImportOneCharacterCells(benchmark::State& state) {
    runImport(state, oneCharacterCells());
}

void BM_ImportZeroToThreeCharacterCells(benchmark::State& state) {
    runImport(state, zeroToThreeCharacterCells());
}

} // namespace

BENCHMARK(BM_ImportSimpleCells)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportOneCharacterCells)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportZeroToThreeCharacterCells)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
