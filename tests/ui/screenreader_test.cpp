// SPDX-FileCopyrightText: 2026 Разработчики Тримвеля
// SPDX-License-Identifier: MIT

#include "ui/accessibility.h"
#include "ui/notificationreading.h"
#include "ui/resultlabel.h"
#include "ui/screenreader.h"

#include <QAccessible>
#include <QApplication>
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>
#include <optional>
#include <utility>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

extern char **environ;

namespace {

// The registry's list of (bus name, event) as it goes over D-Bus, a(ss).
using Listeners = QList<std::pair<QString, QString>>;

// What each Orca registers (read off the real registry with each one running): both follow the
// focus; Orca 48 also listens for announcements.
const Listeners orca43Listeners{{u":1.2"_s, u"Object:StateChanged:Focused"_s},
                                {u":1.2"_s, u"Object:ChildrenChanged:Add"_s},
                                {u":1.2"_s, u"Window:Activate:"_s}};
const Listeners orca48Listeners{{u":1.3"_s, u"Object:StateChanged:Focused"_s},
                                {u":1.3"_s, u"Object:Announcement:"_s},
                                {u":1.3"_s, u"Window:Activate:"_s}};

// Short, so that a slow reply, its retry and a failed connection all pass within a second.
constexpr WatchTiming fastTiming{300ms, 100ms, 400ms};

// A helper program of the test's own, started with its standard output on a pipe, from which
// its first line is read (a bus's address, a display's number); ended with the test.
class Helper
{
  public:
    Helper() = default;
    Helper(const Helper &) = delete;
    Helper &operator=(const Helper &) = delete;
    ~Helper() { stop(); }

    bool start(const QList<QByteArray> &args)
    {
        int out[2];
        if (pipe(out) != 0)
            return false;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        std::vector<char *> argv;
        for (const QByteArray &arg : args)
            argv.push_back(const_cast<char *>(arg.constData()));
        argv.push_back(nullptr);
        const int spawned = posix_spawnp(&m_pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        if (spawned != 0) {
            m_pid = 0;
            close(out[0]);
            return false;
        }
        m_line = readLine(out[0]);
        close(out[0]);
        if (m_line.isEmpty())
            stop();
        return !m_line.isEmpty();
    }

    QString line() const { return m_line; }

    void stop()
    {
        if (m_pid <= 0)
            return;
        kill(m_pid, SIGTERM);
        waitpid(m_pid, nullptr, 0);
        m_pid = 0;
    }

  private:
    // Up to ten seconds for the first line; an ended helper gives none.
    static QString readLine(int fd)
    {
        QByteArray read;
        QElapsedTimer clock;
        clock.start();
        while (!read.contains('\n') && clock.elapsed() < 10000) {
            pollfd ready{fd, POLLIN, 0};
            if (poll(&ready, 1, 100) <= 0)
                continue;
            char chunk[256];
            const ssize_t n = ::read(fd, chunk, sizeof chunk);
            if (n <= 0)
                break;
            read.append(chunk, n);
        }
        return read.contains('\n') ? QString::fromUtf8(read.left(read.indexOf('\n'))) : QString();
    }

    pid_t m_pid = 0;
    QString m_line;
};

// A D-Bus daemon of the test's own, listening at `socket`, which nothing can start services on.
class PrivateBus
{
  public:
    bool start(const QString &socket = QString())
    {
        const QString path = socket.isEmpty() ? m_dir.filePath(u"bus"_s) : socket;
        const QString config = m_dir.filePath(u"bus.conf"_s);
        QFile file(config);
        if (!file.open(QIODevice::WriteOnly))
            return false;
        file.write(
            QStringLiteral("<!DOCTYPE busconfig PUBLIC"
                           " \"-//freedesktop//DTD D-BUS Bus Configuration 1.0//EN\"\n"
                           " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                           "<busconfig>\n"
                           "  <type>session</type>\n"
                           "  <listen>unix:path=%1</listen>\n"
                           "  <policy context=\"default\">\n"
                           "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
                           "    <allow eavesdrop=\"true\"/>\n"
                           "    <allow own=\"*\"/>\n"
                           "  </policy>\n"
                           "</busconfig>\n")
                .arg(path)
                .toUtf8());
        file.close();
        return m_daemon.start({"dbus-daemon", "--nofork", "--print-address",
                               "--config-file=" + config.toLocal8Bit()});
    }

