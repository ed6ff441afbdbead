// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the benchmarks of the window's widgets share: their text and their main().

#include "core/text.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstddef>
#include <string>

namespace velmora {

// Lines of 80 characters from 0x20 to 0xFE, each ended by CR LF, at least `size` bytes.
inline Text linesOfText(std::size_t size, std::size_t seed) {
    std::string text;
    text.reserve(size + 82);
    while (text.size() < size) {
        for (int column = 0; column < 80; ++column) {
            seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
            text += static_cast<char>(0x20 + (seed >> 33) % 0xDF);
        }
        text += "\r\n";
    }
    return Text::fromTrustedBytes(std::move(text));
}

// Runs the registered benchmarks in an offscreen application.
inline int runOffscreenBenchmarks(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace velmora
