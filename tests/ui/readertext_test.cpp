// SPDX-FileCopyrightText: 2026 Разработчики Тримвеля
// SPDX-License-Identifier: MIT

#include "tests/support/modalboxwatch.h"
#include "tests/support/uitest.h"
#include "ui/accessibility.h"
#include "ui/form1.h"
#include "ui/form2.h"
#include "ui/notificationreading.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;

// What a screen reader reads from the result line, the author box and the warnings, over the
// accessibility interfaces Qt hands to the accessibility bus: the objects inside, their texts, and
// the line each Orca version makes of them for the braille display and its notification history, by
// the rules of its own source (the desktop scenario hears and reads the real thing, in minutes).
class ReaderTextTest : public QObject
{
    Q_OBJECT

  private slots:
    void initTestCase();
    void init();
    void cleanup();

    void resultLineReadsOnce_data();
    void resultLineReadsOnce();
    void authorBoxReadsItsTexts_data();
    void authorBoxReadsItsTexts();
    void warningReadsItsMessage_data();
    void warningReadsItsMessage();

  private:
    void typeAndCalculate(const QString &minimum, const QString &maximum, const QString &current);
    QAccessibleInterface *calculate(const QString &current);

    CurrentReading m_reading;
    std::unique_ptr<Form1> m_form;
};

namespace {

// Orca's labels: AT-SPI's "label" or "static", which Qt's StaticText is.
bool isLabel(const QAccessibleInterface *object)
{
    return object->role() == QAccessible::StaticText && !object->state().invisible;
}

QString textOf(QAccessibleInterface *object)
{
    QAccessibleTextInterface *text = object->textInterface();
    return text == nullptr ? QString() : text->text(0, text->characterCount());
}

QList<QAccessibleInterface *> children(QAccessibleInterface *object)
{
    QList<QAccessibleInterface *> found;
    for (int i = 0; i < object->childCount(); ++i)
        found << object->child(i);
    return found;
}

// Each object inside, as "role 'name' 'text'".
QString describeChildren(QAccessibleInterface *object)
{
    QStringList described;
    for (QAccessibleInterface *child : children(object)) {
        if (child == nullptr) {
            described << u"(none)"_s;
            continue;
        }
        described << u"%1 '%2' '%3'"_s.arg(int(child->role()))
                         .arg(child->text(QAccessible::Name), textOf(child));
    }
    return u"%1 inside: [%2]"_s.arg(described.size()).arg(described.join(u", "_s));
}

// The labels Orca reads inside an object, top to bottom: of at least `minimumWords` words, and
// not a repeat of the object's name or a part of it; from Orca 51 on, inside anything but a
// notification, none that takes the focus. A label counts by its name, or else by its text.
QList<QAccessibleInterface *> unrelatedLabels(QAccessibleInterface *root, int minimumWords,
                                              bool skipFocusable = false)
{
    const QString rootName = root->text(QAccessible::Name);
    QList<QAccessibleInterface *> labels;
    for (QAccessibleInterface *child : children(root)) {
        if (child == nullptr || !isLabel(child) || (skipFocusable && child->state().focusable))
            continue;
        QString name = child->text(QAccessible::Name);
        if (name.isEmpty())
            name = textOf(child);
        if (name.isEmpty() || name.split(u' ', Qt::SkipEmptyParts).size() < minimumWords ||
            rootName.contains(name))
            continue;
        labels << child;
    }
    std::stable_sort(labels.begin(), labels.end(), [](const auto *a, const auto *b) {
        return a->rect().top() < b->rect().top();
    });
    return labels;
}

// Orca 43 (onShowingChanged): the notification's labels, each by its name or else its text,
// run together.
QString orca43NotificationLine(QAccessibleInterface *line)
{
    QString shown;
    for (QAccessibleInterface *label : unrelatedLabels(line, 1)) {
        const QString name = label->text(QAccessible::Name);
        shown += name.isEmpty() ? textOf(label) : name;
    }
    return shown;
}

// Orca 48 (getNotificationContent): the name; the notification's own text, or else its labels,
// each by its text or else its name; the description; each once, with blanks between.
QString orca48NotificationLine(QAccessibleInterface *line)
{
    QStringList tokens;
    const auto add = [&tokens](const QString &token) {
        if (!token.isEmpty() && !tokens.contains(token))
            tokens << token;
    };
    add(line->text(QAccessible::Name));
    const QString ownText = textOf(line);
    if (!ownText.isEmpty() && !tokens.contains(ownText)) {
        add(ownText);
    } else {
        QStringList labels;
        for (QAccessibleInterface *label : unrelatedLabels(line, 1)) {
            const QString text = textOf(label);
            labels << (text.isEmpty() ? label->text(QAccessible::Name) : text);
        }
        add(labels.join(u' '));
    }
    add(line->text(QAccessible::Description));
    return tokens.join(u' ');
}

// An alert's texts after its title (its static text). Orca 43: its labels of any length, then
// its description. Orca 48: its description, or else its own text, or else its labels of three
// words or more. Orca 51: as Orca 48, with no label that takes the focus.
QString alertTexts(QAccessibleInterface *alert, int orca)
{
    const QString description = alert->text(QAccessible::Description);
    QStringList texts;
    if (orca == 43) {
        for (QAccessibleInterface *label : unrelatedLabels(alert, 1))
            texts << label->text(QAccessible::Name);
        if (!description.isEmpty())
            texts << description;
        return texts.join(u' ');
    }
    if (!description.isEmpty())
        return description;
    if (!textOf(alert).isEmpty())
        return textOf(alert);
    for (QAccessibleInterface *label : unrelatedLabels(alert, 3, orca >= 51))
        texts << label->text(QAccessible::Name);
    return texts.join(u' ');
}

// What of an alert's own goes on the braille line as it opens, before its role word. Orca 43:
// its name alone, or a label's text that the alert names as its own (none do). Orca 48 and 51:
// the name, then the description.
QString alertBraille(QAccessibleInterface *alert, int orca)
{
    QStringList shown{alert->text(QAccessible::Name)};
    const QString description = alert->text(QAccessible::Description);
    if (orca >= 48 && !description.isEmpty())
        shown << description;
    return shown.join(u' ');
}

// The reading the program is told of for each Orca version by the watch of the registry.
NotificationReading readingOf(int orca)
{
    return orca == 43 ? NotificationReading::LabelsInside : NotificationReading::OwnNameAndLabels;
}

} // namespace

