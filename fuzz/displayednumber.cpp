// SPDX-FileCopyrightText: 2026 Разработчики Тримвеля
// SPDX-License-Identifier: MIT

#include "fuzz/displayednumber.h"

#include "core/numbertext.h"
#include "fuzz/property.h"

#include <cmath>
#include <cstddef>
#include <string>

namespace trimvel::fuzz {

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

std::string_view digitRun(std::string_view text, std::size_t &i)
{
    const std::size_t start = i;
    while (i < text.size() && isDigit(text[i]))
        ++i;
    return text.substr(start, i - start);
}

} // namespace

bool IsDisplayedNumber(std::string_view text)
{
    if (text == "0")
        return true;

    std::size_t i = 0;
    if (i < text.size() && text[i] == '-')
        ++i;
    const std::string_view integer = digitRun(text, i);
    std::string_view fraction;
    if (i < text.size() && text[i] == '.') {
        ++i;
        fraction = digitRun(text, i);
        if (fraction.empty() || fraction.back() == '0')
            return false;
    }
    if (integer.empty() || (integer.size() > 1 && integer[0] == '0'))
        return false;

    // Decimal exponent of the first significant digit, and how many digits follow it.
    int exponent = 0;
    std::size_t significant = 0;
    if (integer != "0") {
        exponent = static_cast<int>(integer.size()) - 1;
        significant = integer.size() + fraction.size();
    } else {
        const std::size_t zeros = fraction.find_first_not_of('0');
        if (zeros == std::string_view::npos)
            return false; // a zero written other than "0"
        exponent = -static_cast<int>(zeros) - 1;
        significant = fraction.size() - zeros;
    }
    if (significant > 15)
        return false;

    if (i == text.size())
        return exponent >= -4 && exponent <= 14;

    if (text[i] != 'E' || integer.size() != 1 || integer == "0")
        return false;
    ++i;
    if (i == text.size() || (text[i] != '+' && text[i] != '-'))
        return false;
    const bool negative = text[i] == '-';
    ++i;
    const std::string_view exponentDigits = digitRun(text, i);
    if (i != text.size() || exponentDigits.size() < 2 || exponentDigits.size() > 3 ||
        (exponentDigits.size() == 3 && exponentDigits[0] == '0'))
        return false;
    int written = 0;
    for (char c : exponentDigits)
        written = written * 10 + (c - '0');
    if (negative)
        written = -written;
    return written < -4 || written > 14;
}

double CheckDisplayedNumber(std::string_view text, std::string_view separator)
{
    const std::string shown(text);
    Require(shown.find("inf") == std::string::npos && shown.find("nan") == std::string::npos,
            "a shown number holds no inf or nan", shown);

    std::string withPoint = shown;
    if (separator != ".") {
        Require(withPoint.find('.') == std::string::npos,
                "only the chosen separator appears in a shown number", shown);
        for (std::size_t at = withPoint.find(separator); at != std::string::npos;
             at = withPoint.find(separator, at + 1))
            withPoint.replace(at, separator.size(), ".");
    }
    Require(IsDisplayedNumber(withPoint),
            "a shown number is in general form with at most 15 significant digits", shown);

    const double readBack = ParseLeadingNumber(withPoint);
    if (std::isinf(readBack)) {
        // Rounding the largest doubles to 15 digits carries them past the largest double, and
        // a number above the double range reads as infinity by the reading rule.
        const std::string_view magnitude = std::string_view(withPoint).substr(readBack < 0);
        Require(magnitude == largestDoubleText,
                "only the largest doubles' text reads back beyond the double range", shown);
        return readBack;
    }
    // The text is the value rounded to 15 digits, and reading gives the double nearest that.
    // Doubles are finer than 15 digits (and where they are coarser, among the subnormals, the
    // rounding moves the value by far less than half their spacing), so writing the double
    // read must give the very same text. Comparing with the calculation's own value instead
    // would be wrong, since that holds up to 17 digits.
    Require(FormatGeneralNumber(readBack, ".") == withPoint,
            "a shown number reads back to its own 15-digit value", shown);
    Require(FormatGeneralNumber(readBack, separator) == shown,
            "the separator is the only difference between the two writings", shown);
    return readBack;
}

} // namespace trimvel::fuzz
