// SPDX-FileCopyrightText: 2026 Разработчики Тримвеля
// SPDX-License-Identifier: MIT

#include "core/keyfilter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>

namespace {

using trimvel::NumericKeyFilter;
using trimvel::SignedNumericKeyFilter;

// What a box inserts for a typed code, written out from the typing rules rather than the code:
// digits, "." and Backspace pass, "," becomes ".", "-" passes only where signed, all else drops.
char16_t expectedInsert(char16_t code, bool signedBox)
{
    // Zero stands for a dropped character, while Backspace passes as its own code 8, so the two
    // stay distinct.
    switch (code) {
    case u'0':
    case u'1':
    case u'2':
    case u'3':
    case u'4':
    case u'5':
    case u'6':
    case u'7':
    case u'8':
    case u'9':
    case u'.':
    case 8:
        return code;
    case u',':
        return u'.';
    case u'-':
        return signedBox ? u'-' : 0;
    default:
        return 0;
    }
}

// A filter takes a single 16-bit code, so its whole input space can be checked instead of a
// sample.
TEST(KeyFilter, EveryCharacterCodeMatchesTheTable)
{
    // The counter is wider than char16_t, which would wrap from 0xFFFF back to 0 and never end the
    // loop.
    for (std::uint32_t i = 0; i <= 0xFFFF; ++i) {
        const auto code = static_cast<char16_t>(i);
        // ASSERT stops at the first mismatch, so one wrong rule does not print thousands of
        // failures.
        ASSERT_EQ(NumericKeyFilter(code), expectedInsert(code, false)) << "code " << i;
        ASSERT_EQ(SignedNumericKeyFilter(code), expectedInsert(code, true)) << "code " << i;
    }
}

struct FilterCase {
    const char *name;
    char16_t typed;
    char16_t unsignedBox;
    char16_t signedBox;
};

// Name the case in test output instead of dumping its bytes.
void PrintTo(const FilterCase &c, std::ostream *os)
{
    *os << c.name;
}

class KeyFilterCases : public testing::TestWithParam<FilterCase>
{
};

TEST_P(KeyFilterCases, InsertsWhatTheBoxShouldShow)
{
    const FilterCase &c = GetParam();
    EXPECT_EQ(NumericKeyFilter(c.typed), c.unsignedBox);
    EXPECT_EQ(SignedNumericKeyFilter(c.typed), c.signedBox);
}

// The expected codes are literals and do not come from expectedInsert, so a mistake in that
// function shows up as a disagreement between the two tests. The minus row is the one where the
// boxes differ. The full-width digit guards against a filter that accepts digits by their Unicode
// class rather than by the range 0 to 9.
INSTANTIATE_TEST_SUITE_P(
    NamedKeys, KeyFilterCases,
    testing::Values(
        FilterCase{"digit_zero", u'0', u'0', u'0'}, FilterCase{"digit_nine", u'9', u'9', u'9'},
        FilterCase{"point_kept", u'.', u'.', u'.'},
        FilterCase{"comma_becomes_point", u',', u'.', u'.'},
        FilterCase{"minus_only_in_minimum_box", u'-', 0, u'-'},
        FilterCase{"backspace_kept", 8, 8, 8}, FilterCase{"enter_dropped", 13, 0, 0},
        FilterCase{"escape_dropped", 27, 0, 0}, FilterCase{"ctrl_c_dropped", 3, 0, 0},
        FilterCase{"ctrl_v_dropped", 22, 0, 0}, FilterCase{"ctrl_x_dropped", 24, 0, 0},
        FilterCase{"ctrl_z_dropped", 26, 0, 0}, FilterCase{"blank_dropped", u' ', 0, 0},
        FilterCase{"plus_dropped", u'+', 0, 0}, FilterCase{"latin_e_dropped", u'e', 0, 0},
        FilterCase{"cyrillic_be_dropped", u'б', 0, 0},
        FilterCase{"cyrillic_yu_dropped", u'ю', 0, 0}, FilterCase{"nul_dropped", 0, 0, 0},
        FilterCase{"fullwidth_digit_dropped", u'１', 0, 0}),
    [](const testing::TestParamInfo<FilterCase> &info) { return std::string(info.param.name); });

} // namespace
