// SPDX-FileCopyrightText: 2026 Разработчики Тримвеля
// SPDX-License-Identifier: MIT

#pragma once

#include <string>
#include <string_view>

namespace trimvel {

/// Whether a calculation produced a value to display or a warning to show.
enum class OutcomeKind { Result, Warning };

/// What one press of the calculate button produces: a display text or a warning message.
/// Both texts are UTF-8.
struct CalculationOutcome {
    OutcomeKind kind = OutcomeKind::Result;
    std::string text;

    friend bool operator==(const CalculationOutcome &, const CalculationOutcome &) = default;
};

/// The warnings the calculation can return, word for word as the user sees them.
namespace warnings {
inline constexpr std::string_view emptyField = "Пустое поле ввода!";
inline constexpr std::string_view rangeOrder =
    "Минимальное измеряемое значение больше максимального!";
inline constexpr std::string_view currentRange = "Недопустимое значение измеренной силы тока!";
/// A range end or the value itself lies beyond what a double can hold.
inline constexpr std::string_view numberTooLarge = "Число слишком велико для расчёта!";
} // namespace warnings

/// Scales a 4–20 mA loop current onto the measuring range [min, max].
///
/// The texts are the three input boxes as typed (UTF-8). The checks run in a fixed order and the
/// first that fails decides the warning: an empty range end, min above max, a current outside
/// 4–20 mA, and finally a range end or value beyond the double range. A result is formatted with
/// `decimalSeparator`, the user's locale separator. Pure: no state, no locale lookups.
CalculationOutcome CalculateMeasuredValue(std::string_view minText, std::string_view maxText,
                                          std::string_view currentText,
                                          std::string_view decimalSeparator = ".");

} // namespace trimvel
