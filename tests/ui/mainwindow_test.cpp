// SPDX-FileCopyrightText: 2026 Разработчики Тримвеля
// SPDX-License-Identifier: MIT

#include "tests/support/modalboxwatch.h"
#include "tests/support/uitest.h"
#include "ui/accessibility.h"
#include "ui/form1.h"
#include "ui/form2.h"
#include "ui/notificationreading.h"

#include <QAccessible>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cmath>
#include <memory>

using namespace Qt::StringLiterals;

// The main window and the author box as they stand: layout, texts, focus stops, and what
// "Рассчитать" shows.
class MainWindowTest : public QObject
{
    Q_OBJECT

  private slots:
    void initTestCase();
    void init();
    void cleanup();

    void layoutFollowsTheTwipTable_data();
    void layoutFollowsTheTwipTable();
    void resizingMovesNothing();
    void captionsAndAccessibleNames_data();
    void captionsAndAccessibleNames();
    void accessibleRoles_data();
    void accessibleRoles();
    void inputBoxesAreTheirLabelsBuddies_data();
    void inputBoxesAreTheirLabelsBuddies();
    void windowsUseTheInterfaceFont();
    void labelsDrawTopLeftUnwrapped();
    void creditTextsFitTheirLabels_data();
    void creditTextsFitTheirLabels();
    void firstFocusIsInTheMinimumBox();
    void tabOrder_data();
    void tabOrder();
    void calculate_data();
    void calculate();
    void warningKeepsTheLastResult_data();
    void warningKeepsTheLastResult();
    void warningBlocksBothWindows();
    void keysOnTheCalculateButton_data();
    void keysOnTheCalculateButton();

  private:
    // Handed to installAccessibleRoles() once for the whole run. As a member of the test object it
    // outlives every pair of windows that init() creates.
    CurrentReading m_reading;
    // Every name other than "Form1" gives the author box. The cast is there because both branches
    // of the conditional need a common pointer type.
    QWidget *window(const QString &name) const
    {
        return name == u"Form1"_s ? static_cast<QWidget *>(m_form1.get()) : m_form2.get();
    }
    // Null when the window has no child of that name or the child is not a T. The search covers
    // children only and never returns the window itself, which is why windowOrControl() exists.
    template <typename T = QWidget> T *control(const QString &windowName, const QString &name) const
    {
        return window(windowName)->findChild<T *>(name);
    }
    // A window by its own name, or one of its controls.
    QWidget *windowOrControl(const QString &windowName, const QString &name) const
    {
        return name == windowName ? window(windowName) : control(windowName, name);
    }
    // A warning box opens and closes while the click is still being handled, so a test that
    // expects one, or wants to rule one out, creates its ModalBoxWatch before calling this.
    void clickCalculate()
    {
        QTest::mouseClick(control<QPushButton>(u"Form1"_s, u"Command1"_s), Qt::LeftButton);
    }
    // Adds to what the box already holds; it does not clear it. An empty text leaves the box as it
    // is, which is how the data rows express an empty field.
    void typeInto(const QString &box, const QString &text)
    {
        control(u"Form1"_s, box)->setFocus();
        typeText(m_form1.get(), text);
    }

    // Both windows are made anew for each data row. Only Form1 is shown by init(); Form2 stays
    // hidden until a test shows it.
    std::unique_ptr<Form1> m_form1;
    std::unique_ptr<Form2> m_form2;
};

namespace {

const QString emptyField = u"Пустое поле ввода!"_s;
const QString rangeOrder = u"Минимальное измеряемое значение больше максимального!"_s;
const QString currentRange = u"Недопустимое значение измеренной силы тока!"_s;

// One pixel is 15 twips, as at 96 dpi with 1440 twips to the inch. The division is done in
// floating point to round to the nearest pixel: 252 twips are 16.8 and become 17, where integer
// division would give 16.
int pixels(int twips)
{
    return int(std::lround(twips / 15.0));
}

// Requires exactly one box and checks all that the user sees of it. A failed QCOMPARE marks the
// test as failed but returns only from this function, so the caller's remaining lines still run.
void verifyWarningBox(const QList<SeenBox> &seen, const QString &message)
{
    // Must come first: it leaves the function when the list is empty, before front() is called on
    // it.
    QCOMPARE(seen.size(), 1);
    const SeenBox &box = seen.front();
    QCOMPARE(box.title, u"!"_s);
    QCOMPARE(box.text, message);
    QCOMPARE(box.icon, QMessageBox::Warning);
    QCOMPARE(box.buttons, QStringList{u"ОК"_s});
    QCOMPARE(box.modality, Qt::ApplicationModal);
}

} // namespace

