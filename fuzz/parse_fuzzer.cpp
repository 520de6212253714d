// SPDX-FileCopyrightText: 2026 Разработчики Тримвеля
// SPDX-License-Identifier: MIT

// ParseLeadingNumber on arbitrary bytes, read against the C library's strtod, which implements
// the same decimal grammar (sign, digits with one point, complete exponent) with its own
// correctly rounded conversion.

#include "core/numbertext.h"
#include "fuzz/property.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <locale.h>
#include <string>
#include <string_view>

namespace {

using trimvel::fuzz::Require;

// The blanks the reading rule skips; strtod's own whitespace set differs, so it never sees them.
std::size_t blankLength(std::string_view text)
{
    if (text.starts_with(' ') || text.starts_with('\t'))
        return 1;
    if (text.starts_with("\xC2\xA0"))
        return 2;
    return 0;
}

double referenceReading(std::string_view text)
{
    static const locale_t cLocale = newlocale(LC_NUMERIC_MASK, "C", nullptr);

    std::size_t i = 0;
    while (std::size_t blank = blankLength(text.substr(i)))
        i += blank;
    // Only the characters a decimal number is made of: this keeps out strtod's extras (hex,
    // "inf", "nan", leading whitespace), and a NUL ends the number as any other character does.
    const std::size_t end = text.find_first_not_of("0123456789.eE+-", i);
    const std::string candidate(text.substr(i, end - i)); // to the text's end when npos

    char *parsedEnd = nullptr;
    const double value = strtod_l(candidate.c_str(), &parsedEnd, cLocale);
    return parsedEnd == candidate.c_str() ? 0.0 : value;
}

std::string exact(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    const double value = trimvel::ParseLeadingNumber(text);
    const double expected = referenceReading(text);

    Require(!std::isnan(value), "a text never reads as nan");
    // Bit for bit, the sign of zero included: "-0" and "-1e-999" read as -0.
    Require(value == expected && std::signbit(value) == std::signbit(expected),
            "the leading number reads as the correctly rounded double",
            "got " + exact(value) + ", strtod gives " + exact(expected));
    return 0;
}