    QString address() const { return m_daemon.line(); }

  private:
    QTemporaryDir m_dir;
    Helper m_daemon;
};

// The accessibility registry's list of listeners, as the registry serves it; each call's reply
// may be held back for a while, as a registry busy with a starting screen reader does.
class FakeRegistry : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.a11y.atspi.Registry")

  public:
    Listeners listeners;
    QList<std::chrono::milliseconds> delays; // for the calls in turn; later calls at once
    int calls = 0;

    // Tells the watchers that a listener came, as the registry does.
    void listenerCame()
    {
        QDBusMessage signal =
            QDBusMessage::createSignal(u"/org/a11y/atspi/registry"_s, u"org.a11y.atspi.Registry"_s,
                                       u"EventListenerRegistered"_s);
        signal << u":1.9"_s << u"Object:Announcement:"_s;
        m_bus->send(signal);
    }

    bool serve(const QString &address)
    {
        static int count = 0;
        m_bus.emplace(QDBusConnection::connectToBus(address, u"fake-registry-%1"_s.arg(++count)));
        return m_bus->isConnected() && m_bus->registerService(u"org.a11y.atspi.Registry"_s) &&
               m_bus->registerObject(u"/org/a11y/atspi/registry"_s, this,
                                     QDBusConnection::ExportAllSlots);
    }

    ~FakeRegistry() override
    {
        if (m_bus)
            QDBusConnection::disconnectFromBus(m_bus->name());
    }

  public slots:
    void GetRegisteredEvents()
    {
        ++calls;
        setDelayedReply(true);
        const QDBusMessage reply = message().createReply(QVariant::fromValue(listeners));
        QTimer::singleShot(delays.isEmpty() ? 0ms : delays.takeFirst(), this,
                           [this, reply] { m_bus->send(reply); });
    }

  private:
    std::optional<QDBusConnection> m_bus;
};

// org.a11y.Bus on the session bus, which names the accessibility bus.
class FakeBusLauncher : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.a11y.Bus")

  public:
    explicit FakeBusLauncher(QString accessibilityBus) : m_address(std::move(accessibilityBus)) {}

    void setAddress(const QString &address) { m_address = address; }

    ~FakeBusLauncher() override
    {
        QDBusConnection::sessionBus().unregisterObject(u"/org/a11y/bus"_s);
        QDBusConnection::sessionBus().unregisterService(u"org.a11y.Bus"_s);
    }

    bool serve()
    {
        return QDBusConnection::sessionBus().registerService(u"org.a11y.Bus"_s) &&
               QDBusConnection::sessionBus().registerObject(u"/org/a11y/bus"_s, this,
                                                            QDBusConnection::ExportAllSlots);
    }

  public slots:
    QString GetAddress() const { return m_address; }

  private:
    QString m_address;
};

// Which result line objects came or went, as Qt's AT-SPI bridge hears of it and sends on as
// children-changed.
struct ChildEvent {
    QAccessible::Event type;
    QAccessibleInterface *child;
    QAccessibleInterface *parent;
};
QList<ChildEvent> g_childEvents;

void recordChildEvent(QAccessibleEvent *event)
{
    if (event->type() != QAccessible::ObjectCreated &&
        event->type() != QAccessible::ObjectDestroyed)
        return;
    QAccessibleInterface *child = event->accessibleInterface();
    g_childEvents << ChildEvent{event->type(), child, child ? child->parent() : nullptr};
}

} // namespace