// The roles are installed before init() creates the first windows, so every accessible interface
// that the tests query is made with them in place.
void MainWindowTest::initTestCase()
{
    ignoreOffscreenPlatformNotices();
    // The roles themselves are checked here; that the program's main installs them is the
    // desktop scenario's to show, on the real accessibility bus.
    installAccessibleRoles(m_reading);
}

void MainWindowTest::init()
{
    m_form1 = std::make_unique<Form1>();
    m_form2 = std::make_unique<Form2>();
    QVERIFY(showActive(m_form1.get()));
}

void MainWindowTest::cleanup()
{
    m_form2.reset();
    m_form1.reset();
}

void MainWindowTest::layoutFollowsTheTwipTable_data()
{
    QTest::addColumn<QString>("windowName");
    QTest::addColumn<QString>("controlName");
    QTest::addColumn<QList<int>>("twips");

    // Left, top, width, height; the windows themselves by their client area.
    const QList<std::pair<const char *, QList<int>>> form1{
        {"Form1", {0, 0, 6684, 4116}},        {"Label1", {240, 240, 4092, 252}},
        {"Text1", {5160, 240, 1092, 288}},    {"Label2", {240, 840, 4212, 252}},
        {"Text2", {5160, 840, 1092, 288}},    {"Label3", {240, 1320, 4332, 252}},
        {"Text3", {5160, 1320, 1092, 288}},   {"Command1", {2400, 1920, 1812, 348}},
        {"Label4", {480, 2640, 3732, 252}},   {"Label5", {5160, 2640, 1092, 252}},
        {"Command2", {2760, 3120, 972, 348}}, {"Label6", {2040, 3720, 2412, 252}},
    };
    const QList<std::pair<const char *, QList<int>>> form2{
        {"Form2", {0, 0, 3624, 2340}},
        {"Label1", {240, 960, 3132, 372}},
        {"Label2", {600, 240, 2292, 372}},
        {"Command1", {1320, 1560, 852, 396}},
    };
    for (const auto &[name, twips] : form1)
        QTest::addRow("Form1 %s", name) << u"Form1"_s << QString::fromLatin1(name) << twips;
    for (const auto &[name, twips] : form2)
        QTest::addRow("Form2 %s", name) << u"Form2"_s << QString::fromLatin1(name) << twips;
}

// Each of the four values is rounded on its own. Text1 at {5160, 240, 1092, 288} must lie at 344,
// 16 and measure 73 by 19, from 72.8 and 19.2.
void MainWindowTest::layoutFollowsTheTwipTable()
{
    QFETCH(QString, windowName);
    QFETCH(QString, controlName);
    QFETCH(QList<int>, twips);

    QWidget *widget = windowOrControl(windowName, controlName);
    QVERIFY(widget);
    const QSize size(pixels(twips[2]), pixels(twips[3]));
    // A window is compared by size alone, since its place on the screen is not the form's to
    // decide. The zeros for left and top in the window rows are therefore never used.
    if (widget->isWindow())
        QCOMPARE(widget->size(), size);
    else
        QCOMPARE(widget->geometry(), QRect(QPoint(pixels(twips[0]), pixels(twips[1])), size));
}

// Tries one size larger and one smaller than either window's own, and expects every child, nested
// ones included, to keep its geometry.
void MainWindowTest::resizingMovesNothing()
{
    for (QWidget *form : {window(u"Form1"_s), window(u"Form2"_s)}) {
        const QList<QWidget *> children = form->findChildren<QWidget *>();
        QList<QRect> before;
        for (const QWidget *child : children)
            before << child->geometry();
        for (const QSize size : {QSize(900, 700), QSize(120, 60)}) {
            form->resize(size);
            // Shows that the resize really took effect. With a fixed or minimum size the window
            // would not follow, and unmoved children would then prove nothing.
            QCOMPARE(form->size(), size);
            for (qsizetype i = 0; i < children.size(); ++i)
                QCOMPARE(children[i]->geometry(), before[i]);
        }
    }
}

