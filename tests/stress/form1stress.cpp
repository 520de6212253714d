// SPDX-FileCopyrightText: 2026 Разработчики Тримвеля
// SPDX-License-Identifier: MIT

#include "tests/stress/form1stress.h"

#include "tests/stress/expectation.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <optional>

namespace {

// Runs a seeded loop over a window: each pass may paste a text, then sends a random or planned
// step, then cuts down overlong boxes. An action is announced through note() before it is sent,
// and checkAfter() then compares the window with the outcome computed from the box texts
// beforehand and with the result text kept from the previous check. The random choices here draw
// from one generator, also handed to the text and keystroke sources, so adding or reordering a
// draw changes what a seed replays. A false return passes up through the callers and ends the run.
QPoint centreOf(const QWidget *widget)
{
    return widget->rect().center();
}

// A box lays out its whole text on every change, so a text beyond this length is kept only a
// few events: long enough to be typed into and calculated, short enough to keep the run's pace.
constexpr qsizetype hugeText = 4096;

} // namespace

// Members are initialised in the order the class declares them: m_settings has to precede m_random
// and m_hangGuard, and m_random the two sources that take a reference to it. The hang guard starts
// timing here, so its limit also covers the time until the first note().
Form1Stress::Form1Stress(QWidget &form1, Settings settings)
    : m_form1(form1), m_settings(settings), m_random(settings.seed), m_hostile(m_random),
      m_strokes(m_random),
      m_hangGuard(
          settings.hangLimit,
          QStringLiteral("replay: TRIMVEL_STRESS_SEED=%1").arg(settings.seed).toStdString()),
      m_log(settings.seed), m_separator(QLocale::system().decimalPoint().toUtf8())
{}

// Has to succeed before any event is sent, because the steps use these pointers without checking
// them. The widgets stay owned by the window.
bool Form1Stress::findControls()
{
    for (int i = 0; i < 3; ++i) {
        m_boxes[i] = m_form1.findChild<QLineEdit *>(QStringLiteral("Text%1").arg(i + 1));
        if (!m_boxes[i])
            return fail(QStringLiteral("the main window has no input box Text%1").arg(i + 1));
    }
    m_calculate = m_form1.findChild<QPushButton *>(QStringLiteral("Command1"));
    m_exit = m_form1.findChild<QPushButton *>(QStringLiteral("Command2"));
    m_result = m_form1.findChild<QLabel *>(QStringLiteral("Label5"));
    if (!m_calculate || !m_exit || !m_result)
        return fail(QStringLiteral("the main window lacks Command1, Command2 or Label5"));
    // Absent labels are skipped. The list still cannot be empty, since Label5 was found above, and
    // step() relies on that when it takes a remainder by the list's size.
    for (int i = 1; i <= 6; ++i) {
        if (auto *label = m_form1.findChild<QLabel *>(QStringLiteral("Label%1").arg(i)))
            m_labels << label;
    }
    // A widget has no window handle until its native window exists, so the caller must show the
    // main window before run().
    m_window = m_form1.windowHandle();
    if (!m_window)
        return fail(QStringLiteral("the main window is not shown"));
    return true;
}

