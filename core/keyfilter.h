// SPDX-FileCopyrightText: 2026 Разработчики Тримвеля
// SPDX-License-Identifier: MIT

#pragma once

namespace trimvel {

/// Filter for the maximum and current boxes: keeps digits, "." and Backspace, turns "," into
/// ".", and returns 0 (insert nothing) for every other character code.
char16_t NumericKeyFilter(char16_t code);

/// Filter for the minimum box: as NumericKeyFilter, but a "-" is kept too, since the lower end
/// of a range may be negative.
char16_t SignedNumericKeyFilter(char16_t code);

} // namespace trimvel