Q_DECLARE_METATYPE(NotificationReading)

// The watch of the accessibility registry against a registry of the test's own on a private
// bus, and the result line's label inside as it comes and goes; on a private X display where
// Qt's AT-SPI bridge serves a private bus of its own, so that accessibility is on.
class ScreenReaderTest : public QObject
{
    Q_OBJECT

  public:
    explicit ScreenReaderTest(FakeBusLauncher &launcher) : m_launcher(launcher) {}

  private slots:
    void initTestCase();
    void init();

    void asksNothingUntilAReaderComes();
    void findsTheBusAsQtDoes_data();
    void findsTheBusAsQtDoes();
    void slowFirstReplyPinsNothing();
    void keepsTheLastAnswerThroughASlowReply();
    void followsListenersComingAndGoing();
    void triesAFailedConnectionAgain();
    void labelInsideComesOrGoes_data();
    void labelInsideComesOrGoes();

  private:
    FakeBusLauncher &m_launcher;
    std::unique_ptr<PrivateBus> m_registryBus;
    std::unique_ptr<FakeRegistry> m_registry;
};

void ScreenReaderTest::initTestCase()
{
    qDBusRegisterMetaType<std::pair<QString, QString>>();
    qDBusRegisterMetaType<Listeners>();
    QTRY_VERIFY2(QAccessible::isActive(), "Qt's AT-SPI bridge did not switch accessibility on");
}

// A registry of its own for each test, with Orca 48 on it, on a bus that AT_SPI_BUS_ADDRESS names.
void ScreenReaderTest::init()
{
    m_registry.reset();
    m_registryBus = std::make_unique<PrivateBus>();
    QVERIFY(m_registryBus->start());
    m_registry = std::make_unique<FakeRegistry>();
    QVERIFY(m_registry->serve(m_registryBus->address()));
    m_registry->listeners = orca48Listeners;
    qputenv("AT_SPI_BUS_ADDRESS", m_registryBus->address().toLocal8Bit());
}

// A program that no screen reader reads sends the registry nothing; the first look at the result
// line starts the watch.
void ScreenReaderTest::asksNothingUntilAReaderComes()
{
    ScreenReaderWatch watch(fastTiming);
    installAccessibleRoles(watch.reading());
    ResultLabel label;
    QTest::qWait(500);
    QCOMPARE(m_registry->calls, 0);
    QCOMPARE(watch.reading().value(), NotificationReading::LabelsInside);

    QAccessibleInterface *line = QAccessible::queryAccessibleInterface(&label);
    QVERIFY(line);
    QTRY_COMPARE(m_registry->calls, 1);
    QTRY_COMPARE_WITH_TIMEOUT(watch.reading().value(), NotificationReading::OwnNameAndLabels, 5000);
    QCOMPARE(line->childCount(), 0);
}

void ScreenReaderTest::findsTheBusAsQtDoes_data()
{
    QTest::addColumn<bool>("throughTheVariable");

    QTest::newRow("AT_SPI_BUS_ADDRESS over org.a11y.Bus") << true;
    QTest::newRow("org.a11y.Bus on the session bus") << false;
}

void ScreenReaderTest::findsTheBusAsQtDoes()
{
    QFETCH(bool, throughTheVariable);

    // org.a11y.Bus names the bridge's bus, where no registry is, unless it names the registry's.
    const QString bridgeBus = m_launcher.GetAddress();
    if (!throughTheVariable) {
        qunsetenv("AT_SPI_BUS_ADDRESS");
        m_launcher.setAddress(m_registryBus->address());
    }
    ScreenReaderWatch watch(fastTiming);
    watch.reading().need();
    QTRY_COMPARE_WITH_TIMEOUT(watch.reading().value(), NotificationReading::OwnNameAndLabels, 5000);
    m_launcher.setAddress(bridgeBus);
}