bool Form1Stress::run()
{
    std::printf("stress: seed %llu, %lld events (replay: TRIMVEL_STRESS_SEED=%llu)\n",
                static_cast<unsigned long long>(m_settings.seed),
                static_cast<long long>(m_settings.events),
                static_cast<unsigned long long>(m_settings.seed));
    // Flushed at once so that the seed is already out if the hang guard ends the process, which
    // need not write buffered output.
    std::fflush(stdout);
    if (!findControls())
        return false;
    // The baseline for the first check: until a calculation succeeds, Label5 must keep this text.
    m_shownResult = m_result->text();
    m_clock.start();
    m_nextPaste = 1 + qint64(below(50));

    for (m_event = 1; m_event <= m_settings.events; ++m_event) {
        // A paste comes in addition to the step of the same event, not instead of it, so a
        // calculation asked for by the paste can follow in the same pass.
        if (m_event == m_nextPaste) {
            if (!pasteHostileText(m_hostile.next()))
                return false;
            // The next paste is due 20 to 199 events later.
            m_nextPaste = m_event + 20 + qint64(below(180));
        }
        // A run of 100,000 events gets 50 planned steps. With 8 plans taken in turn, each comes at
        // least 6 times.
        const bool planned = m_event % Settings::plannedEvery == 0;
        if (!(planned ? plannedStep() : step()) || !shrinkHugeBoxes())
            return false;
        if (m_event % 10000 == 0)
            m_log.printProgress(m_event, m_clock.elapsed() / 1000.0);
    }
    // The loop leaves m_event one past the last event; set back, the summary and a failure below
    // name the last event sent.
    m_event = m_settings.events;
    m_log.printSummary(m_event, m_clock.elapsed() / 1000.0);
    // A change in the mix that stops reaching one kind of event would pass unseen otherwise.
    const QStringList missing = m_log.missing(warningTexts());
    if (m_settings.events >= Settings::fullRun && !missing.isEmpty())
        return fail(QStringLiteral("the run never reached %1").arg(missing.join(u"; ")));
    std::printf("stress: passed\n");
    return true;
}

// Sends one random event. A single roll from 0 to 999 is compared with rising limits, so each
// share is the distance to the limit before: a roll of 700 is past 650 and below 710 and gives a
// clipboard key, which has 60 chances in 1000.
bool Form1Stress::step()
{
    // Set by pasteHostileText(). If a planned step takes the place of this one, the request waits
    // for the next random step. It is cleared first so that one paste asks for one click.
    if (m_calculateNext) {
        m_calculateNext = false;
        return calculateStep(QStringLiteral("click on Command1 after a paste"),
                             Calculation::Expected,
                             [this] { clickAt(m_calculate, centreOf(m_calculate)); });
    }

    const quint64 roll = below(1000);
    if (roll < 450)
        return keyStep(m_strokes.typedCharacter(m_form1.focusWidget() == m_calculate));
    if (roll < 650)
        return keyStep(m_strokes.editingKey());
    if (roll < 710)
        return keyStep(m_strokes.clipboardKey());
    if (roll < 740) {
        ++m_log.counts.f1;
        return keyStep(m_strokes.functionKeyF1());
    }
    if (roll < 780)
        return keyStep(m_strokes.focusKey());
    if (roll < 880) {
        // Anywhere on the button, with whatever modifiers happen to be held.
        const QRect area = m_calculate->rect().adjusted(2, 2, -2, -2);
        // The inset keeps the click off the button's edge: on a button 100 pixels wide, area runs
        // from 2 to 97 and is 96 wide, so x is 2 plus 0 to 95.
        const QPoint at(area.left() + int(below(area.width())),
                        area.top() + int(below(area.height())));
        const Qt::KeyboardModifiers modifiers =
            below(10) == 0 ? m_strokes.modifiers() : Qt::KeyboardModifiers();
        return calculateStep(QStringLiteral("click on Command1 at %1,%2").arg(at.x()).arg(at.y()),
                             Calculation::Expected,
                             [this, at, modifiers] { clickAt(m_calculate, at, modifiers); });
    }
    if (roll < 950) {
        QLineEdit *box = m_boxes[below(3)];
        // Gives x from 1 to width - 2, inside the box's border columns. The box must be wider than
        // 2 pixels, as below() divides by its bound.
        const QPoint at(1 + int(below(box->width() - 2)), box->height() / 2);
        const bool twice = below(4) == 0;
        note(QStringLiteral("%1 on %2 at x=%3")
                 .arg(twice ? QStringLiteral("double click") : QStringLiteral("click"),
                      box->objectName())
                 .arg(at.x()));
        if (twice)
            QTest::mouseDClick(m_window, Qt::LeftButton, {}, box->mapTo(&m_form1, at));
        else
            clickAt(box, at);
        return checkAfter(Calculation::None, {});
    }
    if (roll < 965)
        return retypeNumber();
    if (roll < 975) {
        QLabel *label = m_labels[below(m_labels.size())];
        note(QStringLiteral("click on %1").arg(label->objectName()));
        clickAt(label, centreOf(label));
        return checkAfter(Calculation::None, {});
    }
    // The last 25 rolls in 1000 go to the author box, but it is known only after checkAuthorBox()
    // has found it. While it is unknown or hidden, the event becomes a typed character instead.
    if (m_authorBox && m_authorBox->isVisible()) {
        if (below(2) == 0) {
            auto *ok = m_authorBox->findChild<QPushButton *>(QStringLiteral("Command1"));
            if (!ok)
                return fail(QStringLiteral("the author box has no button Command1"));
            note(QStringLiteral("click on the author box's Command1"));
            // The author box is a window of its own, so the click goes to its handle in its
            // coordinates; clickAt() would send it to the main window.
            QTest::mouseClick(m_authorBox->windowHandle(), Qt::LeftButton, {},
                              ok->mapTo(m_authorBox, centreOf(ok)));
        } else {
            note(QStringLiteral("close box of the author box"));
            // Closing may hide the box but must not delete it: checkAuthorBox() reports a box that
            // was seen and is gone.
            m_authorBox->close();
        }
        return checkAfter(Calculation::None, {});
    }
    return keyStep(m_strokes.typedCharacter(m_form1.focusWidget() == m_calculate));
}

