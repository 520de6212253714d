// SPDX-FileCopyrightText: 2026 Разработчики Тримвеля
// SPDX-License-Identifier: MIT

#pragma once

#include "core/calculation.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

class QLineEdit;
struct KeyStroke;

/// The texts the calculation may put into a warning box, word for word.
const QStringList &warningTexts();

/// The box's text once `inserted` replaces its selection, or goes in at the caret.
QString withInserted(const QLineEdit &box, const QString &inserted);

/// The box's text once Backspace has deleted its selection, or the character before the caret
/// (both halves of a surrogate pair).
QString withBackspace(const QLineEdit &box);

/// What typing a key into a box does, by the typing rules the user is promised, written out
/// here and not taken from the window's code or the core's keystroke filters: a key pressed
/// with Ctrl or Alt types nothing, but Ctrl+H deletes like Backspace; AltGr is no chord;
/// Backspace deletes; digits and "." go in, a "," as a "."; a "-" goes only into the minimum
/// box (`signedBox`); every other character changes nothing. Nothing is expected of the keys
/// that type no character (Delete, Tab, the cursor keys, F1, the Backspace key under Ctrl or
/// Alt), which keep the box's own meaning.
std::optional<QString> typingOutcome(const QLineEdit &box, bool signedBox, const KeyStroke &stroke);

/// The core's outcome for the three texts the boxes hold, under the locale's separator: what
/// the window must show after a click. It comes from the calculation the window calls itself,
/// so it checks the window's wiring (which box is which, the separator, where a result and a
/// warning go), not the calculation, which the core's tests and fuzzers own.
trimvel::CalculationOutcome coreOutcomeOfBoxTexts(const std::array<QLineEdit *, 3> &boxes,
                                                  const QByteArray &separator);
