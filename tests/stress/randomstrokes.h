// SPDX-FileCopyrightText: 2026 Разработчики Тримвеля
// SPDX-License-Identifier: MIT

#pragma once

#include "tests/support/uitest.h"

#include <random>

/// Keys as a user's keyboard may send them, every choice from the run's generator so that a seed
/// replays them: typed characters of every kind (digits, signs, Cyrillic, characters beyond 16
/// bits, lone surrogates, control characters, a number's characters under a chord), editing
/// keys with and without modifiers, clipboard chords, F1 with modifiers and the focus keys.
class RandomStrokes
{
  public:
    explicit RandomStrokes(std::mt19937_64 &random);

    /// A typed character; `onButton` when the focus is on a button, which Space clicks.
    KeyStroke typedCharacter(bool onButton);
    KeyStroke editingKey();
    KeyStroke clipboardKey();
    KeyStroke functionKeyF1();
    KeyStroke focusKey();
    /// Any mix of Shift, Ctrl, Alt and Meta, none included.
    Qt::KeyboardModifiers modifiers();

  private:
    quint64 below(quint64 bound) { return m_random() % bound; }

    std::mt19937_64 &m_random;
};
