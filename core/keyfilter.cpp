// SPDX-FileCopyrightText: 2026 Разработчики Тримвеля
// SPDX-License-Identifier: MIT

#include "core/keyfilter.h"

namespace trimvel {

namespace {

constexpr char16_t backspace = 8;

char16_t filter(char16_t code, bool allowMinus)
{
    if (code >= u'0' && code <= u'9')
        return code;
    if (code == u'.')
        return code;
    if (allowMinus && code == u'-')
        return code;
    if (code == backspace)
        return code;
    // Engineers on Russian keyboards type a comma as the decimal separator.
    if (code == u',')
        return u'.';
    return 0;
}

} // namespace

char16_t NumericKeyFilter(char16_t code)
{
    return filter(code, false);
}

char16_t SignedNumericKeyFilter(char16_t code)
{
    return filter(code, true);
}

} // namespace trimvel
