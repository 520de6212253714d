// SPDX-FileCopyrightText: 2026 Разработчики Тримвеля
// SPDX-License-Identifier: MIT

// FormatGeneralNumber on every double bit pattern: the text of a finite value is a shown number
// that reads back to that value within 15 significant digits.

#include "core/numbertext.h"
#include "fuzz/displayednumber.h"
#include "fuzz/property.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>

namespace {

using trimvel::fuzz::Require;

void checkWriting(double value, std::string_view separator)
{
    const std::string text = trimvel::FormatGeneralNumber(value, separator);
    if (std::isnan(value)) {
        Require(text == "nan", "nan is written nan", text);
        return;
    }
    if (std::isinf(value)) {
        Require(text == (value < 0 ? "-inf" : "inf"), "infinity is written inf", text);
        return;
    }

    const double readBack = trimvel::fuzz::CheckDisplayedNumber(text, separator);
    Require(text.starts_with('-') == (value < 0), "a minus sign exactly for negative values", text);
    if (std::isinf(readBack))
        return; // the largest doubles, checked by CheckDisplayedNumber

    // Rounding to 15 significant digits moves a value by at most half a unit in the 15th digit,
    // 5e-15 of it; reading the digits back moves it by at most one more unit in the last place.
    const double magnitude = std::fabs(value);
    const double lastPlace =
        std::nextafter(magnitude, std::numeric_limits<double>::infinity()) - magnitude;
    Require(std::fabs(readBack - value) <= 5e-15 * magnitude + lastPlace,
            "a written value reads back within 15 significant digits", text);
}

} // namespace

// Input: one byte, "," for a comma as the separator (anything else picks "."), then the eight
// bytes of a double in the machine's byte order; anything after them is ignored. One value an
// input keeps the fuzzer's view of coverage sharp.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    double value = 0.0;
    if (size < 1 + sizeof value)
        return 0;
    std::memcpy(&value, data + 1, sizeof value);
    checkWriting(value, data[0] == ',' ? "," : ".");
    return 0;
}
