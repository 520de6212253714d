#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

/// Closes every warning box the moment the event loop turns, as a user clicking its button
/// would, and keeps what each box said. A stress run thus never waits on a modal box, and every
/// box it saw can be checked afterwards. Each turn of the loop is counted as a heartbeat.
class WarningWatchdog : public QObject
{
  public:
    struct Box {
        QString title;
        QString text;
        QStringList buttons;
    };

    explicit WarningWatchdog(QObject *parent = nullptr);

    /// The boxes closed since the last call, oldest first.
    QList<Box> takeClosed();

    /// How many times the event loop has turned since the watchdog started.
    quint64 heartbeats() const { return m_heartbeats; }

  private:
    void sweep();

    QTimer m_timer;
    QList<Box> m_closed;
    quint64 m_heartbeats = 0;
};
