#include "tests/stress/form1stress.h"

#include "core/keyfilter.h"

#include <QApplication>
#include <QClipboard>
#include <QEventLoop>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <cstdio>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// The texts the calculation may put into a warning box, word for word.
const QStringList &warningTexts()
{
    static const QStringList texts = {
        QString::fromUtf8(trimvel::warnings::emptyField),
        QString::fromUtf8(trimvel::warnings::rangeOrder),
        QString::fromUtf8(trimvel::warnings::currentRange),
        QString::fromUtf8(trimvel::warnings::numberTooLarge),
    };
    return texts;
}

QString quoted(const QString &text, qsizetype limit = 60)
{
    QString out = QStringLiteral("\"");
    const qsizetype shown = qMin(text.size(), limit);
    for (qsizetype i = 0; i < shown; ++i) {
        const char16_t c = text.at(i).unicode();
        if (c >= 0x20 && c < 0x7F && c != u'"' && c != u'\\')
            out += QChar(c);
        else
            out += QStringLiteral("\\u%1").arg(uint(c), 4, 16, QLatin1Char('0'));
    }
    out += QLatin1Char('"');
    if (text.size() > limit)
        out += QStringLiteral("...(%1 characters)").arg(text.size());
    return out;
}

// A result as the user may see it: a plain or exponent-form number of at most 15 significant
// digits, never an infinity or an undefined value.
bool isValidResultText(const QString &text, QString *why)
{
    if (text.contains(QLatin1String("inf"), Qt::CaseInsensitive) ||
        text.contains(QLatin1String("nan"), Qt::CaseInsensitive)) {
        *why = QStringLiteral("shows an infinite or undefined value");
        return false;
    }
    static const QRegularExpression shape(
        QStringLiteral("^-?([0-9]+)([.,]([0-9]+))?(E[+-][0-9]{2,3})?$"));
    const QRegularExpressionMatch match = shape.match(text);
    if (!match.hasMatch()) {
        *why = QStringLiteral("is not a number in general form");
        return false;
    }
    QString digits = match.captured(1) + match.captured(3);
    while (digits.size() > 1 && digits.front() == QLatin1Char('0'))
        digits.remove(0, 1);
    if (digits.size() > 15) {
        *why = QStringLiteral("has %1 significant digits").arg(digits.size());
        return false;
    }
    return true;
}

// The box's text once `inserted` replaces its selection, or goes in at the caret.
QString withInserted(const QLineEdit *box, const QString &inserted)
{
    QString text = box->text();
    qsizetype at = box->cursorPosition();
    if (box->hasSelectedText()) {
        at = box->selectionStart();
        text.remove(at, box->selectedText().size());
    }
    return text.insert(at, inserted);
}

// The box's text once Backspace has deleted its selection, or the character before the caret
// (both halves of a surrogate pair).
QString withBackspace(const QLineEdit *box)
{
    QString text = box->text();
    if (box->hasSelectedText())
        return text.remove(box->selectionStart(), box->selectedText().size());
    const qsizetype at = box->cursorPosition();
    if (at == 0)
        return text;
    const bool pair =
        at >= 2 && text.at(at - 1).isLowSurrogate() && text.at(at - 2).isHighSurrogate();
    return text.remove(at - (pair ? 2 : 1), pair ? 2 : 1);
}

