#pragma once

/// How the running screen reader reads a notification as it shows, on the braille line and into
/// its notification history. Orca 43 takes only the texts of the labels inside it; Orca 48 takes
/// the notification's own name and description, and the texts of the labels inside as well.
enum class NotificationReading {
    LabelsInside,
    OwnNameAndLabels,
};

/// Which of the two the running screen reader does. Orca 48 listens for announcements and Orca
/// 43 does not, so the accessibility registry's list of event listeners tells them apart; the
/// list is read again whenever a listener comes or goes. Without a registry, LabelsInside.
NotificationReading runningScreenReadersReading();

/// Gives the windows and the result line the roles a screen reader expects of them. Call once,
/// after the QApplication is created and before any window is. `reading` tells how the screen
/// reader reads the result line; the widget tests pass their own.
void installAccessibleRoles(NotificationReading (*reading)() = runningScreenReadersReading);