void ReaderTextTest::initTestCase()
{
    ignoreOffscreenPlatformNotices();
    installAccessibleRoles(m_reading);
}

void ReaderTextTest::init()
{
    m_form = std::make_unique<Form1>();
    QVERIFY(showActive(m_form.get()));
}

void ReaderTextTest::cleanup()
{
    m_form.reset();
}

void ReaderTextTest::typeAndCalculate(const QString &minimum, const QString &maximum,
                                      const QString &current)
{
    for (const auto &[box, text] : {std::pair{u"Text1"_s, minimum}, std::pair{u"Text2"_s, maximum},
                                    std::pair{u"Text3"_s, current}}) {
        m_form->findChild<QWidget *>(box)->setFocus();
        typeText(m_form.get(), text);
    }
    QTest::mouseClick(m_form->findChild<QPushButton *>(u"Command1"_s), Qt::LeftButton);
}

// Types 0, 100 and `current` into the boxes, clicks Рассчитать and gives the result line.
QAccessibleInterface *ReaderTextTest::calculate(const QString &current)
{
    typeAndCalculate(u"0"_s, u"100"_s, current);
    return QAccessible::queryAccessibleInterface(m_form->findChild<QLabel *>(u"Label5"_s));
}

void ReaderTextTest::resultLineReadsOnce_data()
{
    QTest::addColumn<NotificationReading>("reading");
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("inside");
    QTest::addColumn<QString>("line");

    const QString label = u"%1 inside: [%2 '' '%3']"_s.arg(1).arg(int(QAccessible::StaticText));
    for (const auto &[current, result] :
         {std::pair{u"12"_s, u"50"_s}, std::pair{u"12.5"_s, u"53.125"_s}}) {
        const QString line = result + u" Измеряемый параметр"_s;
        QTest::addRow("Orca 43, %s: the line as a label inside", qPrintable(result))
            << NotificationReading::LabelsInside << current << label.arg(line) << line;
        QTest::addRow("Orca 48, %s: nothing inside", qPrintable(result))
            << NotificationReading::OwnNameAndLabels << current << u"0 inside: []"_s << line;
    }
}