// What typing a key into a box does, by the rule the user is promised and not by the window's
// code path: a chord with Ctrl or Alt types nothing, but Ctrl+H types Backspace; AltGr is no
// chord; any other character goes through the box's keystroke filter, which drops it, keeps it
// or turns a comma into a point; a character beyond 16 bits is dropped. Keys that type no
// character (Delete, Tab, the cursor keys, the Backspace key with a modifier) are not covered.
std::optional<QString> typingOutcome(const QLineEdit *box, bool signedBox, const KeyStroke &stroke)
{
    const QString &text = stroke.text;
    const bool chord = stroke.modifiers & (Qt::ControlModifier | Qt::AltModifier);
    if (text.isEmpty() || text == u"\x7f"_s || stroke.key == Qt::Key_Tab ||
        stroke.key == Qt::Key_Backtab || (chord && stroke.key == Qt::Key_Backspace))
        return std::nullopt;
    if (chord) {
        const bool controlH =
            stroke.key == Qt::Key_H &&
            (stroke.modifiers & (Qt::ControlModifier | Qt::AltModifier)) == Qt::ControlModifier;
        return controlH ? withBackspace(box) : box->text();
    }
    if (text.size() != 1)
        return box->text();
    const char16_t code = text.front().unicode();
    const char16_t kept =
        signedBox ? trimvel::SignedNumericKeyFilter(code) : trimvel::NumericKeyFilter(code);
    if (kept == 0)
        return box->text();
    if (kept == u'\b')
        return withBackspace(box);
    return withInserted(box, QString(QChar(kept)));
}

QPoint centreOf(const QWidget *widget)
{
    return widget->rect().center();
}

// A box lays out its whole text on every change, so a text beyond this length is kept only a
// few events: long enough to be typed into and calculated, short enough to keep the run's pace.
constexpr qsizetype hugeText = 4096;

} // namespace

Form1Stress::Form1Stress(QWidget &form1, Settings settings)
    : m_form1(form1), m_form1Guard(&form1), m_settings(settings), m_random(settings.seed),
      m_hostile(m_random),
      m_hangGuard(settings.hangLimit,
                  QStringLiteral("replay: TRIMVEL_STRESS_SEED=%1").arg(settings.seed).toStdString())
{
    m_separator = QLocale::system().decimalPoint().toUtf8();
}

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
    for (int i = 1; i <= 6; ++i) {
        if (auto *label = m_form1.findChild<QLabel *>(QStringLiteral("Label%1").arg(i)))
            m_labels << label;
    }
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
    std::fflush(stdout);
    if (!findControls())
        return false;
    m_shownResult = m_result->text();
    m_clock.start();
    m_nextPaste = 1 + qint64(below(50));

    for (m_event = 1; m_event <= m_settings.events; ++m_event) {
        if (m_event == m_nextPaste) {
            if (!pasteHostileText())
                return false;
            m_nextPaste = m_event + 20 + qint64(below(180));
        }
        if (!step() || !shrinkHugeBoxes())
            return false;
        if (m_event % 1000 == 0 && !checkAlive())
            return false;
        if (m_event % 10000 == 0) {
            std::printf("stress: %lld events, %lld pastes, %.1f s\n",
                        static_cast<long long>(m_event), static_cast<long long>(m_counts.pastes),
                        m_clock.elapsed() / 1000.0);
            std::fflush(stdout);
        }
    }
    m_event = m_settings.events;
    printSummary();
    return true;
}