void MainWindowTest::captionsAndAccessibleNames_data()
{
    QTest::addColumn<QString>("windowName");
    QTest::addColumn<QString>("controlName");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("accessibleName");

    // The caption is the visible text and the accessible name is what assistive technology reads.
    // They differ for the input boxes, which start empty but carry the name of the label beside
    // them.
    const auto row = [](const char *window, const char *name, const QString &caption,
                        const QString &accessibleName) {
        QTest::addRow("%s %s", window, name)
            << QString::fromLatin1(window) << QString::fromLatin1(name) << caption
            << accessibleName;
    };
    row("Form1", "Form1", u"Тримвель"_s, u"Тримвель"_s);
    row("Form1", "Label1", u"Минимальное измеряемое значение"_s,
        u"Минимальное измеряемое значение"_s);
    row("Form1", "Text1", QString(), u"Минимальное измеряемое значение"_s);
    row("Form1", "Label2", u"Максимальное измеряемое значение"_s,
        u"Максимальное измеряемое значение"_s);
    row("Form1", "Text2", QString(), u"Максимальное измеряемое значение"_s);
    row("Form1", "Label3", u"Измеренная сила тока (мА)"_s, u"Измеренная сила тока (мА)"_s);
    row("Form1", "Text3", QString(), u"Измеренная сила тока (мА)"_s);
    row("Form1", "Command1", u"Рассчитать"_s, u"Рассчитать"_s);
    row("Form1", "Label4", u"Измеряемый параметр"_s, u"Измеряемый параметр"_s);
    // The result line has neither text nor name before the first calculation; calculate() checks
    // both afterwards.
    row("Form1", "Label5", QString(), QString());
    row("Form1", "Command2", u"Exit"_s, u"Exit"_s);
    row("Form1", "Label6", u"© Тримвель, 2026"_s, u"© Тримвель, 2026"_s);
    row("Form2", "Form2", u"Автор:"_s, u"Автор:"_s);
    row("Form2", "Label1", u"Разработчики Тримвеля"_s, u"Разработчики Тримвеля"_s);
    row("Form2", "Label2", u"Успешной работы!"_s, u"Успешной работы!"_s);
    row("Form2", "Command1", u"O`K"_s, u"O`K"_s);
}

void MainWindowTest::captionsAndAccessibleNames()
{
    QFETCH(QString, windowName);
    QFETCH(QString, controlName);
    QFETCH(QString, caption);
    QFETCH(QString, accessibleName);

    QWidget *widget = windowOrControl(windowName, controlName);
    QVERIFY(widget);
    // Read as a screen reader meets the window: shown. A window's name is the title that its
    // window on the screen carries (Qt 6.9 and later), and a window never shown has none.
    widget->window()->show();
    if (widget->isWindow())
        QCOMPARE(widget->windowTitle(), caption);
    else
        QCOMPARE(widget->property("text").toString(), caption);
    // The "text" property serves labels, line edits and buttons alike, so no cast to the concrete
    // class is needed.
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(widget);
    QVERIFY(accessible);
    QCOMPARE(accessible->text(QAccessible::Name), accessibleName);
}

void MainWindowTest::accessibleRoles_data()
{
    QTest::addColumn<QString>("windowName");
    QTest::addColumn<QString>("controlName");
    QTest::addColumn<QAccessible::Role>("role");

    // The main window is a window (a frame on AT-SPI), whose title a screen reader speaks on
    // request; the author box an alert, which a screen reader introduces with all its texts, as
    // it does a warning box; the result line a notification, which it speaks as it appears.
    const auto row = [](const char *window, const char *name, QAccessible::Role role) {
        QTest::addRow("%s %s", window, name)
            << QString::fromLatin1(window) << QString::fromLatin1(name) << role;
    };
    row("Form1", "Form1", QAccessible::Window);
    row("Form1", "Label1", QAccessible::StaticText);
    row("Form1", "Text1", QAccessible::EditableText);
    row("Form1", "Command1", QAccessible::Button);
    row("Form1", "Label4", QAccessible::StaticText);
    row("Form1", "Label5", QAccessible::Notification);
    row("Form2", "Form2", QAccessible::AlertMessage);
    row("Form2", "Label1", QAccessible::StaticText);
    row("Form2", "Label2", QAccessible::StaticText);
    row("Form2", "Command1", QAccessible::Button);
}

