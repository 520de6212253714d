// Both keystroke filters on every character code, and then on whatever codes the fuzzer makes
// up: each code comes back unchanged or as nothing, a comma as a point, and only the codes the
// boxes accept are ever kept.

#include "core/keyfilter.h"
#include "fuzz/property.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

using trimvel::fuzz::Require;

constexpr char16_t backspace = 8;

// The codes a box takes as typed: digits, the point and Backspace, and the minus sign in the
// minimum box. A comma is taken too, but as a point.
bool keptAsTyped(char16_t code, bool signedBox)
{
    return (code >= u'0' && code <= u'9') || code == u'.' || code == backspace ||
           (signedBox && code == u'-');
}

void checkFilter(char16_t code, char16_t filtered, bool signedBox)
{
    const std::string detail =
        "code " + std::to_string(code) + " gives " + std::to_string(filtered);
    Require(filtered == 0 || filtered == code || (code == u',' && filtered == u'.'),
            "a filter returns 0, the typed code, or 46 for 44", detail);
    if (code == u',')
        Require(filtered == u'.', "a comma becomes a point", detail);
    else
        Require((filtered != 0) == keptAsTyped(code, signedBox),
                "exactly the digits, the point, Backspace (and the minus sign in the minimum box) "
                "are kept",
                detail);
}

void checkCode(char16_t code)
{
    checkFilter(code, trimvel::NumericKeyFilter(code), false);
    checkFilter(code, trimvel::SignedNumericKeyFilter(code), true);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // Sixteen bits are few enough to try every code once before fuzzing starts.
    for (std::uint32_t code = 0; code <= 0xFFFF; ++code)
        checkCode(static_cast<char16_t>(code));
    return 0;
}

// Input: codes as pairs of bytes, low byte first; an odd last byte is a code of its own.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    std::size_t i = 0;
    for (; i + 1 < size; i += 2)
        checkCode(static_cast<char16_t>(data[i] | data[i + 1] << 8));
    if (i < size)
        checkCode(data[i]);
    return 0;
}