// Sends one key to whatever has the focus. On Command1 a clicking key becomes a calculation step;
// otherwise the text is predicted where the typing rules give a prediction, and nothing may be
// calculated.
bool Form1Stress::keyStep(const KeyStroke &stroke)
{
    QWidget *focus = m_form1.focusWidget();
    const bool onCalculate = focus == m_calculate;
    const bool clicksFocusedButton = stroke.key == Qt::Key_Space || stroke.key == Qt::Key_Select;

    KeyStroke sent = stroke;
    if (focus == m_exit && clicksFocusedButton) {
        // Space on "Exit" would end the program; the run moves the focus on instead.
        sent = {Qt::Key_Tab, QStringLiteral("\t")};
    }

    // Possible, not Expected: the check then accepts a key that started no calculation, as well as
    // one that did.
    if (onCalculate && clicksFocusedButton)
        return calculateStep(describe(sent) + QStringLiteral(" on Command1"), Calculation::Possible,
                             [this, sent] { sendStroke(sent); });

    // The prediction has to be made before the key is sent, while the box still has its old text,
    // caret and selection. The flag is true for Text1 alone. Without a prediction the text is not
    // compared, but checkAfter() still runs.
    QLineEdit *box = focusedBox();
    const std::optional<QString> expected =
        box ? typingOutcome(*box, box == m_boxes[0], sent) : std::nullopt;
    if (expected)
        ++m_log.counts.typedChecked;

    note(describe(sent) + (box ? QStringLiteral(" into ") + box->objectName()
                               : QStringLiteral(" on ") +
                                     (focus ? focus->objectName() : QStringLiteral("nothing"))));
    sendStroke(sent);
    // A prediction exists only when a box had the focus, so box is not null here.
    if (expected && box->text() != *expected)
        return fail(QStringLiteral("%1 holds %2 after typing, it should hold %3")
                        .arg(box->objectName(), quoted(box->text()), quoted(*expected)));
    return checkAfter(Calculation::None, {});
}

// Sends something that may start a calculation and judges the window against the core's own
// outcome for the same texts.
bool Form1Stress::calculateStep(const QString &what, Calculation calculation,
                                const std::function<void()> &send)
{
    note(what);
    // Taken before send(), so the outcome belongs to the texts the calculation starts from,
    // whatever the window does with them.
    const trimvel::CalculationOutcome expected = coreOutcomeOfBoxTexts(m_boxes, m_separator);
    if (calculation == Calculation::Expected)
        ++m_log.counts.calculateClicks;
    send();
    return checkAfter(calculation, expected);
}

