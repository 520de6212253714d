// SPDX-FileCopyrightText: 2026 Разработчики Тримвеля
// SPDX-License-Identifier: MIT

#include "ui/screenreader.h"
#include "ui/readingrule.h"
#include "ui/x11accessibilitybus.h"

#include <QAtomicInteger>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDeadlineTimer>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <functional>

using namespace Qt::StringLiterals;

namespace {

QString registryService()
{
    return u"org.a11y.atspi.Registry"_s;
}

QString registryPath()
{
    return u"/org/a11y/atspi/registry"_s;
}

// The registry's a(ss), or nothing for a reply that did not come or is not that list.
RegistryReply listenersOf(const QDBusMessage &reply)
{
    if (reply.type() != QDBusMessage::ReplyMessage || reply.signature() != u"a(ss)"_s)
        return std::nullopt;
    const auto events = reply.arguments().constFirst().value<QDBusArgument>();
    QList<EventListener> listeners;
    events.beginArray();
    while (!events.atEnd()) {
        EventListener listener;
        events.beginStructure();
        events >> listener.busName >> listener.event;
        events.endStructure();
        listeners.append(listener);
    }
    events.endArray();
    return listeners;
}

// The watch's work, all of it in the watch's own thread: every call there is asynchronous,
// and only the opening of a connection, which Qt does blocking, waits, and only that thread.
class RegistryWatch : public QObject
{
    Q_OBJECT

  public:
    RegistryWatch(WatchTiming timing, std::function<QString()> x11BusAddress)
        : m_timing(timing), m_x11BusAddress(std::move(x11BusAddress)),
          m_connectionName(u"trimvel-screen-reader-watch-%1"_s.arg(nextNumber()))
    {
        m_retry.setSingleShot(true);
        connect(&m_retry, &QTimer::timeout, this, &RegistryWatch::retry);
        // A screen reader registers its events one by one as it starts: one read for them all.
        m_settle.setSingleShot(true);
        m_settle.setInterval(std::chrono::milliseconds(100));
        connect(&m_settle, &QTimer::timeout, this, &RegistryWatch::ask);
    }

    ~RegistryWatch() override { dropBus(); }

    void start() { findBus(); }

  signals:
    void readingFound(NotificationReading reading);

  private slots:
    // For the registry's EventListenerRegistered and EventListenerDeregistered.
    void listenersChanged()
    {
        if (!m_settle.isActive())
            m_settle.start();
    }

  private:
    static int nextNumber()
    {
        static QAtomicInteger<int> count;
        return count.fetchAndAddRelaxed(1);
    }

    QDBusConnection bus() const { return QDBusConnection(m_connectionName); }

    // In the order of Qt's AT-SPI bridge, in Qt 6.4 as in 6.8: the variable overrides all; on
    // X11 the bridge connects to the root window's address at once, and its connection keeps
    // that address even when org.a11y.Bus answers later.
    void findBus()
    {
        const QString fromEnvironment = qEnvironmentVariable("AT_SPI_BUS_ADDRESS");
        if (!fromEnvironment.isEmpty())
            return useBus(fromEnvironment);
        const QString fromDisplay = m_x11BusAddress();
        if (!fromDisplay.isEmpty())
            return useBus(fromDisplay);
        QDBusConnection session = QDBusConnection::sessionBus();
        if (!session.isConnected())
            return failed();
        QDBusMessage question = QDBusMessage::createMethodCall(
            u"org.a11y.Bus"_s, u"/org/a11y/bus"_s, u"org.a11y.Bus"_s, u"GetAddress"_s);
        // As Qt's bridge waits for the launcher to appear: asking must not start one.
        question.setAutoStartService(false);
        const int generation = m_generation;
        auto *call = new QDBusPendingCallWatcher(
            session.asyncCall(question, int(m_timing.replyTimeout.count())), this);
        connect(call, &QDBusPendingCallWatcher::finished, this,
                [this, generation](QDBusPendingCallWatcher *call) {
                    call->deleteLater();
                    if (generation != m_generation)
                        return;
                    const QDBusPendingReply<QString> address = *call;
                    if (address.isError() || address.value().isEmpty())
                        return failed();
                    useBus(address.value());
                });
    }