void ReaderTextTest::resultLineReadsOnce()
{
    QFETCH(NotificationReading, reading);
    QFETCH(QString, current);
    QFETCH(QString, inside);
    QFETCH(QString, line);

    m_reading.set(reading);
    QAccessibleInterface *resultLine = calculate(current);
    QVERIFY(resultLine);
    QCOMPARE(resultLine->role(), QAccessible::Notification);
    QCOMPARE(describeChildren(resultLine), inside);
    const QString read = reading == NotificationReading::LabelsInside
                             ? orca43NotificationLine(resultLine)
                             : orca48NotificationLine(resultLine);
    QCOMPARE(read, line);
}

void ReaderTextTest::authorBoxReadsItsTexts_data()
{
    QTest::addColumn<int>("orca");

    for (int orca : {43, 48, 51})
        QTest::addRow("Orca %d", orca) << orca;
}

void ReaderTextTest::authorBoxReadsItsTexts()
{
    QFETCH(int, orca);

    m_reading.set(readingOf(orca));
    Form2 box;
    box.present();
    QAccessibleInterface *alert = QAccessible::queryAccessibleInterface(&box);
    QVERIFY(alert);
    QCOMPARE(alert->role(), QAccessible::AlertMessage);
    QCOMPARE(alert->text(QAccessible::Name), u"Автор:"_s);
    QCOMPARE(alertTexts(alert, orca), u"Успешной работы! Разработчики Тримвеля"_s);
    QCOMPARE(alertBraille(alert, orca), u"Автор:"_s);
}

void ReaderTextTest::warningReadsItsMessage_data()
{
    QTest::addColumn<int>("orca");
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<QString>("message");

    const QString tooLarge = u"1"_s + QString(309, u'0');
    const struct {
        QStringList typed;
        QString message;
    } warnings[] = {
        {{QString(), u"100"_s, u"12"_s}, u"Пустое поле ввода!"_s},
        {{u"100"_s, u"0"_s, u"12"_s}, u"Минимальное измеряемое значение больше максимального!"_s},
        {{u"0"_s, u"100"_s, u"3"_s}, u"Недопустимое значение измеренной силы тока!"_s},
        {{u"0"_s, tooLarge, u"12"_s}, u"Число слишком велико для расчёта!"_s},
    };
    for (const auto &warning : warnings)
        for (int orca : {43, 48, 51})
            QTest::addRow("Orca %d: %s", orca, qPrintable(warning.message))
                << orca << warning.typed << warning.message;
}

// The warning as a screen reader meets it, while it is up: an alert named "!", its message said
// once, and on the braille line from Orca 48 on.
void ReaderTextTest::warningReadsItsMessage()
{
    QFETCH(int, orca);
    QFETCH(QStringList, typed);
    QFETCH(QString, message);

    m_reading.set(readingOf(orca));
    QString name;
    QString read;
    QString brailled;
    ModalBoxWatch watch;
    watch.setWhileOpen([&] {
        QAccessibleInterface *alert =
            QAccessible::queryAccessibleInterface(QApplication::activeModalWidget());
        if (alert == nullptr || alert->role() != QAccessible::AlertMessage)
            return;
        name = alert->text(QAccessible::Name);
        read = alertTexts(alert, orca);
        brailled = alertBraille(alert, orca);
    });
    typeAndCalculate(typed.value(0), typed.value(1), typed.value(2));

    QCOMPARE(watch.takeSeen().size(), 1);
    QCOMPARE(name, u"!"_s);
    QCOMPARE(read, message);
    QCOMPARE(brailled, orca == 43 ? name : name + u' ' + message);
}

TRIMVEL_UI_TEST_MAIN(ReaderTextTest)

#include "readertext_test.moc"