// The first reply comes only after the watch has stopped waiting for it. The result line keeps
// answering at once from the reading it holds, and the watch asks again and takes that answer.
// A line that waited for the registry would wait two seconds, its reply timeout here: well
// apart from an answer at once, even on a busy machine.
void ScreenReaderTest::slowFirstReplyPinsNothing()
{
    m_registry->delays = {3000ms};
    ScreenReaderWatch watch(WatchTiming{2000ms, 100ms, 400ms});
    installAccessibleRoles(watch.reading());
    ResultLabel label;
    label.showResult(u"50"_s);
    QElapsedTimer answering;
    answering.start();
    QAccessibleInterface *line = QAccessible::queryAccessibleInterface(&label);
    QVERIFY(line);
    QCOMPARE(line->childCount(), 1);
    QCOMPARE_LT(answering.elapsed(), 1000);

    QTRY_COMPARE(m_registry->calls, 1);
    answering.restart();
    QCOMPARE(line->childCount(), 1);
    QVERIFY(line->child(0));
    QCOMPARE(line->indexOfChild(line->child(0)), 0);
    QCOMPARE_LT(answering.elapsed(), 1000);

    QTRY_COMPARE_WITH_TIMEOUT(watch.reading().value(), NotificationReading::OwnNameAndLabels, 5000);
    QCOMPARE(line->childCount(), 0);
    QCOMPARE_GE(m_registry->calls, 2);
}

// A good answer stands while the registry is slow to give the next one.
void ScreenReaderTest::keepsTheLastAnswerThroughASlowReply()
{
    ScreenReaderWatch watch(fastTiming);
    watch.reading().need();
    QTRY_COMPARE_WITH_TIMEOUT(watch.reading().value(), NotificationReading::OwnNameAndLabels, 5000);
    QSignalSpy changes(&watch.reading(), &CurrentReading::changed);

    m_registry->delays = {1500ms};
    m_registry->listenerCame();
    QTRY_COMPARE(m_registry->calls, 2);
    // Past the timeout and the next try, however long a busy machine takes to get there.
    QTRY_VERIFY_WITH_TIMEOUT(m_registry->calls >= 3, 10000);
    QCOMPARE(changes.size(), 0);
    QCOMPARE(watch.reading().value(), NotificationReading::OwnNameAndLabels);
}

void ScreenReaderTest::followsListenersComingAndGoing()
{
    m_registry->listeners = orca43Listeners;
    ScreenReaderWatch watch(fastTiming);
    watch.reading().need();
    QTRY_COMPARE(m_registry->calls, 1);

    m_registry->listeners = orca48Listeners;
    m_registry->listenerCame();
    QTRY_COMPARE_WITH_TIMEOUT(watch.reading().value(), NotificationReading::OwnNameAndLabels, 5000);

    m_registry->listeners = orca43Listeners;
    m_registry->listenerCame();
    QTRY_COMPARE_WITH_TIMEOUT(watch.reading().value(), NotificationReading::LabelsInside, 5000);
}

// The accessibility bus is not there yet when the watch starts, and comes a moment later.
void ScreenReaderTest::triesAFailedConnectionAgain()
{
    QTemporaryDir dir;
    const QString socket = dir.filePath(u"bus"_s);
    qputenv("AT_SPI_BUS_ADDRESS", "unix:path=" + socket.toLocal8Bit());
    ScreenReaderWatch watch(fastTiming);
    watch.reading().need();
    QTest::qWait(300);

    PrivateBus lateBus;
    QVERIFY(lateBus.start(socket));
    FakeRegistry lateRegistry;
    lateRegistry.listeners = orca48Listeners;
    QVERIFY(lateRegistry.serve(lateBus.address()));
    QTRY_COMPARE_WITH_TIMEOUT(watch.reading().value(), NotificationReading::OwnNameAndLabels, 5000);
}

