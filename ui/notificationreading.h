// SPDX-FileCopyrightText: 2026 Разработчики Тримвеля
// SPDX-License-Identifier: MIT

#pragma once

#include <QObject>

/// How the running screen reader reads a notification as it shows, on the braille line and into
/// its notification history. Orca 43 takes only the texts of the labels inside it; Orca 48 takes
/// the notification's own name and description, and the texts of the labels inside as well.
/// The same versions differ on an alert: Orca 48 reads its description in place of its text and
/// brailles it, Orca 43 reads its labels and its description both and brailles neither.
enum class NotificationReading {
    LabelsInside,
    OwnNameAndLabels,
};

/// The reading in force, which the accessible result line answers from at once. Whoever learns
/// the running screen reader's reading sets it; a change is announced, so that the result line
/// can tell the screen reader that its label inside has come or gone.
class CurrentReading : public QObject
{
    Q_OBJECT

  public:
    explicit CurrentReading(NotificationReading initial = NotificationReading::LabelsInside,
                            QObject *parent = nullptr);

    NotificationReading value() const { return m_value; }

    /// Takes a new reading; emits changed() only when it differs from the one in force.
    void set(NotificationReading reading);

    /// Says that a screen reader has come to the result line or a warning: the first call emits
    /// needed(), so that whoever learns the reading starts only when a screen reader is there
    /// to read.
    void need() const;

  signals:
    void changed(NotificationReading reading);
    void needed();

  private:
    NotificationReading m_value;
    mutable bool m_needed = false;
};
