// SPDX-FileCopyrightText: 2026 Разработчики Тримвеля
// SPDX-License-Identifier: MIT

#pragma once

#include <string>
#include <string_view>

namespace trimvel {

/// Reads the longest leading decimal number of a UTF-8 text and ignores the rest.
///
/// Grammar: optional blanks (space, tab, no-break space), an optional "-" or "+", digits with at
/// most one ".", then an optional exponent ("e" or "E", an optional sign, at least one digit).
/// The point is always ".", whatever the locale. A text with no digit reads as 0. A number too
/// large for a double reads as ±infinity; one too small reads as its nearest double.
double ParseLeadingNumber(std::string_view text);

/// Writes a double in general form: at most 15 significant digits rounded to nearest, no
/// trailing zeros, no grouping, "-" for negatives (never "-0"), `decimalSeparator` between the
/// integer and the fraction. Decimal exponents from -4 to 14 are written plainly, others as
/// mantissa, "E", sign and at least two exponent digits ("1E+15", "6.25E-06").
/// Non-finite values are written "inf", "-inf" or "nan"; the calculation never displays them.
std::string FormatGeneralNumber(double value, std::string_view decimalSeparator = ".");

} // namespace trimvel