// Form2 is queried without being shown. Unlike a window's name, the role does not need a window on
// the screen.
void MainWindowTest::accessibleRoles()
{
    QFETCH(QString, windowName);
    QFETCH(QString, controlName);
    QFETCH(QAccessible::Role, role);

    QWidget *widget = windowOrControl(windowName, controlName);
    QVERIFY(widget);
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(widget);
    QVERIFY(accessible);
    QCOMPARE(accessible->role(), role);
}

// The buddy link is what gives an input box its label's text as accessible name, so a broken link
// also shows in captionsAndAccessibleNames().
void MainWindowTest::inputBoxesAreTheirLabelsBuddies_data()
{
    QTest::addColumn<QString>("labelName");
    QTest::addColumn<QString>("boxName");

    QTest::newRow("minimum") << u"Label1"_s << u"Text1"_s;
    QTest::newRow("maximum") << u"Label2"_s << u"Text2"_s;
    QTest::newRow("current") << u"Label3"_s << u"Text3"_s;
}

void MainWindowTest::inputBoxesAreTheirLabelsBuddies()
{
    QFETCH(QString, labelName);
    QFETCH(QString, boxName);

    auto *label = control<QLabel>(u"Form1"_s, labelName);
    QVERIFY(label);
    QCOMPARE(label->buddy(), control(u"Form1"_s, boxName));
}

void MainWindowTest::windowsUseTheInterfaceFont()
{
    for (QWidget *form : {window(u"Form1"_s), window(u"Form2"_s)}) {
        // True only when a font was set on the form itself. A font merely inherited from the
        // application would pass the comparisons below but not this one.
        QVERIFY(form->testAttribute(Qt::WA_SetFont));
        const QFont font = form->font();
        QCOMPARE(font.family(), u"Times New Roman"_s);
        QCOMPARE(font.pointSize(), 12);
        QVERIFY(font.bold());
        // The children must end up with exactly the form's font, so a control with a size or
        // weight of its own fails here.
        for (const QWidget *child : form->findChildren<QWidget *>())
            QCOMPARE(child->font(), font);
        // fontconfig serves the metric-compatible Liberation Serif, which has Cyrillic.
        QCOMPARE(QFontInfo(font).family(), u"Liberation Serif"_s);
        // QFont reports what was asked for and QFontInfo what was found. This line checks that the
        // font really has a Cyrillic glyph, which the captions need.
        QVERIFY(QFontMetrics(font).inFont(u'Ж'));
    }
}

// Covers every label of both windows. Top alignment has to be set explicitly, because a QLabel
// centres its text vertically by default, and plain text keeps markup characters in a caption from
// being interpreted.
void MainWindowTest::labelsDrawTopLeftUnwrapped()
{
    for (QWidget *form : {window(u"Form1"_s), window(u"Form2"_s)}) {
        for (const QLabel *label : form->findChildren<QLabel *>()) {
            QCOMPARE(label->alignment(), Qt::AlignLeft | Qt::AlignTop);
            QVERIFY(!label->wordWrap());
            QCOMPARE(label->textFormat(), Qt::PlainText);
            QCOMPARE(label->focusPolicy(), Qt::NoFocus);
        }
    }
}

void MainWindowTest::creditTextsFitTheirLabels_data()
{
    QTest::addColumn<QString>("windowName");
    QTest::addColumn<QString>("labelName");

    QTest::newRow("credit notice") << u"Form1"_s << u"Label6"_s;
    QTest::newRow("author's credit line") << u"Form2"_s << u"Label1"_s;
    QTest::newRow("greeting") << u"Form2"_s << u"Label2"_s;
}

void MainWindowTest::creditTextsFitTheirLabels()
{
    QFETCH(QString, windowName);
    QFETCH(QString, labelName);

    auto *label = control<QLabel>(windowName, labelName);
    QVERIFY(label);
    // An empty text has no width and would pass the next check without showing anything.
    QVERIFY(!label->text().isEmpty());
    // The labels do not wrap, so a text wider than its label would be cut off. The width depends
    // on the font found on the machine, which windowsUseTheInterfaceFont() pins down.
    QVERIFY2(label->fontMetrics().horizontalAdvance(label->text()) <= label->width(),
             qPrintable(label->text()));
}

