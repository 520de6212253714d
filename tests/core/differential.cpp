// SPDX-FileCopyrightText: 2026 Разработчики Тримвеля
// SPDX-License-Identifier: MIT

// The core on the architecture it was built for, against answers that do not depend on it: the
// calculation against the results that the reference architecture (amd64) wrote with this same
// program, the number text against the C library's printf and the parser against its strtod. A
// million cases each, so that a fault in one case of a hundred thousand shows all but surely.
//
//   core_differential write FILE [COUNT]     the calculation's results, one a line, to FILE
//   core_differential compare FILE [COUNT]   the same calculations, each against FILE's line
//   core_differential c-library [COUNT]      number text and parser against printf and strtod
//
// The cases come from std::mt19937_64, whose sequence the C++ standard fixes, through integer
// steps only, so that every architecture types the same texts into the calculator.

#include "core/calculation.h"
#include "core/numbertext.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <random>
#include <string>
#include <string_view>

namespace {

using trimvel::CalculateMeasuredValue;
using trimvel::FormatGeneralNumber;
using trimvel::ParseLeadingNumber;

constexpr std::uint64_t defaultCount = 1'000'000;
constexpr int reportedDifferences = 10;

class Cases
{
  public:
    explicit Cases(std::uint64_t seed) : m_rng(seed) {}

    std::uint64_t bits() { return m_rng(); }
    std::uint64_t below(std::uint64_t n) { return m_rng() % n; }

    std::string digits(int count)
    {
        std::string text;
        for (int i = 0; i < count; ++i)
            text += static_cast<char>('0' + below(10));
        return text;
    }

    // A range end as an engineer types one: up to 15 significant digits, below 10^6.
    std::string ordinary()
    {
        const int count = 1 + static_cast<int>(below(15));
        const std::string all = digits(count);
        const int whole =
            static_cast<int>(below(static_cast<std::uint64_t>(std::min(count, 6)) + 1));
        if (whole == 0)
            return "0." + std::string(below(4), '0') + all;
        if (whole == count)
            return all;
        return all.substr(0, whole) + "." + all.substr(whole);
    }

    // Anywhere in the double range and past both its ends: the overflow and underflow paths.
    std::string wide()
    {
        const int count = 1 + static_cast<int>(below(17));
        std::string text = digits(count);
        if (count > 1 && below(2) == 0)
            text.insert(1, ".");
        const int exponent = static_cast<int>(below(660)) - 340;
        return text + "e" + std::to_string(exponent);
    }

    // Near the top of the double range and at the edge of the subnormals, where a wider
    // register or a misplaced rounding would first show.
    std::string edge()
    {
        static constexpr std::string_view tops[] = {"1.7976931348623157e308",
                                                    "1.797693134862315e308",
                                                    "1.7976931348623158e308",
                                                    "9e307",
                                                    "1e308",
                                                    "8.98846567431158e307"};
        static constexpr std::string_view bottoms[] = {"2.2250738585072014e-308", "4.9e-324",
                                                       "2.4703282292062327e-324", "1e-320",
                                                       "2.2250738585072011e-308"};
        if (below(2) == 0)
            return std::string(tops[below(std::size(tops))]);
        return std::string(bottoms[below(std::size(bottoms))]);
    }

    std::string signedEnd(std::string magnitude)
    {
        return below(2) == 0 ? "-" + magnitude : magnitude;
    }

    struct Calculation {
        std::string min, max, current;
    };

    Calculation calculation()
    {
        Calculation c;
        const auto kind = below(20);
        if (kind < 17) {
            // Mostly ranges across zero, so that most cases give a value rather than a warning.
            c.min = (kind < 9 ? "-" : "") + ordinary();
            c.max = ordinary();
        } else if (kind < 19) {
            c.min = signedEnd(wide());
            c.max = signedEnd(wide());
        } else {
            c.min = "-" + edge();
            c.max = below(2) == 0 ? edge() : wide();
        }
        const auto whole = 4 + below(17);
        c.current = std::to_string(whole);
        if (whole < 20 && below(4) != 0)
            c.current += "." + digits(1 + static_cast<int>(below(10)));
        return c;
    }