// Checks the whole window after an action. With None the caller passes an empty outcome, which is
// not compared with anything; the other two kinds need the outcome of the texts as they were
// before the action.
bool Form1Stress::checkAfter(Calculation calculation, const trimvel::CalculationOutcome &expected)
{
    if (!m_form1.isVisible())
        return fail(QStringLiteral("the main window was closed"));
    // A selection outside the text (Qt's redo once left one from before the first character)
    // puts the next key typed in the wrong place.
    for (const QLineEdit *box : m_boxes) {
        // Without a selection Qt gives -1 as its start, so that case is ruled out first. The end
        // is the position after the last selected character and may equal the text's length.
        if (box->hasSelectedText() &&
            (box->selectionStart() < 0 || box->selectionEnd() > box->text().size()))
            return fail(QStringLiteral("%1 has the characters %2 to %3 selected, beyond its text")
                            .arg(box->objectName())
                            .arg(box->selectionStart())
                            .arg(box->selectionEnd()));
    }

    // The boxes collected here are charged to this action, so each action needs its own check
    // before the next one is sent.
    const QList<SeenBox> boxes = m_boxWatch.takeSeen();
    if (m_boxWatch.sawStuckBox())
        return fail(QStringLiteral("a warning box stayed open after its button was clicked"));
    for (const SeenBox &box : boxes) {
        ++m_log.counts.warnings[box.text];
        if (!warningTexts().contains(box.text))
            return fail(QStringLiteral("a warning box says %1, which no calculation warns")
                            .arg(quoted(box.text, 200)));
        if (box.title != QStringLiteral("!") || box.buttons.size() != 1)
            return fail(QStringLiteral("a warning box has the title %1 and %2 buttons")
                            .arg(quoted(box.title))
                            .arg(box.buttons.size()));
    }

    const QString shown = m_result->text();
    const QString expectedText = QString::fromUtf8(expected.text);
    if (calculation == Calculation::None) {
        if (!boxes.isEmpty())
            return fail(QStringLiteral("a warning box (%1) appeared without a calculation")
                            .arg(quoted(boxes.front().text)));
        if (shown != m_shownResult)
            return fail(QStringLiteral("Label5 changed from %1 to %2 without a calculation")
                            .arg(quoted(m_shownResult), quoted(shown)));
    } else if (expected.kind == trimvel::OutcomeKind::Warning) {
        // A warning leaves the previous result standing; the label is neither cleared nor changed.
        if (shown != m_shownResult)
            return fail(QStringLiteral("Label5 changed from %1 to %2 on the warning %3")
                            .arg(quoted(m_shownResult), quoted(shown), quoted(expectedText)));
        // Expected needs exactly one box. Possible allows none, since the key may not have
        // clicked, but two fail in either case.
        if (boxes.size() > 1 || (calculation == Calculation::Expected && boxes.size() != 1))
            return fail(QStringLiteral("the warning %1 was due; %2 warning boxes appeared")
                            .arg(quoted(expectedText))
                            .arg(boxes.size()));
        if (!boxes.isEmpty() && boxes.front().text != expectedText)
            return fail(QStringLiteral("the warning box says %1, the outcome is %2")
                            .arg(quoted(boxes.front().text), quoted(expectedText)));
    } else {
        if (!boxes.isEmpty())
            return fail(QStringLiteral("a warning box (%1) appeared; the outcome is the result %2")
                            .arg(quoted(boxes.front().text), quoted(expectedText)));
        // After a Possible step an unchanged label counts as no calculation. If Label5 showed 12
        // and the key calculated 12 again, the step passes but is not added to the results.
        const bool calculated = shown != m_shownResult || calculation == Calculation::Expected;
        if (calculated && shown != expectedText)
            return fail(QStringLiteral("Label5 shows %1, the outcome is the result %2")
                            .arg(quoted(shown), quoted(expectedText)));
        if (calculated)
            ++m_log.counts.results;
    }
    // Reached only when the label passed the checks above, so the next step is measured against a
    // text already accepted.
    m_shownResult = shown;
    return checkAuthorBox();
}

