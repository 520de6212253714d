// SPDX-FileCopyrightText: 2026 Разработчики Тримвеля
// SPDX-License-Identifier: MIT

#include "core/numbertext.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <system_error>

// The exact reading below rounds its one step to double, as every architecture's SSE or FPU does.
static_assert(FLT_EVAL_METHOD == 0 || FLT_EVAL_METHOD == 1,
              "reading numbers needs double arithmetic without excess precision (on i386: SSE2)");

namespace trimvel {

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Length of the blank at the start of `text`: space, tab or a UTF-8 no-break space, all of which
// arrive when a figure is pasted from a datasheet or a spreadsheet.
std::size_t blankLength(std::string_view text)
{
    if (text.empty())
        return 0;
    if (text[0] == ' ' || text[0] == '\t')
        return 1;
    if (text.starts_with("\xC2\xA0"))
        return 2;
    return 0;
}

// Decimal order of magnitude of the accepted digits, used only to tell an overflow from an
// underflow when the digits do not fit a double. Saturates rather than wrapping.
std::int64_t orderOfMagnitude(std::string_view mantissa, std::int64_t exponent)
{
    const std::size_t integerDigits = std::min(mantissa.find('.'), mantissa.size());
    // Order of the next digit, relative to the first integer digit.
    auto position = static_cast<std::int64_t>(integerDigits) - 1;
    for (char c : mantissa) {
        if (c == '.')
            continue;
        if (c != '0')
            return position + exponent;
        --position;
    }
    return std::numeric_limits<std::int64_t>::min() / 2;
}

// Digits that a double holds exactly, times or over a power of ten that it holds exactly, are one
// multiplication or division from the nearest double, rounded once. Worked out here, in the core's
// own arithmetic: the C++ library takes the same step itself, and on i386 it is compiled for the
// x87 unit, which rounds that step twice and misses the nearest double now and then. False when
// the number needs more than that step; the library's other ways are integer arithmetic.
bool readExactly(std::string_view mantissa, std::int64_t exponent, double &value)
{
    static constexpr std::array<double, 23> powersOfTen = {
        1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
        1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    constexpr std::int64_t largestPower = powersOfTen.size() - 1;
    constexpr std::uint64_t exactDigits = std::uint64_t{1} << 53;
    constexpr int mostDigits = 19; // always within 64 bits

    std::uint64_t digits = 0;
    int count = 0;
    std::int64_t scale = exponent;
    bool afterPoint = false;
    for (const char c : mantissa) {
        if (c == '.') {
            afterPoint = true;
            continue;
        }
        if (afterPoint)
            --scale;
        if (count == 0 && c == '0')
            continue;
        if (++count > mostDigits)
            return false;
        digits = digits * 10 + static_cast<std::uint64_t>(c - '0');
    }
    if (digits == 0) {
        value = 0.0;
        return true;
    }
    // Few digits and a power beyond 10^22: the surplus powers join the digits while they stay
    // exact.
    for (; scale > largestPower && digits <= exactDigits / 10; --scale)
        digits *= 10;
    if (digits > exactDigits || scale > largestPower || scale < -largestPower)
        return false;
    const auto exactValue = static_cast<double>(digits);
    value = scale >= 0 ? exactValue * powersOfTen[static_cast<std::size_t>(scale)]
                       : exactValue / powersOfTen[static_cast<std::size_t>(-scale)];
    return true;
}

} // namespace

double ParseLeadingNumber(std::string_view text)
{
    std::size_t i = 0;
    while (std::size_t blank = blankLength(text.substr(i)))
        i += blank;

    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }

    const std::size_t mantissaStart = i;
    bool seenPoint = false;
    bool seenDigit = false;
    for (; i < text.size(); ++i) {
        if (isDigit(text[i])) {
            seenDigit = true;
        } else if (text[i] == '.' && !seenPoint) {
            seenPoint = true;
        } else {
            break;
        }
    }
    if (!seenDigit)
        return 0.0;
    const std::string_view mantissa = text.substr(mantissaStart, i - mantissaStart);

    // An exponent counts only when complete: "1e" and "1e+" read as 1.
    std::int64_t exponent = 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        bool exponentNegative = false;
        if (j < text.size() && (text[j] == '-' || text[j] == '+')) {
            exponentNegative = text[j] == '-';
            ++j;
        }
        if (j < text.size() && isDigit(text[j])) {
            constexpr std::int64_t saturation = 1'000'000'000'000;
            for (; j < text.size() && isDigit(text[j]); ++j) {
                if (exponent < saturation)
                    exponent = exponent * 10 + (text[j] - '0');
            }
            if (exponentNegative)
                exponent = -exponent;
            i = j;
        }
    }

    const std::string_view number = text.substr(mantissaStart, i - mantissaStart);
    double value = 0.0;
    if (readExactly(mantissa, exponent, value))
        return negative ? -value : value;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value,
                                              std::chars_format::general);
    if (error == std::errc::result_out_of_range) {
        value = orderOfMagnitude(mantissa, exponent) > 0 ? std::numeric_limits<double>::infinity()
                                                         : 0.0;
    } else if (error != std::errc{} || end != number.data() + number.size()) {
        // Cannot happen for the span accepted above; reading nothing is the safe answer.
        value = 0.0;
    }
    return negative ? -value : value;
}

std::string FormatGeneralNumber(double value, std::string_view decimalSeparator)
{
    if (std::isnan(value))
        return "nan";
    if (std::isinf(value))
        return value < 0 ? "-inf" : "inf";
    if (value == 0.0)
        return "0"; // also for -0: a sign on zero means nothing to the user

    // The general form with 15 significant digits, rounded once: trailing zeros dropped, plain
    // for decimal exponents -4 to 14 and d.ddde±XX outside. Only the separator and the case of
    // the exponent letter are ours to change.
    constexpr int significantDigits = 15;
    std::array<char, 32> general; // NOLINT: to_chars fills what is read
    const auto [end, error] = std::to_chars(general.data(), general.data() + general.size(), value,
                                            std::chars_format::general, significantDigits);
    (void)error; // 32 characters always hold 15 digits, a sign, a point and a 3-digit exponent
    const std::string_view text(general.data(), static_cast<std::size_t>(end - general.data()));

    // Sized once, so a short result stays in the string's own buffer: this runs on every press
    // of the calculate button.
    const bool hasPoint = text.find('.') != std::string_view::npos;
    std::string out(text.size() + (hasPoint ? decimalSeparator.size() - 1 : 0), '\0');
    char *o = out.data();
    for (const char c : text) {
        if (c == '.') {
            for (const char s : decimalSeparator)
                *o++ = s;
        } else {
            *o++ = c == 'e' ? 'E' : c;
        }
    }
    return out;
}

} // namespace trimvel
