// SPDX-FileCopyrightText: 2026 Разработчики Тримвеля
// SPDX-License-Identifier: MIT

#include "ui/readingrule.h"

#include <QTest>

using namespace Qt::StringLiterals;

// QTest keeps data columns as meta-type values, so both types are declared at global scope before
// addColumn() and QFETCH use them.
Q_DECLARE_METATYPE(RegistryReply)
Q_DECLARE_METATYPE(NotificationReading)

// Which reading the registry's reply tells of: the event spellings of each libatspi, a client
// that listens for all object events, a listener that is no screen reader, and replies that are
// empty or did not come.
class ReadingRuleTest : public QObject
{
    Q_OBJECT

  private slots:
    void readingFromTheReply_data();
    void readingFromTheReply();
};

namespace {

constexpr auto labelsInside = NotificationReading::LabelsInside;
constexpr auto ownNameAndLabels = NotificationReading::OwnNameAndLabels;

// One client's events, by one bus name.
QList<EventListener> client(const QString &busName, const QStringList &events)
{
    QList<EventListener> listeners;
    for (const QString &event : events)
        listeners.append({busName, event});
    return listeners;
}

// Holds the focus in two spellings and no announcement event; the first row depends on that
// absence.
const QStringList orca43{u"Focus::"_s, u"Object:StateChanged:Focused"_s,
                         u"Object:ChildrenChanged:Add"_s, u"Window:Activate:"_s};

// Both events go under bus name :1.3, so they belong to one client.
QList<EventListener> readerWith(const QString &announcement)
{
    return client(u":1.3"_s, {u"Object:StateChanged:Focused"_s, announcement});
}

} // namespace

// In most rows with a reply, `last` is the opposite of the expected reading, so a rule that merely
// handed back the previous value would fail them.
void ReadingRuleTest::readingFromTheReply_data()
{
    QTest::addColumn<RegistryReply>("reply");
    QTest::addColumn<NotificationReading>("last");
    QTest::addColumn<NotificationReading>("reading");

    QTest::newRow("Orca 43: the focus, no announcements")
        << RegistryReply(client(u":1.2"_s, orca43)) << ownNameAndLabels << labelsInside;
    // Letter case and the trailing colon both vary, and the four spellings must give the same
    // reading.
    for (const QString &spelling : {u"Object:Announcement:"_s, u"Object:Announcement"_s,
                                    u"object:announcement"_s, u"object:announcement:"_s}) {
        QTest::addRow("Orca 48: the focus and %s", qPrintable(spelling))
            << RegistryReply(readerWith(spelling)) << labelsInside << ownNameAndLabels;
    }
    QTest::newRow("the focus spelt object:state-changed:focused")
        << RegistryReply(
               client(u":1.3"_s, {u"object:state-changed:focused"_s, u"object:announcement"_s}))
        << labelsInside << ownNameAndLabels;
    // Focus:: has to count as following the focus with no StateChanged event beside it.
    QTest::newRow("the focus as Orca 43's Focus:: alone, and announcements")
        << RegistryReply(client(u":1.3"_s, {u"Focus::"_s, u"Object:Announcement:"_s}))
        << labelsInside << ownNameAndLabels;
    // A bare object subscription takes in focus changes and announcements alike, so this single
    // event must be enough.
    for (const QString &spelling : {u"Object:"_s, u"object:"_s, u"Object::"_s, u"object"_s}) {
        QTest::addRow("all object events, %s", qPrintable(spelling))
            << RegistryReply(client(u":1.4"_s, {spelling})) << labelsInside << ownNameAndLabels;
    }
    QTest::newRow("all state changes, and announcements")
        << RegistryReply(client(u":1.4"_s, {u"Object:StateChanged:"_s, u"Object:Announcement:"_s}))
        << labelsInside << ownNameAndLabels;
    // Checked is a sibling of Focused, not a wider subscription, so this client does not follow
    // the focus and its announcements must not count.
    QTest::newRow("another state change only, and announcements")
        << RegistryReply(
               client(u":1.4"_s, {u"Object:StateChanged:Checked"_s, u"Object:Announcement:"_s}))
        << ownNameAndLabels << labelsInside;
    // The joined list holds both events, but :1.2 has only the focus and :1.7 only the
    // announcements; they must meet under one bus name.
    QTest::newRow("announcements by a client that follows no focus, beside Orca 43")
        << RegistryReply(client(u":1.2"_s, orca43) + client(u":1.7"_s, {u"Object:Announcement:"_s}))
        << labelsInside << labelsInside;
    QTest::newRow("the focus by one client, announcements by another")
        << RegistryReply(client(u":1.2"_s, {u"Object:StateChanged:Focused"_s}) +
                         client(u":1.7"_s, {u"Object:Announcement:"_s}))
        << ownNameAndLabels << labelsInside;
    // Client :1.5 has the focus alone, and must not keep the rule from finding both events under
    // :1.3.
    QTest::newRow("Orca 48 beside another client")
        << RegistryReply(client(u":1.5"_s, {u"Object:StateChanged:Focused"_s}) +
                         readerWith(u"Object:Announcement:"_s))
        << labelsInside << ownNameAndLabels;
    // A reply without listeners is still an answer and overrides `last`, unlike the default-built
    // RegistryReply in the next rows.
    QTest::newRow("an empty reply: no screen reader")
        << RegistryReply(QList<EventListener>()) << ownNameAndLabels << labelsInside;
    // This row and the next differ only in `last`, so a fixed default could not pass both.
    QTest::newRow("no reply keeps OwnNameAndLabels")
        << RegistryReply() << ownNameAndLabels << ownNameAndLabels;
    QTest::newRow("no reply keeps LabelsInside") << RegistryReply() << labelsInside << labelsInside;
}

void ReadingRuleTest::readingFromTheReply()
{
    QFETCH(RegistryReply, reply);
    QFETCH(NotificationReading, last);
    QFETCH(NotificationReading, reading);

    QCOMPARE(readingFromRegistry(reply, last), reading);
}

// The rule takes plain values, so the test runs without an application object.
QTEST_APPLESS_MAIN(ReadingRuleTest)

#include "readingrule_test.moc"
