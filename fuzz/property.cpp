// SPDX-FileCopyrightText: 2026 Разработчики Тримвеля
// SPDX-License-Identifier: MIT

#include "fuzz/property.h"

#include <cstdio>
#include <cstdlib>

namespace trimvel::fuzz {

void PropertyFailed(std::string_view property, std::string_view detail)
{
    // A string_view need not end in NUL, so its length is passed as the precision, which must be
    // an int.
    std::fprintf(stderr, "\n==== property broken: %.*s\n", static_cast<int>(property.size()),
                 property.data());
    if (!detail.empty())
        std::fprintf(stderr, "==== %.*s\n", static_cast<int>(detail.size()), detail.data());
    // Abort need not flush streams, but stderr is not fully buffered.
    std::abort();
}

} // namespace trimvel::fuzz
