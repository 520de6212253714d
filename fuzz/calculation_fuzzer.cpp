// SPDX-FileCopyrightText: 2026 Разработчики Тримвеля
// SPDX-License-Identifier: MIT

// CalculateMeasuredValue on three texts cut from one input: the outcome is the one the ordered
// checks call for, and a result is a shown number within the range that reads back to itself.

#include "core/calculation.h"
#include "core/numbertext.h"
#include "fuzz/displayednumber.h"
#include "fuzz/property.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace {

using trimvel::CalculationOutcome;
using trimvel::OutcomeKind;
using trimvel::ParseLeadingNumber;
using trimvel::fuzz::Require;
namespace warnings = trimvel::warnings;

// Cuts the text up to the next line feed off `rest`, into a buffer of exactly its size so that
// the sanitizer catches a read past the end of any one box's text.
std::vector<char> cutLine(std::string_view &rest)
{
    const std::size_t end = rest.find('\n');
    const std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
    return {line.begin(), line.end()};
}

std::string_view view(const std::vector<char> &text)
{
    return {text.data(), text.size()};
}

// The warning the ordered checks give for these texts, or an empty view for a result.
std::string_view expectedWarning(std::string_view minText, std::string_view maxText,
                                 std::string_view currentText)
{
    if (minText.empty() || maxText.empty())
        return warnings::emptyField;
    const double min = ParseLeadingNumber(minText);
    const double max = ParseLeadingNumber(maxText);
    if (min > max)
        return warnings::rangeOrder;
    const double current = ParseLeadingNumber(currentText);
    if (current < 4.0 || current > 20.0)
        return warnings::currentRange;
    // With finite ends and a fraction from 0 to 1, a span beyond the double range makes the
    // value leave it.
    if (!std::isfinite(min) || !std::isfinite(max) || !std::isfinite(max - min))
        return warnings::numberTooLarge;
    return {};
}

// Whether a value within the range may still round past the largest double on its way: each
// step rounds once, so only a maximum within a few units in the last place of it can.
bool mayRoundPastLargestDouble(double max)
{
    return max > std::numeric_limits<double>::max() * (1 - 1e-15);
}

} // namespace

// Input: one byte, "," for a comma as the separator (anything else picks "."), then the minimum,
// the maximum and the current, cut at the first two line feeds.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::string_view separator = data[0] == ',' ? "," : ".";
    std::string_view rest(reinterpret_cast<const char *>(data) + 1, size - 1);
    const std::vector<char> minText = cutLine(rest);
    const std::vector<char> maxText = cutLine(rest);
    const std::vector<char> currentText(rest.begin(), rest.end());

    const CalculationOutcome outcome =
        trimvel::CalculateMeasuredValue(view(minText), view(maxText), view(currentText), separator);
    const std::string_view warning =
        expectedWarning(view(minText), view(maxText), view(currentText));
    if (!warning.empty()) {
        Require(outcome.kind == OutcomeKind::Warning && outcome.text == warning,
                "the first failing check gives its warning", outcome.text);
        return 0;
    }
    if (outcome.kind == OutcomeKind::Warning && outcome.text == warnings::numberTooLarge &&
        mayRoundPastLargestDouble(ParseLeadingNumber(view(maxText))))
        return 0;
    Require(outcome.kind == OutcomeKind::Result, "texts that pass every check give a result",
            outcome.text);

    const double shown = trimvel::fuzz::CheckDisplayedNumber(outcome.text, separator);
    if (std::isinf(shown))
        return 0; // the largest doubles, checked by CheckDisplayedNumber

    const double min = ParseLeadingNumber(view(minText));
    const double max = ParseLeadingNumber(view(maxText));
    const double current = ParseLeadingNumber(view(currentText));
    // At 4 mA, or with equal ends, nothing is added to the minimum: the result is its text.
    if (current == 4.0 || min == max) {
        Require(outcome.text == trimvel::FormatGeneralNumber(min, separator),
                "4 mA and equal ends give the minimum", outcome.text);
    }
    // Each of the five steps rounds once, and showing rounds to 15 digits: a few units in the
    // 15th digit of the larger end cover all of it.
    const double slack = 1e-14 * std::max(std::fabs(min), std::fabs(max));
    Require(shown >= min - slack && shown <= max + slack, "the result lies within the range",
            outcome.text);
    return 0;
}
