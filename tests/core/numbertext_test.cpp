// SPDX-FileCopyrightText: 2026 Разработчики Тримвеля
// SPDX-License-Identifier: MIT

#include "core/numbertext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>

namespace {

using trimvel::FormatGeneralNumber;
using trimvel::ParseLeadingNumber;

// Checks the conversion between text and double in both directions. Reading is tested through
// tables of typed and pasted texts, which fix where a number ends and how it is rounded, down to
// the sign of zero. Writing is tested through a table that gives each value once with a point and
// once with a comma, in a form of at most fifteen significant digits. Separate tests cover a very
// long input and unusual separators.
struct ParseCase {
    const char *name;
    // An owning string, because several rows build their text at run time from long runs of zeros
    // or nines.
    std::string text;
    double value;
};

// Name the case in test output instead of dumping its bytes.
void PrintTo(const ParseCase &c, std::ostream *os)
{
    *os << c.name;
}

class ParseCases : public testing::TestWithParam<ParseCase>
{
};

TEST_P(ParseCases, ReadsTheLeadingNumber)
{
    const ParseCase &c = GetParam();
    const double got = ParseLeadingNumber(c.text);
    // Bit-exact: the reading must be the correctly rounded double, not merely close to it.
    EXPECT_EQ(got, c.value) << '"' << c.text << '"';
    // Needed beside the comparison above, since -0.0 == 0.0 holds and a lost minus sign would go
    // unnoticed there.
    EXPECT_EQ(std::signbit(got), std::signbit(c.value)) << '"' << c.text << '"';
}

std::string paramName(const testing::TestParamInfo<ParseCase> &info)
{
    return info.param.name;
}

// Several rows sit where a shortcut in the conversion would show. 9007199254740993 is 2^53 + 1,
// halfway between two doubles, and goes to the even one, 2^53. In 3e30 the power of ten lies past
// 10^22, the last one a double holds exactly. At the small end, 320 zeros before the 5 give the
// subnormal 5e-321, while 399 zeros before the 1 give 1e-400, which underflows to zero.
INSTANTIATE_TEST_SUITE_P(
    TypedTexts, ParseCases,
    testing::Values(
        ParseCase{"plain_decimal", "12.5", 12.5}, ParseCase{"negative_integer", "-3", -3.0},
        ParseCase{"leading_point", ".5", 0.5}, ParseCase{"minus_leading_point", "-.5", -0.5},
        ParseCase{"trailing_point", "5.", 5.0}, ParseCase{"second_point_ends_number", "1.2.3", 1.2},
        ParseCase{"inner_minus_ends_number", "12-3", 12.0}, ParseCase{"minus_alone", "-", 0.0},
        ParseCase{"point_alone", ".", 0.0}, ParseCase{"empty", "", 0.0},
        ParseCase{"double_minus", "--1", 0.0}, ParseCase{"minus_point_alone", "-.", 0.0},
        ParseCase{"trailing_minus", "5-", 5.0}, ParseCase{"leading_zeros", "007", 7.0},
        ParseCase{"tenth_correctly_rounded", "0.1", 0.1},
        ParseCase{"negative_zero_keeps_sign", "-0", -0.0},
        ParseCase{"long_fraction_rounds_once", "0.30000000000000001665", 0.3},
        ParseCase{"three_hundred_zeros_then_one", "0." + std::string(399, '0') + "1", 0.0},
        ParseCase{"tiny_reads_as_subnormal", "0." + std::string(320, '0') + "5", 5e-321},
        ParseCase{"largest_double", "1" + std::string(308, '0'), 1e308},
        // Sixteen digits times 10^17: one rounding gives ...fb, the x87 unit's two give ...fa.
        ParseCase{"digits_times_power_rounded_once", "-4.085193210393436e32",
                  -0x1.4243d1e3791fbp+108},
        ParseCase{"few_digits_past_ten_to_22", "3e30", 3e30},
        ParseCase{"one_past_exact_digits_ties_to_even", "9007199254740993", 9007199254740992.0},
        ParseCase{"beyond_double_is_infinite", "1" + std::string(309, '0'),
                  std::numeric_limits<double>::infinity()},
        ParseCase{"beyond_double_negative", "-" + std::string(400, '9'),
                  -std::numeric_limits<double>::infinity()}),
    paramName);

// Text that reaches a box by pasting rather than typing.
INSTANTIATE_TEST_SUITE_P(
    PastedTexts, ParseCases,
    testing::Values(ParseCase{"leading_blanks_skipped", "  \t42", 42.0},
                    ParseCase{"no_break_space_skipped",
                              "\xC2\xA0"
                              "7.5",
                              7.5},
                    ParseCase{"plus_sign_accepted", "+2.5", 2.5},
                    ParseCase{"exponent_from_datasheet", " 1.5e3", 1500.0},
                    ParseCase{"upper_case_negative_exponent", "25E-1", 2.5},
                    ParseCase{"exponent_with_plus", "1e+2", 100.0},
                    ParseCase{"incomplete_exponent_ignored", "1e", 1.0},
                    ParseCase{"signed_incomplete_exponent_ignored", "1e+", 1.0},
                    ParseCase{"exponent_needs_a_mantissa_digit", "e5", 0.0},
                    ParseCase{"huge_exponent_is_infinite", "1e99999999999999999999",
                              std::numeric_limits<double>::infinity()},
                    ParseCase{"huge_negative_exponent_is_zero", "1e-99999999999999999999", 0.0},
                    ParseCase{"zero_with_huge_exponent", "0e99999", 0.0},
                    ParseCase{"blank_after_sign_ends_number", "- 5", 0.0},
                    ParseCase{"sign_then_blank_then_digit", "+ 5", 0.0},
                    ParseCase{"hex_prefix_reads_zero", "0x1A", 0.0},
                    ParseCase{"infinity_word_reads_zero", "inf", 0.0},
                    ParseCase{"nan_word_reads_zero", "nan", 0.0},
                    ParseCase{"comma_ends_number", "12,5", 12.0},
                    ParseCase{"cyrillic_ends_number", "12мА", 12.0},
                    ParseCase{"thin_space_not_a_blank",
                              "\xE2\x80\x89"
                              "5",
                              0.0}),
    paramName);

TEST(ParseLeadingNumber, MegabyteOfDigitsReadsAsInfinity)
{
    // 1 << 20 is 1048576 digits, far past the 309 that the largest double has, so the value must
    // overflow to infinity without the length itself causing trouble.
    EXPECT_EQ(ParseLeadingNumber(std::string(1 << 20, '7')),
              std::numeric_limits<double>::infinity());
}

struct FormatCase {
    const char *name;
    double value;
    const char *point;
    const char *comma;
};

// Name the case in test output instead of dumping its bytes.
void PrintTo(const FormatCase &c, std::ostream *os)
{
    *os << c.name;
}

class FormatCases : public testing::TestWithParam<FormatCase>
{
};

// Both separators are tried on the same value, so a row also shows that the separator changes
// nothing but the decimal mark: "1E+15" is the same in both columns.
TEST_P(FormatCases, WritesGeneralForm)
{
    const FormatCase &c = GetParam();
    EXPECT_EQ(FormatGeneralNumber(c.value, "."), c.point);
    EXPECT_EQ(FormatGeneralNumber(c.value, ","), c.comma);
}

// Plain form covers decimal exponents from -4 to 14, so 0.0001 stays plain and 0.00001 becomes
// "1E-05", with at least two exponent digits. The form is chosen after rounding to fifteen digits:
// 999999999999999.9 rounds up to 10^15 and so takes the exponent form. Trailing zeros go, which
// turns 0.1 + 0.2 into "0.3".
INSTANTIATE_TEST_SUITE_P(
    Values, FormatCases,
    testing::Values(
        FormatCase{"zero", 0.0, "0", "0"}, FormatCase{"negative_zero_has_no_sign", -0.0, "0", "0"},
        FormatCase{"integer", 50.0, "50", "50"},
        FormatCase{"negative_integer", -25.0, "-25", "-25"},
        FormatCase{"fraction", 12.5, "12.5", "12,5"},
        FormatCase{"sixteenth", 0.0625, "0.0625", "0,0625"},
        FormatCase{"sum_rounds_to_fifteen_digits", 0.1 + 0.2, "0.3", "0,3"},
        FormatCase{"one_third", 1.0 / 3.0, "0.333333333333333", "0,333333333333333"},
        FormatCase{"two_thirds_round_up", 2.0 / 3.0, "0.666666666666667", "0,666666666666667"},
        FormatCase{"fifteen_digit_integer", 123456789012345.0, "123456789012345",
                   "123456789012345"},
        FormatCase{"fourteen_nines_plain", 99999999999999.0, "99999999999999", "99999999999999"},
        FormatCase{"largest_plain_exponent_fourteen", 999999999999999.0, "999999999999999",
                   "999999999999999"},
        FormatCase{"rounding_carries_into_exponent_form", 999999999999999.9, "1E+15", "1E+15"},
        FormatCase{"ten_to_fifteen", 1e15, "1E+15", "1E+15"},
        FormatCase{"smallest_plain", 0.0001, "0.0001", "0,0001"},
        FormatCase{"first_small_exponent", 0.00001, "1E-05", "1E-05"},
        FormatCase{"small_with_fraction", 0.00000625, "6.25E-06", "6,25E-06"},
        FormatCase{"negative_exponent_form", -1.5e20, "-1.5E+20", "-1,5E+20"},
        FormatCase{"largest_double", std::numeric_limits<double>::max(), "1.79769313486232E+308",
                   "1,79769313486232E+308"},
        FormatCase{"smallest_subnormal", std::numeric_limits<double>::denorm_min(),
                   "4.94065645841247E-324", "4,94065645841247E-324"},
        FormatCase{"ten_to_308", 1e308, "1E+308", "1E+308"},
        FormatCase{"no_grouping", 1234567.0, "1234567", "1234567"}),
    [](const testing::TestParamInfo<FormatCase> &info) { return std::string(info.param.name); });

TEST(FormatGeneralNumber, SeparatorMayBeAnyUtf8Text)
{
    // The expected literal is split before the 5 because a hex escape takes in as many hex digits
    // as follow, and "\xAB5" would be read as one escape.
    EXPECT_EQ(FormatGeneralNumber(2.5, "\xD9\xAB"), "2\xD9\xAB"
                                                    "5"); // Arabic decimal separator
    // Longer than the number itself, so the output cannot rely on room for a one-byte separator:
    // the expected text comes to 48 bytes, 40 of them separator.
    const std::string longSeparator(40, '_');
    EXPECT_EQ(FormatGeneralNumber(-6.25e-6, longSeparator), "-6" + longSeparator + "25E-06");
}

} // namespace
