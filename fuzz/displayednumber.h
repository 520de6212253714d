// SPDX-FileCopyrightText: 2026 Разработчики Тримвеля
// SPDX-License-Identifier: MIT

#pragma once

#include <string_view>

namespace trimvel::fuzz {

/// The 15-digit text of the largest doubles. Its value lies above the largest double, so it
/// reads back as infinity: the one text the formatter writes for a finite value that does not
/// read back to that value.
inline constexpr std::string_view largestDoubleText = "1.79769313486232E+308";

/// Whether `text` is a finite number written the way results are shown, with "." as the point:
/// "-" only before a non-zero value, at most 15 significant digits, no leading zeros in the
/// integer part, no trailing zeros after the point, plain form for decimal exponents from -4 to
/// 14 and otherwise one digit, an optional fraction, "E", a sign and two or three digits.
bool IsDisplayedNumber(std::string_view text);

/// Checks a text that the formatter wrote with `separator` for a finite value: it is a
/// displayed number once the separator is swapped for ".", holds no "inf" or "nan", and reads
/// back with ParseLeadingNumber to a value the formatter writes as that very text. Returns the
/// value read back. Aborts as a finding otherwise.
double CheckDisplayedNumber(std::string_view text, std::string_view separator);

} // namespace trimvel::fuzz