bool Form1Stress::step()
{
    if (m_calculateNext) {
        m_calculateNext = false;
        return calculateStep(QStringLiteral("click on Command1 after a paste"),
                             Calculation::Expected,
                             [this] { clickAt(m_calculate, centreOf(m_calculate)); });
    }

    const quint64 roll = below(1000);
    if (roll < 450)
        return keyStep(typedCharacter());
    if (roll < 650)
        return keyStep(editingKey());
    if (roll < 710)
        return keyStep(clipboardKey());
    if (roll < 740)
        return keyStep(functionKeyF1());
    if (roll < 780)
        return keyStep(focusKey());
    if (roll < 880) {
        // Anywhere on the button, with whatever modifiers happen to be held.
        const QRect area = m_calculate->rect().adjusted(2, 2, -2, -2);
        const QPoint at(area.left() + int(below(area.width())),
                        area.top() + int(below(area.height())));
        const Qt::KeyboardModifiers modifiers =
            below(10) == 0 ? randomModifiers() : Qt::KeyboardModifiers();
        return calculateStep(QStringLiteral("click on Command1 at %1,%2").arg(at.x()).arg(at.y()),
                             Calculation::Expected,
                             [this, at, modifiers] { clickAt(m_calculate, at, modifiers); });
    }
    if (roll < 950) {
        QLineEdit *box = m_boxes[below(3)];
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
    if (roll < 975 && !m_labels.isEmpty()) {
        QLabel *label = m_labels[below(m_labels.size())];
        note(QStringLiteral("click on %1").arg(label->objectName()));
        clickAt(label, centreOf(label));
        return checkAfter(Calculation::None, {});
    }
    if (m_authorBox && m_authorBox->isVisible()) {
        if (below(2) == 0) {
            auto *ok = m_authorBox->findChild<QPushButton *>(QStringLiteral("Command1"));
            if (!ok)
                return fail(QStringLiteral("the author box has no button Command1"));
            note(QStringLiteral("click on the author box's Command1"));
            QTest::mouseClick(m_authorBox->windowHandle(), Qt::LeftButton, {},
                              ok->mapTo(m_authorBox, centreOf(ok)));
        } else {
            note(QStringLiteral("close box of the author box"));
            m_authorBox->close();
        }
        return checkAfter(Calculation::None, {});
    }
    return keyStep(typedCharacter());
}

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

    if (onCalculate && clicksFocusedButton)
        return calculateStep(describe(sent) + QStringLiteral(" on Command1"), Calculation::Possible,
                             [this, sent] { sendStroke(sent); });

    QLineEdit *box = focusedBox();
    const std::optional<QString> expected =
        box ? typingOutcome(box, box == m_boxes[0], sent) : std::nullopt;
    if (expected)
        ++m_counts.filteredKeys;

    note(describe(sent) + (box ? QStringLiteral(" into ") + box->objectName()
                               : QStringLiteral(" on ") +
                                     (focus ? focus->objectName() : QStringLiteral("nothing"))));
    sendStroke(sent);
    if (expected && box->text() != *expected)
        return fail(QStringLiteral("%1 holds %2 after typing, it should hold %3")
                        .arg(box->objectName(), quoted(box->text()), quoted(*expected)));
    return checkAfter(Calculation::None, {});
}

bool Form1Stress::calculateStep(const QString &what, Calculation calculation,
                                const std::function<void()> &send)
{
    note(what);
    const trimvel::CalculationOutcome expected = independentOutcome();
    if (calculation == Calculation::Expected)
        ++m_counts.calculateClicks;
    send();
    return checkAfter(calculation, expected);
}

bool Form1Stress::checkAfter(Calculation calculation, const trimvel::CalculationOutcome &expected)
{
    if (!m_form1Guard || !m_form1.isVisible())
        return fail(QStringLiteral("the main window is gone"));

    const QList<WarningWatchdog::Box> boxes = m_watchdog.takeClosed();
    for (const WarningWatchdog::Box &box : boxes) {
        ++m_counts.warnings[box.text];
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
        if (shown != m_shownResult)
            return fail(QStringLiteral("Label5 changed from %1 to %2 on the warning %3")
                            .arg(quoted(m_shownResult), quoted(shown), quoted(expectedText)));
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
        const bool calculated = shown != m_shownResult || calculation == Calculation::Expected;
        if (calculated && shown != expectedText)
            return fail(QStringLiteral("Label5 shows %1, the outcome is the result %2")
                            .arg(quoted(shown), quoted(expectedText)));
        if (calculated)
            ++m_counts.results;
    }
    if (shown != m_shownResult) {
        QString why;
        if (!isValidResultText(shown, &why))
            return fail(QStringLiteral("Label5 shows %1, which %2").arg(quoted(shown), why));
        m_shownResult = shown;
    }
    return checkAuthorBox();
}

bool Form1Stress::checkAuthorBox()
{
    const QWidgetList widgets = QApplication::allWidgets();
    for (QWidget *widget : widgets) {
        if (widget->objectName() != QStringLiteral("Form2"))
            continue;
        if (m_authorBoxSeen && m_authorBox != widget)
            return fail(QStringLiteral("a second author box was created"));
        m_authorBox = widget;
        m_authorBoxSeen = true;
    }
    if (m_authorBoxSeen && !m_authorBox)
        return fail(QStringLiteral("the author box was destroyed"));
    return true;
}

