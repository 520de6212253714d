// SPDX-FileCopyrightText: 2026 Разработчики Тримвеля
// SPDX-License-Identifier: MIT

#include "core/calculation.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

using trimvel::CalculateMeasuredValue;
using trimvel::CalculationOutcome;
using trimvel::OutcomeKind;
namespace warnings = trimvel::warnings;

// Feeds range ends and a current, as text, to the measured-value calculation and checks the kind
// and text of each outcome. One table of results and one of warnings run through a single
// parameterized test, and two small builders set the outcome kind for their rows. Standalone tests
// then cover the decimal separator and ranges with equal ends. The expected numbers follow minimum
// + (maximum - minimum) * (current - 4) / 16.
struct CalcCase {
    const char *name;
    std::string minText;
    std::string maxText;
    std::string currentText;
    OutcomeKind kind;
    // The formatted number for a result or the full message for a warning, compared byte for byte.
    std::string text;
};

// Name the case in test output instead of dumping its bytes.
void PrintTo(const CalcCase &c, std::ostream *os)
{
    *os << c.name;
}

class CalculationCases : public testing::TestWithParam<CalcCase>
{
};

TEST_P(CalculationCases, GivesTheExpectedOutcome)
{
    const CalcCase &c = GetParam();
    // No separator is passed, so these rows rest on the default argument, which has to write a
    // point: one row expects "53.125".
    const CalculationOutcome got = CalculateMeasuredValue(c.minText, c.maxText, c.currentText);
    EXPECT_EQ(got.kind, c.kind);
    EXPECT_EQ(got.text, c.text);
}

CalcCase result(const char *name, std::string min, std::string max, std::string current,
                std::string text)
{
    return {name,           std::move(min), std::move(max), std::move(current), OutcomeKind::Result,
            std::move(text)};
}

// Copies the message into the case, so that the row owns its text just as a result row does.
CalcCase warning(const char *name, std::string min, std::string max, std::string current,
                 std::string_view message)
{
    return {name,
            std::move(min),
            std::move(max),
            std::move(current),
            OutcomeKind::Warning,
            std::string(message)};
}

// GoogleTest builds the test's name from this, so a row's name must be unique within its table and
// hold just letters, digits and underscores.
std::string caseName(const testing::TestParamInfo<CalcCase> &info)
{
    return info.param.name;
}

// For 0 to 100 at 12, (12 - 4) / 16 is 0.5, which gives 50. Order matters near the top of the
// double range: for a maximum of 1e308 at 20, dividing 16 by 16 first stays finite, while 16 *
// 1e308 would already overflow.
INSTANTIATE_TEST_SUITE_P(
    Scaling, CalculationCases,
    testing::Values(result("lower_bound_gives_minimum", "0", "100", "4", "0"),
                    result("upper_bound_gives_maximum", "0", "100", "20", "100"),
                    result("midpoint", "0", "100", "12", "50"),
                    result("symmetric_range_midpoint", "-50", "50", "12", "0"),
                    result("symmetric_range_quarter", "-50", "50", "8", "-25"),
                    result("equal_ends_at_lower_bound", "10", "10", "4", "10"),
                    result("equal_ends_midway", "10", "10", "13.7", "10"),
                    result("equal_ends_at_upper_bound", "10", "10", "20", "10"),
                    result("sixteenth_of_unit_range", "0", "1", "5", "0.0625"),
                    result("minus_alone_reads_as_zero", "-", "10", "20", "10"),
                    result("second_point_in_current_ignored", "0", "100", "12.5.7", "53.125"),
                    result("fraction_formed_before_multiplying", "0", "1" + std::string(308, '0'),
                           "20", "1E+308"),
                    result("largest_span_at_lower_bound", "0", "1" + std::string(308, '0'), "4",
                           "0"),
                    result("fifteen_digit_rounding", "0", "0.3", "12", "0.15"),
                    result("blank_range_end_is_not_empty", " ", "5", "20", "5")),
    caseName);

