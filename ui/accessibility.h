#pragma once

/// Gives the windows and the result line the roles a screen reader expects of them. Call once,
/// after the QApplication is created and before any window is.
void installAccessibleRoles();