bool Form1Stress::checkAlive()
{
    // The loop must still turn: the watchdog's zero timer beats on every turn.
    const quint64 before = m_watchdog.heartbeats();
    QEventLoop loop;
    QTimer::singleShot(std::chrono::milliseconds(5), &loop, &QEventLoop::quit);
    loop.exec();
    if (m_watchdog.heartbeats() == before)
        return fail(QStringLiteral("the event loop no longer turns"));
    return checkAfter(Calculation::None, {});
}

bool Form1Stress::pasteHostileText()
{
    const HostileText::Payload payload = m_hostile.next();
    const int index = int(below(3));
    QLineEdit *box = m_boxes[index];
    const quint64 how = below(10);
    const quint64 where = below(5);

    ++m_counts.pastes;
    if (payload.text.size() >= HostileText::megabyte)
        ++m_counts.megabytePastes;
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
    if (where < 2) {
        box->selectAll();
        place = QStringLiteral("over all of its text");
    } else if (where == 2 && length > 0) {
        const int start = int(below(length));
        const int count = 1 + int(below(length - start));
        box->setSelection(start, count);
        place = QStringLiteral("over %1 characters from %2").arg(count).arg(start);
    } else {
        const int at = int(below(length + 1));
        box->setCursorPosition(at);
        place = QStringLiteral("at %1").arg(at);
    }
    note(QStringLiteral("paste %1 %2 by %3 into %4 %5")
             .arg(payload.kind, quoted(payload.text, 24), method, box->objectName(), place));

    // The pasted text replaces the selection whole, every NUL, surrogate and mark of it: the
    // boxes have no length limit. Ctrl+V types code 22, which the keystroke filter drops.
    const QString expected = how != 5 ? withInserted(box, payload.text) : box->text();

    if (how < 5)
        sendStroke({Qt::Key_Insert, {}, Qt::ShiftModifier});
    else if (how < 6)
        sendStroke({Qt::Key_V, QStringLiteral("\x16"), Qt::ControlModifier});
    else
        box->paste();
    m_counts.longestText = qMax(m_counts.longestText, box->text().size());
    if (box->text().size() > hugeText) {
        // Calculated at once or after one more event, then selected and replaced.
        m_hugeSince[index] = m_event;
        m_hugeFor[index] = qint64(below(2));
    }
    if (box->text() != expected) {
        const QString got = box->text();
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

bool Form1Stress::shrinkHugeBoxes()
{
    // Long texts stay a few events, then the user selects them and deletes or pastes over
    // them: a megabyte is typed around and calculated, but does not pile up over the run.
    for (int i = 0; i < 3; ++i) {
        QLineEdit *box = m_boxes[i];
        m_counts.longestText = qMax(m_counts.longestText, box->text().size());
        if (box->text().size() <= hugeText) {
            m_hugeSince[i] = -1;
            continue;
        }
        if (m_hugeSince[i] < 0) {
            m_hugeSince[i] = m_event;
            m_hugeFor[i] = qint64(below(3));
            continue;
        }
        if (m_event - m_hugeSince[i] < m_hugeFor[i])
            continue;
        ++m_counts.shrinks;
        box->selectAll();
        if (below(2) == 0) {
            note(QStringLiteral("select all of %1 and delete it").arg(box->objectName()));
            box->del();
        } else {
            const HostileText::Payload payload = m_hostile.nextShort();
            QGuiApplication::clipboard()->setText(payload.text);
            note(QStringLiteral("select all of %1 and paste %2 over it")
                     .arg(box->objectName(), quoted(payload.text)));
            box->paste();
            ++m_counts.pastes;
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
    const int index = int(below(3));
    QLineEdit *box = m_boxes[index];
    const QString number = numbers[index][below(numbers[index].size())];
    note(QStringLiteral("select all of %1 and type %2").arg(box->objectName(), quoted(number)));
    clickAt(box, centreOf(box));
    box->selectAll();
    for (const QChar c : number)
        sendStroke({Qt::Key(c.unicode()), QString(c)});
    QString typed = number;
    typed.replace(QLatin1Char(','), QLatin1Char('.'));
    if (box->text() != typed)
        return fail(QStringLiteral("%1 holds %2 after typing %3 over its whole text")
                        .arg(box->objectName(), quoted(box->text()), quoted(number)));
    return checkAfter(Calculation::None, {});
}

KeyStroke Form1Stress::typedCharacter()
{
    // Space is what clicks a focused button; give it a fair share there.
    if (m_form1.focusWidget() == m_calculate && below(4) == 0)
        return {Qt::Key_Space, QStringLiteral(" ")};

    const quint64 roll = below(100);
    char32_t code = 0;
    if (roll < 30) {
        code = U'0' + char32_t(below(10));
    } else if (roll < 48) {
        static constexpr char16_t signs[] = u".,-+eE";
        code = signs[below(6)];
    } else if (roll < 58) {
        code = 0x20 + char32_t(below(0x5F)); // printable ASCII
    } else if (roll < 68) {
        code = 0x0400 + char32_t(below(0x60)); // Cyrillic
    } else if (roll < 78) {
        static constexpr char16_t odd[] = {0x00A0, 0x2212, 0x066B, 0x0660, 0x0665, 0xFF10, 0xFF19,
                                           0x200E, 0x200F, 0x202A, 0x202E, 0x2066, 0x2069, 0x061C,
                                           0x0301, 0x200B, 0xFEFF, 0x3000, 0x2007, 0xFFFD, 0x00B7};
        code =
            below(3) == 0 ? 0x00A1 + char32_t(below(0xD7FF - 0x00A1)) : odd[below(std::size(odd))];
    } else if (roll < 85) {
        static constexpr char32_t beyond[] = {0x1D7D9, 0x1F600, 0x10400, 0x20000, 0x1D7CE};
        code = below(2) == 0 ? 0x10000 + char32_t(below(0x100000)) : beyond[below(5)];
    } else if (roll < 87) {
        // A lone surrogate: no keyboard sends one, but the box must not trip over it either.
        return {Qt::Key_unknown, QString(QChar(char16_t(0xD800 + below(0x800))))};
    } else if (roll < 94) {
        // Control characters, as Ctrl with a letter types them.
        const char16_t letter = char16_t(below(26));
        return {Qt::Key(Qt::Key_A + letter), QString(QChar(char16_t(letter + 1))),
                Qt::ControlModifier};
    } else {
        // A number's character under a chord, as a layout may attach it to Ctrl or Alt (Ctrl+,
        // in US, Ctrl+Shift and the key right of Ю in Russian), or under AltGr, which is no
        // chord.
        static constexpr char16_t characters[] = u"0123456789.,-";
        static constexpr Qt::KeyboardModifiers held[] = {
            Qt::ControlModifier, Qt::AltModifier, Qt::ControlModifier | Qt::AltModifier,
            Qt::ControlModifier | Qt::ShiftModifier, Qt::GroupSwitchModifier};
        const QChar character{characters[below(std::size(characters) - 1)]};
        return {Qt::Key(character.unicode()), QString(character), held[below(std::size(held))]};
    }

    KeyStroke stroke;
    if (code > 0xFFFF) {
        stroke.text = QString::fromUcs4(&code, 1);
        stroke.key = Qt::Key_unknown;
    } else {
        const QChar character{char16_t(code)};
        stroke.text = QString(character);
        stroke.key = Qt::Key(character.toUpper().unicode());
        if (character.isUpper())
            stroke.modifiers |= Qt::ShiftModifier;
        if (character.isDigit() && below(8) == 0)
            stroke.modifiers |= Qt::KeypadModifier;
    }
    return stroke;
}

KeyStroke Form1Stress::editingKey()
{
    struct Key {
        Qt::Key key;
        const char16_t *text;
    };
    static constexpr Key keys[] = {
        {Qt::Key_Backspace, u"\b"}, {Qt::Key_Backspace, u"\b"}, {Qt::Key_Delete, u""},
        {Qt::Key_Delete, u"\x7f"},  {Qt::Key_Left, u""},        {Qt::Key_Right, u""},
        {Qt::Key_Up, u""},          {Qt::Key_Down, u""},        {Qt::Key_Home, u""},
        {Qt::Key_End, u""},         {Qt::Key_PageUp, u""},      {Qt::Key_PageDown, u""},
        {Qt::Key_Return, u"\r"},    {Qt::Key_Enter, u"\r"},     {Qt::Key_Escape, u"\x1b"},
        {Qt::Key_Insert, u""},      {Qt::Key_Space, u" "},      {Qt::Key_Clear, u""},
    };
    const Key &key = keys[below(std::size(keys))];
    KeyStroke stroke{key.key, QString::fromUtf16(key.text)};
    if (below(3) == 0)
        stroke.modifiers = randomModifiers();
    if (stroke.key == Qt::Key_Enter)
        stroke.modifiers |= Qt::KeypadModifier;
    return stroke;
}

KeyStroke Form1Stress::clipboardKey()
{
    static const KeyStroke keys[] = {
        {Qt::Key_A, QStringLiteral("\x01"), Qt::ControlModifier},
        {Qt::Key_C, QStringLiteral("\x03"), Qt::ControlModifier},
        {Qt::Key_X, QStringLiteral("\x18"), Qt::ControlModifier},
        {Qt::Key_V, QStringLiteral("\x16"), Qt::ControlModifier},
        {Qt::Key_Z, QStringLiteral("\x1a"), Qt::ControlModifier},
        {Qt::Key_Y, QStringLiteral("\x19"), Qt::ControlModifier},
        {Qt::Key_Z, QStringLiteral("\x1a"), Qt::ControlModifier | Qt::ShiftModifier},
        {Qt::Key_Insert, {}, Qt::ShiftModifier},
        {Qt::Key_Insert, {}, Qt::ControlModifier},
        {Qt::Key_Delete, {}, Qt::ShiftModifier},
        {Qt::Key_Backspace, QStringLiteral("\b"), Qt::ControlModifier},
        {Qt::Key_Delete, {}, Qt::ControlModifier},
        {Qt::Key_Left, {}, Qt::ShiftModifier},
        {Qt::Key_Home, {}, Qt::ShiftModifier},
        {Qt::Key_End, {}, Qt::ShiftModifier},
    };
    return keys[below(std::size(keys))];
}

KeyStroke Form1Stress::functionKeyF1()
{
    ++m_counts.f1;
    return {Qt::Key_F1, {}, randomModifiers()};
}

KeyStroke Form1Stress::focusKey()
{
    if (below(3) == 0)
        return {Qt::Key_Backtab, {}, Qt::ShiftModifier};
    return {Qt::Key_Tab, QStringLiteral("\t")};
}

Qt::KeyboardModifiers Form1Stress::randomModifiers()
{
    Qt::KeyboardModifiers modifiers;
    const quint64 bits = below(16);
    if (bits & 1)
        modifiers |= Qt::ShiftModifier;
    if (bits & 2)
        modifiers |= Qt::ControlModifier;
    if (bits & 4)
        modifiers |= Qt::AltModifier;
    if (bits & 8)
        modifiers |= Qt::MetaModifier;
    return modifiers;
}

void Form1Stress::makeMainWindowActive()
{
    // Keys go to the active window; after F1 the author box is active until the user comes
    // back to the main window.
    if (QGuiApplication::focusWindow() == m_window)
        return;
    m_form1.activateWindow();
    QCoreApplication::processEvents();
    if (QGuiApplication::focusWindow() != m_window)
        QApplication::setActiveWindow(&m_form1);
}

void Form1Stress::sendStroke(const KeyStroke &stroke)
{
    makeMainWindowActive();
    pressKey(&m_form1, stroke);
}

void Form1Stress::clickAt(QWidget *widget, QPoint position, Qt::KeyboardModifiers modifiers)
{
    QTest::mouseClick(m_window, Qt::LeftButton, modifiers, widget->mapTo(&m_form1, position));
}

QLineEdit *Form1Stress::focusedBox() const
{
    QWidget *focus = m_form1.focusWidget();
    for (QLineEdit *box : m_boxes) {
        if (focus == box)
            return box;
    }
    return nullptr;
}

trimvel::CalculationOutcome Form1Stress::independentOutcome() const
{
    const QByteArray min = m_boxes[0]->text().toUtf8();
    const QByteArray max = m_boxes[1]->text().toUtf8();
    const QByteArray current = m_boxes[2]->text().toUtf8();
    return trimvel::CalculateMeasuredValue(
        std::string_view(min.constData(), std::size_t(min.size())),
        std::string_view(max.constData(), std::size_t(max.size())),
        std::string_view(current.constData(), std::size_t(current.size())),
        std::string_view(m_separator.constData(), std::size_t(m_separator.size())));
}

QString Form1Stress::describe(const KeyStroke &stroke) const
{
    QStringList parts;
    if (stroke.modifiers & Qt::ShiftModifier)
        parts << QStringLiteral("Shift");
    if (stroke.modifiers & Qt::ControlModifier)
        parts << QStringLiteral("Ctrl");
    if (stroke.modifiers & Qt::AltModifier)
        parts << QStringLiteral("Alt");
    if (stroke.modifiers & Qt::MetaModifier)
        parts << QStringLiteral("Meta");
    if (stroke.modifiers & Qt::KeypadModifier)
        parts << QStringLiteral("Keypad");
    const QString name = stroke.key == Qt::Key_unknown
                             ? QStringLiteral("(no key code)")
                             : QKeySequence(stroke.key).toString(QKeySequence::PortableText);
    parts << name;
    return QStringLiteral("key %1 text %2").arg(parts.join(QLatin1Char('+')), quoted(stroke.text));
}

void Form1Stress::note(const QString &what)
{
    m_current = QStringLiteral("event %1: %2").arg(m_event).arg(what);
    m_recent.push_back(m_current);
    if (m_recent.size() > 30)
        m_recent.pop_front();
    m_hangGuard.progress(m_current.toStdString());
}

bool Form1Stress::fail(const QString &why)
{
    QString report = QStringLiteral("FAIL at event %1 (seed %2): %3\n")
                         .arg(m_event)
                         .arg(m_settings.seed)
                         .arg(why);
    report += QStringLiteral("  last step: %1\n").arg(m_current);
    if (m_boxes[2]) {
        for (QLineEdit *box : m_boxes)
            report += QStringLiteral("  %1 = %2\n").arg(box->objectName(), quoted(box->text()));
    }
    report += QStringLiteral("  Label5 before = %1\n").arg(quoted(m_shownResult));
    report += QStringLiteral("  the steps before it:\n");
    for (const QString &step : m_recent)
        report += QStringLiteral("    %1\n").arg(step);
    report += QStringLiteral("  replay: TRIMVEL_STRESS_SEED=%1 TRIMVEL_STRESS_EVENTS=%2\n")
                  .arg(m_settings.seed)
                  .arg(m_event);
    std::fputs(report.toUtf8().constData(), stderr);
    std::fflush(stderr);
    return false;
}

void Form1Stress::printSummary() const
{
    QString summary =
        QStringLiteral("stress: passed, seed %1: %2 events and %3 pastes (%4 of a megabyte, "
                       "longest box text %5 characters, %6 shrunk) in %7 s\n")
            .arg(m_settings.seed)
            .arg(m_event)
            .arg(m_counts.pastes)
            .arg(m_counts.megabytePastes)
            .arg(m_counts.longestText)
            .arg(m_counts.shrinks)
            .arg(m_clock.elapsed() / 1000.0, 0, 'f', 1);
    summary += QStringLiteral("stress: %1 clicks on Command1, %2 results shown, %3 F1 presses, "
                              "%4 typed characters checked against the filter\n")
                   .arg(m_counts.calculateClicks)
                   .arg(m_counts.results)
                   .arg(m_counts.f1)
                   .arg(m_counts.filteredKeys);
    for (auto it = m_counts.warnings.cbegin(); it != m_counts.warnings.cend(); ++it)
        summary +=
            QStringLiteral("stress: warning %1 shown %2 times\n").arg(it.key()).arg(it.value());
    std::fputs(summary.toUtf8().constData(), stdout);
    std::fflush(stdout);
}
