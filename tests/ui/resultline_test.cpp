// SPDX-FileCopyrightText: 2026 Разработчики Тримвеля
// SPDX-License-Identifier: MIT

#include "tests/support/uitest.h"
#include "ui/form1.h"
#include "ui/qttranslation.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

#include <memory>

using namespace Qt::StringLiterals;

// The result line: the mouse selects and copies the result, and the line never takes the focus.
// That a screen reader hears each result is shown by the desktop scenario with Orca, and that
// "Выделить всё" fills the X primary selection by the copy scenario: Qt's offscreen platform
// has neither accessibility to send a result through nor a primary selection.
class ResultLineTest : public QObject
{
    Q_OBJECT

  private slots:
    void initTestCase();
    void init();
    void cleanup();

    void mouseSelectsWithoutTakingTheFocus_data();
    void mouseSelectsWithoutTakingTheFocus();
    void contextMenuOffersWhatThereIs_data();
    void contextMenuOffersWhatThereIs();
    void contextMenuIsRussianAndCopies_data();
    void contextMenuIsRussianAndCopies();

  private:
    template <typename T = QWidget> T *control(const QString &name) const
    {
        return m_form->findChild<T *>(name);
    }
    void calculate(const QString &minimum, const QString &maximum, const QString &current)
    {
        for (const auto &[name, text] :
             {std::pair{u"Text1"_s, minimum}, std::pair{u"Text2"_s, maximum},
              std::pair{u"Text3"_s, current}}) {
            control(name)->setFocus();
            typeText(m_form.get(), text);
        }
        QTest::mouseClick(control<QPushButton>(u"Command1"_s), Qt::LeftButton);
    }
    QLabel *label5() const { return control<QLabel>(u"Label5"_s); }
    // Drags the mouse across the whole line, from its left edge to its right edge.
    void dragAcross() const
    {
        QLabel *label = label5();
        const int middle = label->height() / 2;
        QTest::mousePress(label, Qt::LeftButton, {}, QPoint(1, middle));
        QTest::mouseMove(label, QPoint(label->width() / 2, middle));
        QTest::mouseMove(label, QPoint(label->width() - 1, middle));
        QTest::mouseRelease(label, Qt::LeftButton, {}, QPoint(label->width() - 1, middle));
    }
    // The menu pops up without a loop of its own: read it, choose, and open it again.
    QMenu *openMenu() const
    {
        const QPoint inside = label5()->rect().center();
        QContextMenuEvent request(QContextMenuEvent::Mouse, inside, label5()->mapToGlobal(inside));
        QApplication::sendEvent(label5(), &request);
        return qobject_cast<QMenu *>(QApplication::activePopupWidget());
    }
    static bool choose(QMenu *menu, const QString &entry)
    {
        for (QAction *action : menu->actions()) {
            if (action->text() == entry && action->isEnabled()) {
                action->trigger();
                menu->close();
                return true;
            }
        }
        menu->close();
        return false;
    }

    std::unique_ptr<Form1> m_form;
};

void ResultLineTest::initTestCase()
{
    ignoreOffscreenPlatformNotices();
    QVERIFY(installRussianQtTranslation(*qApp));
}

void ResultLineTest::init()
{
    m_form = std::make_unique<Form1>();
    QVERIFY(showActive(m_form.get()));
    QGuiApplication::clipboard()->clear();
}

void ResultLineTest::cleanup()
{
    m_form.reset();
}

void ResultLineTest::mouseSelectsWithoutTakingTheFocus_data()
{
    QTest::addColumn<QString>("focused");

    QTest::newRow("Рассчитать keeps the focus its click gave it") << u"Command1"_s;
    QTest::newRow("the minimum box keeps the keyboard focus") << u"Text1"_s;
}

void ResultLineTest::mouseSelectsWithoutTakingTheFocus()
{
    QFETCH(QString, focused);

    calculate(u"0"_s, u"100"_s, u"12"_s);
    QCOMPARE(label5()->text(), u"50"_s);
    control(focused)->setFocus();
    QCOMPARE(QApplication::focusWidget(), control(focused));

    dragAcross();
    QCOMPARE(label5()->selectedText(), u"50"_s);
    QCOMPARE(QApplication::focusWidget(), control(focused));
    // Nor does a plain click on the line, which only drops the selection.
    QTest::mouseClick(label5(), Qt::LeftButton, {}, QPoint(1, label5()->height() / 2));
    QCOMPARE(QApplication::focusWidget(), control(focused));
    QCOMPARE(label5()->selectedText(), QString());
}

void ResultLineTest::contextMenuOffersWhatThereIs_data()
{
    QTest::addColumn<bool>("calculateFirst");
    QTest::addColumn<bool>("dragFirst");
    QTest::addColumn<bool>("copyEnabled");
    QTest::addColumn<bool>("selectAllEnabled");

    QTest::newRow("before any result: nothing to copy or select")
        << false << false << false << false;
    QTest::newRow("a result, nothing selected: Выделить всё alone")
        << true << false << false << true;
    QTest::newRow("a result the mouse selected: both") << true << true << true << true;
}

void ResultLineTest::contextMenuOffersWhatThereIs()
{
    QFETCH(bool, calculateFirst);
    QFETCH(bool, dragFirst);
    QFETCH(bool, copyEnabled);
    QFETCH(bool, selectAllEnabled);

    if (calculateFirst) {
        calculate(u"0"_s, u"100"_s, u"12"_s);
        QCOMPARE(label5()->text(), u"50"_s);
    }
    if (dragFirst)
        dragAcross();

    QMenu *menu = openMenu();
    QVERIFY(menu);
    QStringList entries;
    QList<bool> enabled;
    for (const QAction *action : menu->actions()) {
        if (!action->isSeparator()) {
            entries << action->text();
            enabled << action->isEnabled();
        }
    }
    menu->close();
    // Russian, and no shortcut hints for keys that never reach the line.
    QCOMPARE(entries, (QStringList{u"&Копировать"_s, u"Выделить всё"_s}));
    QCOMPARE(enabled, (QList<bool>{copyEnabled, selectAllEnabled}));
}

void ResultLineTest::contextMenuIsRussianAndCopies_data()
{
    QTest::addColumn<bool>("dragFirst");
    QTest::addColumn<QString>("firstChoice");

    QTest::newRow("Копировать what the mouse selected") << true << QString();
    QTest::newRow("Выделить всё, then Копировать") << false << u"Выделить всё"_s;
}

void ResultLineTest::contextMenuIsRussianAndCopies()
{
    QFETCH(bool, dragFirst);
    QFETCH(QString, firstChoice);

    calculate(u"0"_s, u"100"_s, u"12.5"_s);
    QCOMPARE(label5()->text(), u"53.125"_s);
    if (dragFirst)
        dragAcross();

    QMenu *menu = openMenu();
    QVERIFY(menu);
    if (!firstChoice.isEmpty()) {
        QVERIFY(choose(menu, firstChoice));
        QCOMPARE(label5()->selectedText(), u"53.125"_s);
        menu = openMenu();
        QVERIFY(menu);
    }
    QVERIFY(choose(menu, u"&Копировать"_s));
    QCOMPARE(QGuiApplication::clipboard()->text(), u"53.125"_s);
    QCOMPARE(QApplication::focusWidget(), control(u"Command1"_s));
}

TRIMVEL_UI_TEST_MAIN(ResultLineTest)
#include "resultline_test.moc"