// Rows with several faults at once pin the order of the checks: empty range end, reversed range,
// current outside 4 to 20, number too large. An empty current is not reported as an empty field;
// it reads as zero and so lies below 4. The ends -1e308 and 1e308 are finite, but their span of
// 2e308 exceeds the largest double, about 1.8e308, so the row warns even at 4, where the fraction
// is zero.
INSTANTIATE_TEST_SUITE_P(
    Warnings, CalculationCases,
    testing::Values(
        warning("all_empty", "", "", "", warnings::emptyField),
        warning("empty_minimum", "", "100", "12", warnings::emptyField),
        warning("empty_maximum", "0", "", "12", warnings::emptyField),
        warning("empty_field_wins_over_order", "", "-5", "99", warnings::emptyField),
        warning("reversed_range", "100", "0", "12", warnings::rangeOrder),
        warning("reversed_range_with_empty_current", "100", "0", "", warnings::rangeOrder),
        warning("reversed_range_with_bad_current", "100", "0", "99", warnings::rangeOrder),
        warning("empty_current_reads_zero", "0", "100", "", warnings::currentRange),
        warning("just_below_four", "0", "100", "3.99", warnings::currentRange),
        warning("just_above_twenty", "0", "100", "20.01", warnings::currentRange),
        warning("second_point_makes_current_low", "0", "100", "1.2.3", warnings::currentRange),
        warning("infinite_current", "0", "100", std::string(400, '9'), warnings::currentRange),
        warning("infinite_maximum", "0", std::string(400, '9'), "12", warnings::numberTooLarge),
        warning("infinite_minimum_below", "-" + std::string(400, '9'), "0", "12",
                warnings::numberTooLarge),
        warning("infinite_minimum_above_is_order", std::string(400, '9'), "0", "12",
                warnings::rangeOrder),
        // A range end beyond the double range warns last: each earlier warning comes first.
        warning("empty_minimum_before_infinite_maximum", "", "1e309", "12", warnings::emptyField),
        warning("empty_maximum_before_infinite_minimum", "-1e309", "", "12", warnings::emptyField),
        warning("infinite_maximum_below_is_order", "0", "-" + std::string(400, '9'), "12",
                warnings::rangeOrder),
        warning("bad_current_before_infinite_maximum", "0", "1e309", "25", warnings::currentRange),
        warning("empty_current_before_infinite_minimum", "-" + std::string(400, '9'), "0", "",
                warnings::currentRange),
        warning("bad_current_before_both_ends_infinite", "-1e309", "1e309", "3.99",
                warnings::currentRange),
        warning("span_leaves_double_range", "-1e308", "1e308", "12", warnings::numberTooLarge),
        warning("span_overflow_at_lower_bound", "-1e308", "1e308", "4", warnings::numberTooLarge),
        warning("current_range_checked_before_overflow", "-1e308", "1e308", "21",
                warnings::currentRange)),
    caseName);

TEST(CalculateMeasuredValue, UsesTheGivenDecimalSeparator)
{
    EXPECT_EQ(CalculateMeasuredValue("0", "1", "5", ","),
              (CalculationOutcome{OutcomeKind::Result, "0,0625"}));
    EXPECT_EQ(CalculateMeasuredValue("0", "100", "12.5", ","),
              (CalculationOutcome{OutcomeKind::Result, "53,125"}));
}

// Reading stops at 12, so the fraction is 8 / 16 and the result 50; if the separator also applied
// to reading, 12.5 would give "53,125".
TEST(CalculateMeasuredValue, InputsAreTypedWithPointWhateverTheSeparator)
{
    // A comma never reaches a box as typed text; pasted, it ends the number.
    EXPECT_EQ(CalculateMeasuredValue("0", "100", "12,5", ","),
              (CalculationOutcome{OutcomeKind::Result, "50"}));
}

TEST(CalculateMeasuredValue, EqualEndsGiveTheEndForEveryCurrent)
{
    // Counts whole tenths from 4.0 to 20.0, both bounds included; adding 0.1 to a double would
    // gather rounding error and could miss the last step.
    for (int tenths = 40; tenths <= 200; ++tenths) {
        const std::string current = std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
        EXPECT_EQ(CalculateMeasuredValue("10", "10", current).text, "10") << current;
    }
}

} // namespace
