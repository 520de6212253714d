// SPDX-FileCopyrightText: 2026 Разработчики Тримвеля
// SPDX-License-Identifier: MIT

// Cost of one press of the calculate button, against the floor of the conversions it cannot
// avoid: three correctly rounded text-to-double reads and one 15-digit double-to-text write.
// Reported as the ratio CalculateTypical / Floor, both measured in the same run.
#include "core/calculation.h"
#include "core/numbertext.h"

#include <benchmark/benchmark.h>

#include <array>
#include <charconv>
#include <string_view>

namespace {

constexpr std::string_view minText = "-50";
constexpr std::string_view maxText = "150.5";
constexpr std::string_view currentText = "12.37";

double readFloor(std::string_view text)
{
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

void Floor(benchmark::State &state)
{
    for (auto _ : state) {
        const double min = readFloor(minText);
        const double max = readFloor(maxText);
        // Not const: the compiler must take the current as changed here, and cannot fold it.
        double current = readFloor(currentText);
        benchmark::DoNotOptimize(current);
        const double value = min + (max - min) * ((current - 4) / 16);
        std::array<char, 32> out{};
        auto r = std::to_chars(out.data(), out.data() + out.size(), value,
                               std::chars_format::general, 15);
        benchmark::DoNotOptimize(r.ptr);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(Floor);

void CalculateTypical(benchmark::State &state)
{
    for (auto _ : state) {
        auto outcome = trimvel::CalculateMeasuredValue(minText, maxText, currentText);
        benchmark::DoNotOptimize(outcome);
    }
}
BENCHMARK(CalculateTypical);

void ParseTypical(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(trimvel::ParseLeadingNumber(maxText));
}
BENCHMARK(ParseTypical);

void FormatTypical(benchmark::State &state)
{
    double value = 65.1331250000000;
    for (auto _ : state) {
        benchmark::DoNotOptimize(value);
        auto text = trimvel::FormatGeneralNumber(value, ",");
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(FormatTypical);

} // namespace

BENCHMARK_MAIN();