// Relies on init() having just shown the window with nothing pressed since. tabOrder() takes the
// same starting point for granted.
void MainWindowTest::firstFocusIsInTheMinimumBox()
{
    QCOMPARE(QApplication::focusWidget(), control(u"Form1"_s, u"Text1"_s));
}

void MainWindowTest::tabOrder_data()
{
    QTest::addColumn<KeyStroke>("key");
    QTest::addColumn<QStringList>("stops");

    // The focus starts in Text1, so the first stop is Text2 and the fifth press comes back to
    // Text1, completing the round.
    QTest::newRow("Tab goes forward and wraps")
        << KeyStroke{Qt::Key_Tab, u"\t"_s}
        << QStringList{u"Text2"_s, u"Text3"_s, u"Command1"_s, u"Command2"_s, u"Text1"_s};
    QTest::newRow("Shift+Tab goes backward and wraps")
        << KeyStroke{Qt::Key_Backtab, u"\t"_s, Qt::ShiftModifier}
        << QStringList{u"Command2"_s, u"Command1"_s, u"Text3"_s, u"Text2"_s, u"Text1"_s};
}

void MainWindowTest::tabOrder()
{
    QFETCH(KeyStroke, key);
    QFETCH(QStringList, stops);

    QStringList visited;
    // One press per expected stop, noting the focused widget after each. Comparing the whole list
    // at the end shows the complete path when the order is wrong.
    for (qsizetype i = 0; i < stops.size(); ++i) {
        pressKey(m_form1.get(), key);
        visited << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(visited, stops);
}

void MainWindowTest::calculate_data()
{
    QTest::addColumn<QString>("minimum");
    QTest::addColumn<QString>("maximum");
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QString>("warning");

    // The window's own part: a result reaches Label5 whole, however long, and a warning leaves
    // it as it was. The cases of the calculation itself belong to the core's tests.
    QTest::newRow("0 to 100 at 12 mA is 50")
        << u"0"_s << u"100"_s << u"12"_s << u"50"_s << QString();
    // Exactly, 0.1 / 16 would be 0.00625, but 4.1 - 4 in doubles falls slightly short of 0.1 and
    // the error shows in the last digits. The text is far wider than the 73 pixels of Label5, yet
    // must be held in full.
    QTest::newRow("long result is kept whole")
        << u"0"_s << u"1"_s << u"4.1"_s << u"0.00624999999999998"_s << QString();
    // No result is expected because the label was empty before the click and a warning does not
    // write to it.
    QTest::newRow("all empty") << QString() << QString() << QString() << QString() << emptyField;
}

void MainWindowTest::calculate()
{
    QFETCH(QString, minimum);
    QFETCH(QString, maximum);
    QFETCH(QString, current);
    QFETCH(QString, result);
    QFETCH(QString, warning);

    typeInto(u"Text1"_s, minimum);
    typeInto(u"Text2"_s, maximum);
    typeInto(u"Text3"_s, current);
    ModalBoxWatch watch;
    clickCalculate();

    const QList<SeenBox> seen = watch.takeSeen();
    QVERIFY(!watch.sawStuckBox());
    // In the failure message value(0) gives a default box for an empty list, where front() would
    // not be allowed.
    if (warning.isEmpty())
        QVERIFY2(seen.isEmpty(), qPrintable(seen.value(0).text));
    else
        verifyWarningBox(seen, warning);
    auto *label5 = control<QLabel>(u"Form1"_s, u"Label5"_s);
    QCOMPARE(label5->text(), result);
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(label5);
    // A screen reader gets the result as the label's name and the caption of the line, the same
    // text as Label4 shows, as its description.
    QCOMPARE(accessible->text(QAccessible::Name), result);
    QCOMPARE(accessible->text(QAccessible::Description), u"Измеряемый параметр"_s);
}

// Each row spoils one box of a valid set, 0, 100 and 12. An empty maximum, a minimum of 200 above
// the maximum of 100, and a current of 25 each lead to a warning of their own.
void MainWindowTest::warningKeepsTheLastResult_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("retyped");
    QTest::addColumn<QString>("warning");

    QTest::newRow("empty field") << u"Text2"_s << QString() << emptyField;
    QTest::newRow("range order") << u"Text1"_s << u"200"_s << rangeOrder;
    QTest::newRow("current range") << u"Text3"_s << u"25"_s << currentRange;
}

