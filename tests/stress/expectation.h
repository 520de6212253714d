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

/// What typing a key into a box does, by the rule the user is promised and not by the window's
/// code path: a chord with Ctrl or Alt types nothing, but Ctrl+H types Backspace; AltGr is no
/// chord; any other character goes through the box's keystroke filter, which drops it, keeps it
/// or turns a comma into a point; a character beyond 16 bits is dropped. Nothing for the keys
/// that type no character (Delete, Tab, the cursor keys, the Backspace key with a modifier).
std::optional<QString> typingOutcome(const QLineEdit &box, bool signedBox, const KeyStroke &stroke);

/// The core's outcome for the three texts the boxes hold, under the locale's separator: what
/// the window must show after a click. It comes from the calculation the window calls itself,
/// so it checks the window's wiring (which box is which, the separator, where a result and a
/// warning go), not the calculation, which the core's tests and fuzzers own.
trimvel::CalculationOutcome coreOutcomeOfBoxTexts(const std::array<QLineEdit *, 3> &boxes,
                                                  const QByteArray &separator);
