// SPDX-FileCopyrightText: 2026 Разработчики Тримвеля
// SPDX-License-Identifier: MIT

#pragma once

#include "ui/notificationreading.h"

#include <QObject>

#include <chrono>

class QThread;

/// How long the watch waits for the buses and the registry, and how soon it asks again.
struct WatchTiming {
    // The registry answers from memory within milliseconds; two seconds pass over a registry
    // held up by a screen reader that is starting, and a slower answer is asked for again.
    std::chrono::milliseconds replyTimeout{2000};
    // After a failure (no accessibility bus, no registry, a reply that did not come) the watch
    // asks again after a second, a bus launcher's or a registry's start, and then at twice the
    // delay each time up to half a minute: a desktop with no accessibility bus at all costs one
    // small call every half minute, and a screen reader started there is still met soon after.
    std::chrono::milliseconds firstRetry{1000};
    std::chrono::milliseconds longestRetry{30000};
};

/// Watches the accessibility registry for how the running screen reader reads a notification,
/// on a thread of its own, so that no screen reader's request ever waits on it: reading() holds
/// the last good answer and says when it changes. The accessibility bus is found as Qt's AT-SPI
/// bridge finds the one it serves: AT_SPI_BUS_ADDRESS, else on X11 the root window's
/// AT_SPI_BUS property, else org.a11y.Bus on the session bus. The registry's list of listeners
/// is read again whenever a listener comes or goes; a bus or a registry that cannot be reached,
/// and a reply that does not come, keep the last answer and are tried again later. It starts
/// when a screen reader first comes to the result line or a warning (CurrentReading::need()).
/// Until the first answer, and with no screen reader, the reading is LabelsInside.
class ScreenReaderWatch : public QObject
{
    Q_OBJECT

  public:
    /// Make it in the GUI thread, after the application.
    explicit ScreenReaderWatch(WatchTiming timing = {}, QObject *parent = nullptr);
    ~ScreenReaderWatch() override;

    const CurrentReading &reading() const { return m_reading; }

  private:
    void start();

    const WatchTiming m_timing;
    CurrentReading m_reading;
    QThread *m_thread = nullptr;
};
