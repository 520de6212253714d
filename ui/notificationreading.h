#pragma once

#include <QObject>

/// How the running screen reader reads a notification as it shows, on the braille line and into
/// its notification history. Orca 43 takes only the texts of the labels inside it; Orca 48 takes
/// the notification's own name and description, and the texts of the labels inside as well.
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

  signals:
    void changed(NotificationReading reading);

  private:
    NotificationReading m_value;
};