// Keeps track of the author box across steps. It is looked up by object name among all widgets,
// hidden ones included, so a closed box still counts as the one that exists.
bool Form1Stress::checkAuthorBox()
{
    const QWidgetList widgets = QApplication::allWidgets();
    for (QWidget *widget : widgets) {
        if (widget->objectName() != QStringLiteral("Form2"))
            continue;
        if (m_authorBoxSeen && m_authorBox != widget)
            return fail(QStringLiteral("a second author box was created"));
        m_authorBox = widget;
        // The QPointer turns null when its widget is deleted, while this flag stays set. Together
        // they tell a box that was destroyed from one that was not created yet.
        m_authorBoxSeen = true;
    }
    if (m_authorBoxSeen && !m_authorBox)
        return fail(QStringLiteral("the author box was destroyed"));
    const bool visible = m_authorBox && m_authorBox->isVisible();
    // Counts the change from hidden to visible, so a box left open over many events is counted
    // once.
    if (visible && !m_authorBoxWasVisible)
        ++m_log.counts.authorBoxShown;
    m_authorBoxWasVisible = visible;
    return true;
}

// Pastes one text by a random route over a random part of a random box and compares the result
// character by character. Of ten draws of how, 0 to 4 are Shift+Insert, 5 is Ctrl+V and 6 to 9
// call paste() directly.
bool Form1Stress::pasteHostileText(const HostileText::Payload &payload)
{
    const int index = int(below(3));
    QLineEdit *box = m_boxes[index];
    const quint64 how = below(10);
    const quint64 where = below(5);

    ++m_log.counts.pastes;
    if (payload.text.size() >= HostileText::megabyte)
        ++m_log.counts.megabytePastes;
    QGuiApplication::clipboard()->setText(payload.text);

    QString method;
    if (how < 6) {
        // By the keyboard, as a user would: click into the box, then the paste key.
        clickAt(box, QPoint(1 + int(below(box->width() - 2)), box->height() / 2));
        method = how < 5 ? QStringLiteral("Shift+Insert") : QStringLiteral("Ctrl+V");
    } else {
        method = QStringLiteral("the box's paste()");
    }
    QString place;
    const int length = int(box->text().size());
    // Selecting comes after the click above, because a click moves the caret and drops the
    // selection. An empty box has no part to select, so it goes to the last branch and gets the
    // text at position 0.
    if (where < 2) {
        box->selectAll();
        place = QStringLiteral("over all of its text");
    } else if (where == 2 && length > 0) {
        // The part stays inside the text: with 5 characters and a start of 3, count is 1 or 2.
        const int start = int(below(length));
        const int count = 1 + int(below(length - start));
        box->setSelection(start, count);
        place = QStringLiteral("over %1 characters from %2").arg(count).arg(start);
    } else {
        // One more position than there are characters, so the caret can also stand after the last
        // one.
        const int at = int(below(length + 1));
        box->setCursorPosition(at);
        place = QStringLiteral("at %1").arg(at);
    }
    note(QStringLiteral("paste %1 %2 by %3 into %4 %5")
             .arg(payload.kind, quoted(payload.text, 24), method, box->objectName(), place));

    // The pasted text replaces the selection whole, every NUL, surrogate and mark of it: the
    // boxes have no length limit. Ctrl+V types code 22, which the keystroke filter drops.
    const QString expected = how != 5 ? withInserted(*box, payload.text) : box->text();

    // The expected text is already fixed at this point: it depends on the selection, which the
    // paste consumes.
    if (how < 5)
        sendStroke({Qt::Key_Insert, {}, Qt::ShiftModifier});
    else if (how < 6)
        sendStroke({Qt::Key_V, QStringLiteral("\x16"), Qt::ControlModifier});
    else
        box->paste();
    m_log.counts.longestText = qMax(m_log.counts.longestText, box->text().size());
    if (box->text().size() > hugeText) {
        // Calculated at once or after one more event, then selected and replaced.
        m_hugeSince[index] = m_event;
        // Counted in events: a paste at event 120 with a wait of 0 can be cut down at the end of
        // event 120, with a wait of 1 at the end of event 121.
        m_hugeFor[index] = qint64(below(2));
    }
    if (box->text() != expected) {
        const QString got = box->text();
        // Finds the first difference, so that a megabyte need not be compared by eye. If one text
        // is the start of the other, the search stops at the shorter length and that side's
        // remainder is empty.
        qsizetype from = 0;
        while (from < got.size() && from < expected.size() && got[from] == expected[from])
            ++from;
        return fail(QStringLiteral("%1 holds %2 after the paste, it should hold %3; they differ "
                                   "from character %4 on: %5 against %6")
                        .arg(box->objectName(), quoted(got), quoted(expected))
                        .arg(from)
                        .arg(quoted(got.mid(from), 20), quoted(expected.mid(from), 20)));
    }
    // Half the pastes are calculated at once, while the text is as hostile as it gets.
    m_calculateNext = below(2) == 0;
    return checkAfter(Calculation::None, {});
}