  private:
    std::mt19937_64 m_rng;
};

constexpr std::uint64_t calculationSeed = 20'260'101;
constexpr std::uint64_t numberTextSeed = 20'260'102;
constexpr std::uint64_t parserSeed = 20'260'103;

std::string outcome(const Cases::Calculation &c)
{
    return CalculateMeasuredValue(c.min, c.max, c.current).text;
}

int write(const char *file, std::uint64_t count)
{
    std::ofstream out(file, std::ios::binary);
    Cases cases(calculationSeed);
    for (std::uint64_t i = 0; i < count; ++i)
        out << outcome(cases.calculation()) << '\n';
    out.close();
    if (!out) {
        std::cerr << "cannot write " << file << '\n';
        return 2;
    }
    return 0;
}

int compare(const char *file, std::uint64_t count)
{
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::cerr << "cannot read the reference results " << file << '\n';
        return 2;
    }
    Cases cases(calculationSeed);
    std::uint64_t differ = 0;
    std::string expected;
    for (std::uint64_t i = 0; i < count; ++i) {
        const Cases::Calculation c = cases.calculation();
        if (!std::getline(in, expected)) {
            std::cerr << file << " ends after " << i << " results, " << count
                      << " were asked for\n";
            return 1;
        }
        const std::string actual = outcome(c);
        if (actual != expected && ++differ <= reportedDifferences) {
            std::cout << "case " << i << ": " << c.min << " / " << c.max << " / " << c.current
                      << " gives " << actual << ", the reference " << expected << '\n';
        }
    }
    std::cout << differ << " of " << count << " calculations differ from the reference\n";
    return differ == 0 ? 0 : 1;
}

std::string printfGeneral(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.15G", value);
    return text;
}

int againstCLibrary(std::uint64_t count)
{
    std::uint64_t differ = 0;
    const auto report = [&differ](const std::string &what) {
        if (++differ <= reportedDifferences)
            std::cout << what << '\n';
    };

    // Every kind of double: random bit patterns reach every exponent, typed numbers the digits
    // users see.
    Cases texts(numberTextSeed);
    for (std::uint64_t i = 0; i < count; ++i) {
        double value = 0;
        if (texts.below(2) == 0)
            value = std::bit_cast<double>(texts.bits());
        else
            value = std::strtod(texts.signedEnd(texts.ordinary()).c_str(), nullptr);
        if (!std::isfinite(value))
            continue;
        // The calculator never shows "-0", which printf writes for negative zero.
        const std::string expected = value == 0 ? "0" : printfGeneral(value);
        const std::string actual = FormatGeneralNumber(value);
        if (actual != expected)
            report("number text of " + printfGeneral(value) + ": " + actual + ", printf " +
                   expected);
    }

    Cases numbers(parserSeed);
    for (std::uint64_t i = 0; i < count; ++i) {
        const auto kind = numbers.below(10);
        const std::string text = numbers.signedEnd(kind < 6   ? numbers.ordinary()
                                                   : kind < 9 ? numbers.wide()
                                                              : numbers.edge());
        const double expected = std::strtod(text.c_str(), nullptr);
        const double actual = ParseLeadingNumber(text);
        if (std::bit_cast<std::uint64_t>(actual) != std::bit_cast<std::uint64_t>(expected)) {
            char shown[2][40];
            std::snprintf(shown[0], sizeof shown[0], "%a", actual);
            std::snprintf(shown[1], sizeof shown[1], "%a", expected);
            report("reading " + text + ": " + shown[0] + ", strtod " + shown[1]);
        }
    }

    std::cout << differ << " of " << 2 * count
              << " number texts and readings differ from the C library\n";
    return differ == 0 ? 0 : 1;
}

std::uint64_t countArgument(int argc, char **argv, int index)
{
    if (argc <= index)
        return defaultCount;
    return std::strtoull(argv[index], nullptr, 10);
}

} // namespace

int main(int argc, char **argv)
{
    const std::string_view mode = argc > 1 ? argv[1] : "";
    if (mode == "write" && argc > 2)
        return write(argv[2], countArgument(argc, argv, 3));
    if (mode == "compare" && argc > 2)
        return compare(argv[2], countArgument(argc, argv, 3));
    if (mode == "c-library")
        return againstCLibrary(countArgument(argc, argv, 2));
    std::cerr << "usage: core_differential write FILE [COUNT] | compare FILE [COUNT] | "
                 "c-library [COUNT]\n";
    return 2;
}