void MainWindowTest::warningKeepsTheLastResult()
{
    QFETCH(QString, box);
    QFETCH(QString, retyped);
    QFETCH(QString, warning);

    typeInto(u"Text1"_s, u"0"_s);
    typeInto(u"Text2"_s, u"100"_s);
    typeInto(u"Text3"_s, u"12"_s);
    ModalBoxWatch watch;
    clickCalculate();
    auto *label5 = control<QLabel>(u"Form1"_s, u"Label5"_s);
    // Establishes the result that has to survive. Without it an unchanged label could just as well
    // be one that was never filled.
    QCOMPARE(label5->text(), u"50"_s);

    // typeInto() appends, so the old text has to go first; otherwise 12 followed by 25 would read
    // 1225. With an empty "retyped" the box simply stays empty.
    control<QLineEdit>(u"Form1"_s, box)->clear();
    typeInto(box, retyped);
    clickCalculate();

    // The watch has been in place since before the first click, so exactly one box also means that
    // the valid calculation opened none.
    verifyWarningBox(watch.takeSeen(), warning);
    QCOMPARE(label5->text(), u"50"_s);
    QCOMPARE(QAccessible::queryAccessibleInterface(label5)->text(QAccessible::Name), u"50"_s);
}

// Runs the same actions twice, once while the warning is open and once after it. The second run
// shows that they work at all, so their lack of effect in the first is due to the warning.
void MainWindowTest::warningBlocksBothWindows()
{
    m_form2->show();
    auto *text1 = control<QLineEdit>(u"Form1"_s, u"Text1"_s);
    text1->setFocus();
    auto *okButton = control<QPushButton>(u"Form2"_s, u"Command1"_s);
    // Type into the main window and click the author box's button.
    const auto useBothWindows = [&] {
        text1->setFocus();
        pressKey(m_form1.get(), {Qt::Key_7, u"7"_s});
        // Sent to the native window and not to the button: a click delivered straight to a widget
        // would get round the modal block that is being tested. The position is in the window's
        // coordinates, as is the geometry of the button.
        QTest::mouseClick(m_form2->windowHandle(), Qt::LeftButton, {},
                          okButton->geometry().center());
    };
    ModalBoxWatch watch;
    // The function is called while the warning is on the screen, from within clickCalculate(), so
    // it has to be set before the click.
    watch.setWhileOpen(useBothWindows);
    clickCalculate();

    verifyWarningBox(watch.takeSeen(), emptyField);
    // The fields are all still empty, which is also why the warning is the one about an empty
    // field. The typed 7 must not have arrived.
    QCOMPARE(text1->text(), QString());
    QVERIFY(m_form2->isVisible());
    // Once the box is gone both windows take input again.
    useBothWindows();
    QCOMPARE(text1->text(), u"7"_s);
    // The click on the author box's button now gets through and puts the box away.
    QVERIFY(!m_form2->isVisible());
}

// With the input boxes empty, a calculation gives itself away by the empty-field warning, so no
// result needs to be compared.
void MainWindowTest::keysOnTheCalculateButton_data()
{
    QTest::addColumn<KeyStroke>("key");
    QTest::addColumn<bool>("calculates");

    QTest::newRow("Space clicks it") << KeyStroke{Qt::Key_Space, u" "_s} << true;
    QTest::newRow("Enter does not") << KeyStroke{Qt::Key_Return, u"\r"_s} << false;
    QTest::newRow("keypad Enter does not")
        << KeyStroke{Qt::Key_Enter, u"\r"_s, Qt::KeypadModifier} << false;
    QTest::newRow("Escape does not") << KeyStroke{Qt::Key_Escape, u"\x1b"_s} << false;
}

void MainWindowTest::keysOnTheCalculateButton()
{
    QFETCH(KeyStroke, key);
    QFETCH(bool, calculates);

    control(u"Form1"_s, u"Command1"_s)->setFocus();
    ModalBoxWatch watch;
    pressKey(m_form1.get(), key);

    const QList<SeenBox> seen = watch.takeSeen();
    // Enter on a focused button stays without effect here, and so does Escape.
    if (calculates)
        verifyWarningBox(seen, emptyField);
    else
        QVERIFY(seen.isEmpty());
    // Holds for every row: no key, Escape included, may close the main window.
    QVERIFY(m_form1->isVisible());
}

TRIMVEL_UI_TEST_MAIN(MainWindowTest)
#include "mainwindow_test.moc"