// Keeps a wait for each box: m_hugeSince holds the event from which it counts, or -1 when the box
// is not too long, and m_hugeFor the number of events to leave it.
bool Form1Stress::shrinkHugeBoxes()
{
    // Long texts stay a few events, then the user selects them and deletes or pastes over
    // them: a megabyte is typed around and calculated, but does not pile up over the run.
    for (int i = 0; i < 3; ++i) {
        QLineEdit *box = m_boxes[i];
        m_log.counts.longestText = qMax(m_log.counts.longestText, box->text().size());
        // Exactly 4096 characters are still allowed. The reset also covers a long text that other
        // steps have shortened meanwhile.
        if (box->text().size() <= hugeText) {
            m_hugeSince[i] = -1;
            continue;
        }
        // Reached when a box grew long by another way than pasteHostileText(), such as a clipboard
        // key. Found at event 500, it is cut down at 501 with a wait of 0 or 1, and at 502 with a
        // wait of 2.
        if (m_hugeSince[i] < 0) {
            m_hugeSince[i] = m_event;
            m_hugeFor[i] = qint64(below(3));
            continue;
        }
        if (m_event - m_hugeSince[i] < m_hugeFor[i])
            continue;
        ++m_log.counts.shrinks;
        box->selectAll();
        if (below(2) == 0) {
            note(QStringLiteral("select all of %1 and delete it").arg(box->objectName()));
            box->del();
        } else {
            const HostileText::Payload payload = m_hostile.nextShort();
            QGuiApplication::clipboard()->setText(payload.text);
            note(QStringLiteral("select all of %1 and paste %2 over it")
                     .arg(box->objectName(), quoted(payload.text)));
            // The resulting text is not compared here; this step is held to the general checks of
            // checkAfter().
            box->paste();
            ++m_log.counts.pastes;
        }
        m_hugeSince[i] = -1;
        if (!checkAfter(Calculation::None, {}))
            return false;
    }
    return true;
}

bool Form1Stress::retypeNumber()
{
    // A user starting over: select a box's text and type a number that fits it, key by key,
    // so that results keep coming between the warnings that random typing mostly earns.
    static const std::array<QStringList, 3> numbers = {
        QStringList{QStringLiteral("0"), QStringLiteral("-50"), QStringLiteral("10"),
                    QStringLiteral("-3.5"), QStringLiteral("0,25"), QStringLiteral("-1000000")},
        QStringList{QStringLiteral("100"), QStringLiteral("50"), QStringLiteral("10"),
                    QStringLiteral("1000.25"), QStringLiteral("0,5"), QStringLiteral("7")},
        QStringList{QStringLiteral("4"), QStringLiteral("20"), QStringLiteral("12"),
                    QStringLiteral("5"), QStringLiteral("19.99"), QStringLiteral("7,3")},
    };
    // The same index picks the box and its list, so a number goes to the box it was chosen for.
    // The entries with a comma also exercise its change to a point.
    const int index = int(below(3));
    return replaceText(m_boxes[index], numbers[index][below(numbers[index].size())]) &&
           checkAfter(Calculation::None, {});
}

