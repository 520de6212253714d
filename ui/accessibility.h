// SPDX-FileCopyrightText: 2026 Разработчики Тримвеля
// SPDX-License-Identifier: MIT

#pragma once

class CurrentReading;
class QLabel;

/// Gives the windows and the result line the roles a screen reader expects of them. Call after
/// the QApplication is created and before any window is. `reading` tells how the screen reader
/// reads the result line (the program's screen reader watch holds it; the widget tests hold
/// their own), and must outlive the windows; a later call serves the windows made after it.
void installAccessibleRoles(const CurrentReading &reading);

/// Tells a screen reader that the result line has just shown a new result, in the way the
/// platform's screen readers hear one; nothing without a screen reader.
void tellScreenReaderOfResult(QLabel *resultLine);
