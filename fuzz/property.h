// SPDX-FileCopyrightText: 2026 Разработчики Тримвеля
// SPDX-License-Identifier: MIT

#pragma once

#include <string_view>

namespace trimvel::fuzz {

/// Reports a broken property on stderr and aborts, so that libFuzzer keeps the input that broke
/// it as a finding instead of counting it as one more run.
[[noreturn]] void PropertyFailed(std::string_view property, std::string_view detail);

/// PropertyFailed unless `holds`.
inline void Require(bool holds, std::string_view property, std::string_view detail = {})
{
    if (!holds)
        PropertyFailed(property, detail);
}

} // namespace trimvel::fuzz