void ScreenReaderTest::labelInsideComesOrGoes_data()
{
    QTest::addColumn<NotificationReading>("before");
    QTest::addColumn<NotificationReading>("after");

    QTest::newRow("Orca 48 comes: the label goes")
        << NotificationReading::LabelsInside << NotificationReading::OwnNameAndLabels;
    QTest::newRow("Orca 43 comes: the label comes")
        << NotificationReading::OwnNameAndLabels << NotificationReading::LabelsInside;
}

// A screen reader keeps the objects it has seen: when the reading changes while the result line
// is up, the label inside must be said to go or to come, or the reader goes on reading a label
// that is gone, or never finds the one that came.
void ScreenReaderTest::labelInsideComesOrGoes()
{
    QFETCH(NotificationReading, before);
    QFETCH(NotificationReading, after);

    CurrentReading reading(before);
    installAccessibleRoles(reading);
    ResultLabel label;
    label.showResult(u"50"_s);
    QAccessibleInterface *line = QAccessible::queryAccessibleInterface(&label);
    QVERIFY(line);
    QAccessibleInterface *seenLabel = line->childCount() == 1 ? line->child(0) : nullptr;

    g_childEvents.clear();
    const QAccessible::UpdateHandler previous = QAccessible::installUpdateHandler(recordChildEvent);
    reading.set(after);
    QAccessible::installUpdateHandler(previous);

    QCOMPARE(g_childEvents.size(), 1);
    const ChildEvent &event = g_childEvents.constFirst();
    QCOMPARE(event.parent, line);
    if (after == NotificationReading::LabelsInside) {
        QCOMPARE(event.type, QAccessible::ObjectCreated);
        QCOMPARE(line->childCount(), 1);
        QCOMPARE(event.child, line->child(0));
    } else {
        QCOMPARE(event.type, QAccessible::ObjectDestroyed);
        QVERIFY(seenLabel);
        QCOMPARE(event.child, seenLabel);
        QCOMPARE(line->childCount(), 0);
    }
}

// The environment alone: the C locale, a private X display (a number of TRIMVEL_TEST_DISPLAYS
// when set), a private session bus whose org.a11y.Bus leads Qt's AT-SPI bridge, forced on, to a
// private bus of its own.
int main(int argc, char *argv[])
{
    qputenv("LC_ALL", "C.UTF-8");
    Helper display;
    bool started = false;
    const QList<QByteArray> range = qgetenv("TRIMVEL_TEST_DISPLAYS").split('-');
    const int first = range.value(0).toInt();
    const int last = range.size() == 2 ? range.value(1).toInt() : first;
    for (int number = first; !started && number <= last; ++number) {
        QList<QByteArray> args{"Xvfb", "-displayfd", "1", "-nolisten", "tcp", "-noreset"};
        if (number > 0)
            args.insert(1, ":" + QByteArray::number(number));
        started = display.start(args);
    }
    PrivateBus sessionBus;
    PrivateBus bridgeBus;
    if (!started || !sessionBus.start() || !bridgeBus.start()) {
        qCritical("could not start Xvfb and dbus-daemon (Debian packages xvfb, dbus-daemon)");
        return 1;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    qputenv("DISPLAY", ":" + display.line().toLatin1());
    qputenv("DBUS_SESSION_BUS_ADDRESS", sessionBus.address().toLocal8Bit());
    qunsetenv("AT_SPI_BUS_ADDRESS");
    qputenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
    // The bridge's bus has no registry: what Qt 6.8's bridge says of that is the environment's.
    QLoggingCategory::setFilterRules(u"qt.accessibility.atspi.warning=false"_s);
    QApplication app(argc, argv);
    FakeBusLauncher launcher(bridgeBus.address());
    if (!launcher.serve()) {
        qCritical("could not serve org.a11y.Bus on the private session bus");
        return 1;
    }
    ScreenReaderTest test(launcher);
    return QTest::qExec(&test, argc, argv);
}

#include "screenreader_test.moc"