bool Form1Stress::plannedStep()
{
    // What a full run is held to reaching, one at a time in turn, as a user gets there: random
    // typing earns some outcomes rarely (a number too large for a double takes a pasted
    // exponent or some 300 digits), so the run does not leave them to its seed. The first plan
    // is a redo that once broke the box after 899,512 random events.
    struct Planned {
        const char *what;
        std::array<const char16_t *, 3> texts;
    };
    static constexpr Planned calculations[] = {
        {"a result", {u"0", u"100", u"12"}},
        {"an empty range end", {u"0", u"", u"12"}},
        {"a reversed range", {u"100", u"0", u"12"}},
        {"a current beyond 20 mA", {u"0", u"100", u"25"}},
        {"a range end too large for a double", {u"0", u"1e309", u"12"}},
    };
    // One redo, five calculations, F1 and a megabyte make 8 plans, numbered 0 to 7. The two at the
    // end are found by counting back from plans, so a new calculation needs only a new table row.
    constexpr qint64 plans = 1 + qint64(std::size(calculations)) + 2;
    // The count starts at 0: event 2,000 runs plan 0, event 16,000 plan 7, and event 18,000 starts
    // over.
    const qint64 plan = m_planned++ % plans;
    if (plan == 0)
        return redoneDeletion();
    if (plan == plans - 2) {
        ++m_log.counts.f1;
        return keyStep({Qt::Key_F1, {}});
    }
    if (plan == plans - 1)
        return pasteHostileText(m_hostile.nextMegabyte());

    // Plan 0 is the redo, so plan 1 is the first row and plan 5 the last.
    const Planned &calculation = calculations[plan - 1];
    note(QStringLiteral("planned: %1").arg(QLatin1StringView(calculation.what)));
    // All three boxes are replaced, so the outcome does not depend on what random steps left in
    // them. The texts go to Text1, Text2 and Text3 in that order.
    for (int i = 0; i < 3; ++i) {
        if (!replaceText(m_boxes[i], QString::fromUtf16(calculation.texts[i])))
            return false;
    }
    return calculateStep(QStringLiteral("click on Command1"), Calculation::Expected,
                         [this] { clickAt(m_calculate, centreOf(m_calculate)); });
}

bool Form1Stress::redoneDeletion()
{
    // A character deleted with the caret at the start of its selection, the deletion undone
    // (Alt+Backspace) and redone (Alt+Shift+Backspace): a digit typed then goes in at the caret.
    QLineEdit *box = m_boxes[1];
    note(QStringLiteral("planned: a deletion undone and redone in %1").arg(box->objectName()));
    if (!replaceText(box, QStringLiteral("123")))
        return false;
    // From 123 with the caret at the end, Shift+Left selects the 3 and leaves the caret before it.
    // Delete gives 12, the undo 123, the redo 12 again, and the 4 then makes 124.
    const KeyStroke keys[] = {
        {Qt::Key_Left, {}, Qt::ShiftModifier},
        {Qt::Key_Delete, QStringLiteral("\x7f")},
        {Qt::Key_Backspace, QStringLiteral("\b"), Qt::AltModifier},
        {Qt::Key_Backspace, QStringLiteral("\b"), Qt::AltModifier | Qt::ShiftModifier},
        {Qt::Key_4, QStringLiteral("4")},
    };
    for (const KeyStroke &key : keys) {
        if (!keyStep(key))
            return false;
    }
    // Compared with a fixed text, because keyStep() checks the text only for keys that have a
    // prediction.
    if (box->text() != QStringLiteral("124"))
        return fail(QStringLiteral("%1 holds %2 after the deletion of its 3 was undone and redone "
                                   "and 4 typed; it should hold \"124\"")
                        .arg(box->objectName(), quoted(box->text())));
    return true;
}