    void useBus(const QString &address)
    {
        dropBus();
        QDBusConnection connection = QDBusConnection::connectToBus(address, m_connectionName);
        if (!connection.isConnected()) {
            // Qt keeps a failed connection under its name; the next try needs the name free.
            QDBusConnection::disconnectFromBus(m_connectionName);
            return failed();
        }
        m_connected = true;
        // From any sender: the registry's own name need not be looked up, which would block.
        for (const QString &signal : {u"EventListenerRegistered"_s, u"EventListenerDeregistered"_s})
            connection.connect(QString(), registryPath(), registryService(), signal, this,
                               SLOT(listenersChanged()));
        ask();
    }

    void dropBus()
    {
        ++m_generation;
        m_asking = false;
        m_askAgain = false;
        if (m_connected)
            QDBusConnection::disconnectFromBus(m_connectionName);
        m_connected = false;
    }

    void ask()
    {
        if (!m_connected)
            return;
        if (m_asking) {
            m_askAgain = true;
            return;
        }
        m_asking = true;
        const int generation = m_generation;
        auto *call = new QDBusPendingCallWatcher(
            bus().asyncCall(QDBusMessage::createMethodCall(registryService(), registryPath(),
                                                           registryService(),
                                                           u"GetRegisteredEvents"_s),
                            int(m_timing.replyTimeout.count())),
            this);
        connect(call, &QDBusPendingCallWatcher::finished, this,
                [this, generation](QDBusPendingCallWatcher *call) {
                    call->deleteLater();
                    if (generation == m_generation)
                        answered(call->reply());
                });
    }

    void answered(const QDBusMessage &message)
    {
        m_asking = false;
        const RegistryReply reply = listenersOf(message);
        const NotificationReading reading = readingFromRegistry(reply, m_last);
        if (reading != m_last) {
            m_last = reading;
            emit readingFound(reading);
        }
        if (!reply) {
            m_askAgain = false;
            return failed();
        }
        m_failures = 0;
        if (m_askAgain) {
            m_askAgain = false;
            ask();
        }
    }

    void failed()
    {
        const auto delay =
            std::min(m_timing.longestRetry, m_timing.firstRetry * (1 << std::min(m_failures, 10)));
        ++m_failures;
        m_retry.start(delay);
    }

    void retry()
    {
        if (m_connected && bus().isConnected())
            return ask();
        dropBus();
        findBus();
    }

    const WatchTiming m_timing;
    const std::function<QString()> m_x11BusAddress;
    const QString m_connectionName;
    QTimer m_retry{this};
    QTimer m_settle{this};
    // Counts the connections made, so that a reply to an earlier one is let pass.
    int m_generation = 0;
    bool m_connected = false;
    bool m_asking = false;
    bool m_askAgain = false;
    int m_failures = 0;
    NotificationReading m_last = NotificationReading::LabelsInside;
};

} // namespace

ScreenReaderWatch::ScreenReaderWatch(WatchTiming timing, QObject *parent)
    : QObject(parent), m_timing(timing)
{
    // Nothing runs until a screen reader comes to the result line or a warning: without one,
    // the program starts no thread and sends nothing.
    connect(&m_reading, &CurrentReading::needed, this, &ScreenReaderWatch::start);
}

void ScreenReaderWatch::start()
{
    m_thread = new QThread;
    m_thread->setObjectName(u"screen reader watch"_s);
    auto *watch = new RegistryWatch(m_timing, x11AccessibilityBusReader());
    watch->moveToThread(m_thread);
    connect(m_thread, &QThread::started, watch, &RegistryWatch::start);
    connect(m_thread, &QThread::finished, watch, &QObject::deleteLater);
    connect(watch, &RegistryWatch::readingFound, &m_reading, &CurrentReading::set);
    m_thread->start();
}

ScreenReaderWatch::~ScreenReaderWatch()
{
    if (m_thread == nullptr)
        return;
    m_thread->quit();
    // A thread still opening a connection to a bus that does not answer is left to the end of
    // the process: a running QThread must not be destroyed, and the program's end not wait.
    if (m_thread->wait(QDeadlineTimer(std::chrono::seconds(1))))
        delete m_thread;
}

#include "screenreader.moc"
