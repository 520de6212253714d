// SPDX-FileCopyrightText: 2026 Разработчики Тримвеля
// SPDX-License-Identifier: MIT

#include "core/calculation.h"

#include "core/numbertext.h"

#include <cfloat>
#include <cmath>

// Each step below rounds once, to double, as on every architecture the program is tested on. A
// target that keeps doubles in wider registers (i386's x87 unit) would show other last digits.
static_assert(FLT_EVAL_METHOD == 0 || FLT_EVAL_METHOD == 1,
              "the calculation needs double arithmetic without excess precision (on i386: SSE2)");

namespace trimvel {

namespace {

constexpr double lowerCurrentBound = 4.0;  // mA, stands for the minimum
constexpr double upperCurrentBound = 20.0; // mA, stands for the maximum
// The 16 mA the loop's current spans, written as the divisor it is in
// value = min + (max - min) * ((current - 4) / 16) rather than computed from the two bounds.
constexpr double currentSpan = 16.0;

CalculationOutcome warning(std::string_view message)
{
    return {OutcomeKind::Warning, std::string(message)};
}

} // namespace

CalculationOutcome CalculateMeasuredValue(std::string_view minText, std::string_view maxText,
                                          std::string_view currentText,
                                          std::string_view decimalSeparator)
{
    // Only the range ends count as empty: an empty current reads as 0 and fails the range test.
    if (minText.empty() || maxText.empty())
        return warning(warnings::emptyField);

    const double min = ParseLeadingNumber(minText);
    const double max = ParseLeadingNumber(maxText);
    if (min > max)
        return warning(warnings::rangeOrder);

    const double current = ParseLeadingNumber(currentText);
    if (current < lowerCurrentBound || current > upperCurrentBound)
        return warning(warnings::currentRange);

    if (!std::isfinite(min) || !std::isfinite(max))
        return warning(warnings::numberTooLarge);

    // One rounding per step, in this order: the fraction is formed before the span is scaled,
    // so a span near the top of the double range does not overflow on the way.
    const double span = max - min;
    const double offset = current - lowerCurrentBound;
    const double fraction = offset / currentSpan;
    const double scaled = span * fraction;
    const double value = min + scaled;

    // A span beyond the double range makes the value infinite or undefined; never show either.
    if (!std::isfinite(value))
        return warning(warnings::numberTooLarge);

    return {OutcomeKind::Result, FormatGeneralNumber(value, decimalSeparator)};
}

} // namespace trimvel