// Checks the box's text but not the rest of the window, so callers follow it with a step or a
// check of their own.
bool Form1Stress::replaceText(QLineEdit *box, const QString &text)
{
    // Select the whole text and type over it, key by key; a text that no key types is pasted
    // over it, and an empty one is the selection deleted.
    const bool typeable = std::all_of(text.cbegin(), text.cend(), [](QChar c) {
        return (c >= u'0' && c <= u'9') || c == u'.' || c == u',' || c == u'-';
    });
    note(QStringLiteral("select all of %1 and %2 %3")
             .arg(box->objectName(),
                  text.isEmpty() ? QStringLiteral("delete it")
                  : typeable     ? QStringLiteral("type")
                                 : QStringLiteral("paste"),
                  quoted(text)));
    // The click gives the box the focus that the keys below need, and comes before selectAll()
    // because it would undo the selection.
    clickAt(box, centreOf(box));
    box->selectAll();
    // Tested before typeable, which is also true for an empty text.
    if (text.isEmpty()) {
        sendStroke({Qt::Key_Delete, QStringLiteral("\x7f")});
    } else if (typeable) {
        // For digits, point, comma and minus the Qt key code equals the character code, so the
        // character can be cast to its key. Widening the set above needs that to hold for the new
        // characters too.
        for (const QChar c : text)
            sendStroke({Qt::Key(c.unicode()), QString(c)});
    } else {
        QGuiApplication::clipboard()->setText(text);
        sendStroke({Qt::Key_Insert, {}, Qt::ShiftModifier});
    }
    QString expected = text;
    // A typed comma is expected to appear as a point: 0,25 must leave 0.25 in the box.
    expected.replace(QLatin1Char(','), QLatin1Char('.'));
    if (box->text() != expected)
        return fail(QStringLiteral("%1 holds %2 after %3 over its whole text")
                        .arg(box->objectName(), quoted(box->text()), quoted(text)));
    return true;
}

void Form1Stress::makeMainWindowActive()
{
    // Keys go to the active window; after F1 the author box is active until the user comes
    // back to the main window.
    if (QGuiApplication::focusWindow() == m_window)
        return;
    m_form1.activateWindow();
    // The offscreen platform makes the window active once the event loop has run; keys sent to
    // another window would be misread as the main window's fault.
    if (!QTest::qWaitFor([this] { return QGuiApplication::focusWindow() == m_window; }))
        qFatal("stress: the main window did not become active at event %lld (seed %llu)",
               static_cast<long long>(m_event), static_cast<unsigned long long>(m_settings.seed));
}

// Keys need the main window active, while clickAt() names its window itself and does without this
// step.
void Form1Stress::sendStroke(const KeyStroke &stroke)
{
    makeMainWindowActive();
    pressKey(&m_form1, stroke);
}

// The position is given in the widget's own coordinates and mapped to the main window. The event
// enters at the window, so Qt picks the widget under the point, as with a real mouse.
void Form1Stress::clickAt(QWidget *widget, QPoint position, Qt::KeyboardModifiers modifiers)
{
    QTest::mouseClick(m_window, Qt::LeftButton, modifiers, widget->mapTo(&m_form1, position));
}

QLineEdit *Form1Stress::focusedBox() const
{
    // For a window this is the child that has or would regain the focus, so the answer holds even
    // while the author box is active.
    QWidget *focus = m_form1.focusWidget();
    for (QLineEdit *box : m_boxes) {
        if (focus == box)
            return box;
    }
    return nullptr;
}

// Has to come before the action it describes: it restarts the hang guard's time and gives it the
// step to name if that action does not return.
void Form1Stress::note(const QString &what)
{
    m_hangGuard.progress(m_log.note(m_event, what).toStdString());
}

bool Form1Stress::fail(const QString &why)
{
    QStringList state;
    for (const QLineEdit *box : m_boxes) {
        // Boxes can still be null here, when findControls() fails before it has found all three.
        if (box)
            state << QStringLiteral("%1 = %2").arg(box->objectName(), quoted(box->text()));
    }
    state << QStringLiteral("Label5 before = %1").arg(quoted(m_shownResult));
    return m_log.fail(m_event, why, state);
}
