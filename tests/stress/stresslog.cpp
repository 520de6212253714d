// SPDX-FileCopyrightText: 2026 Разработчики Тримвеля
// SPDX-License-Identifier: MIT

#include "tests/stress/stresslog.h"

#include "tests/support/uitest.h"

#include <QKeySequence>

#include <cstdio>
#include <utility>

namespace {

void print(std::FILE *stream, const QString &text)
{
    std::fputs(text.toUtf8().constData(), stream);
    std::fflush(stream);
}

} // namespace

// Works on UTF-16 units, not on whole characters: one beyond 16 bits shows as two escapes and
// counts twice towards the limit. Lone surrogates thus stay readable in the report instead of
// being lost in the conversion to UTF-8.
QString quoted(const QString &text, qsizetype limit)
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

// Modifiers are listed in the order of the table, whatever the order they were set in:
// Ctrl+Shift+Z reads "key Shift+Ctrl+Z". Both parts go into one arg() call, which fills them in a
// single pass, so a "%1" inside the typed text is left alone.
QString describe(const KeyStroke &stroke)
{
    static const std::pair<Qt::KeyboardModifier, const char *> names[] = {
        {Qt::ShiftModifier, "Shift"},       {Qt::ControlModifier, "Ctrl"},
        {Qt::AltModifier, "Alt"},           {Qt::MetaModifier, "Meta"},
        {Qt::GroupSwitchModifier, "AltGr"}, {Qt::KeypadModifier, "Keypad"},
    };
    QStringList parts;
    for (const auto &[modifier, name] : names) {
        if (stroke.modifiers & modifier)
            parts << QString::fromLatin1(name);
    }
    const QString name = stroke.key == Qt::Key_unknown
                             ? QStringLiteral("(no key code)")
                             : QKeySequence(stroke.key).toString(QKeySequence::PortableText);
    parts << name;
    return QStringLiteral("key %1 text %2").arg(parts.join(QLatin1Char('+')), quoted(stroke.text));
}

// The step's text is filled in last, so a percent sign in it cannot be taken for a place marker.
// The returned reference points into the deque and holds through the next 29 calls; the thirtieth
// drops that entry.
const QString &StressLog::note(qint64 event, const QString &what)
{
    m_recent.push_back(QStringLiteral("event %1: %2").arg(event).arg(what));
    if (m_recent.size() > 30)
        m_recent.pop_front();
    return m_recent.back();
}

// Builds the whole report first and prints it in one go to stderr, apart from the progress lines
// on stdout.
bool StressLog::fail(qint64 event, const QString &why, const QStringList &state) const
{
    QString report =
        QStringLiteral("FAIL at event %1 (seed %2): %3\n").arg(event).arg(m_seed).arg(why);
    // A failure may come before any step was noted, and back() must not be called on an empty
    // deque.
    report += QStringLiteral("  last step: %1\n")
                  .arg(m_recent.empty() ? QStringLiteral("none") : m_recent.back());
    for (const QString &line : state)
        report += QStringLiteral("  %1\n").arg(line);
    report += QStringLiteral("  the steps before it:\n");
    for (const QString &step : m_recent)
        report += QStringLiteral("    %1\n").arg(step);
    // The replay command takes the number of the failing event as its length, not the length this
    // run was given.
    report += QStringLiteral("  replay: TRIMVEL_STRESS_SEED=%1 TRIMVEL_STRESS_EVENTS=%2\n")
                  .arg(m_seed)
                  .arg(event);
    print(stderr, report);
    return false;
}

// An empty list means that the run reached all it is asked for here. Clicks, shrinks and the
// longest text are counted for the summary but not demanded.
QStringList StressLog::missing(const QStringList &warnings) const
{
    QStringList missing;
    if (counts.results == 0)
        missing << QStringLiteral("a result in Label5");
    // Warnings are matched by their exact text, and value() gives 0 for one never counted without
    // adding it to the map.
    for (const QString &warning : warnings) {
        if (counts.warnings.value(warning) == 0)
            missing << QStringLiteral("the warning %1").arg(warning);
    }
    if (counts.authorBoxShown == 0)
        missing << QStringLiteral("the author box shown by F1");
    // Either gap is reported by the same phrase: five short pastes and no megabyte still count as
    // missing.
    if (counts.pastes == 0 || counts.megabytePastes == 0)
        missing << QStringLiteral("pastes, a megabyte long among them");
    if (counts.typedChecked == 0)
        missing << QStringLiteral("a typed character into a box");
    return missing;
}

void StressLog::printProgress(qint64 event, double seconds) const
{
    print(stdout, QStringLiteral("stress: %1 events, %2 pastes, %3 s\n")
                      .arg(event)
                      .arg(counts.pastes)
                      .arg(seconds, 0, 'f', 1));
}

// The warning lines follow the order of the map's keys, so they come sorted by text and two runs
// can be compared line by line. A warning that was never counted has no line.
void StressLog::printSummary(qint64 events, double seconds) const
{
    QString summary = QStringLiteral("stress: seed %1: %2 events and %3 pastes (%4 of a megabyte, "
                                     "longest box text %5 characters, %6 shrunk) in %7 s\n")
                          .arg(m_seed)
                          .arg(events)
                          .arg(counts.pastes)
                          .arg(counts.megabytePastes)
                          .arg(counts.longestText)
                          .arg(counts.shrinks)
                          .arg(seconds, 0, 'f', 1);
    summary += QStringLiteral("stress: %1 clicks on Command1, %2 results shown, %3 F1 presses "
                              "(the author box shown %4 times), %5 typed characters checked\n")
                   .arg(counts.calculateClicks)
                   .arg(counts.results)
                   .arg(counts.f1)
                   .arg(counts.authorBoxShown)
                   .arg(counts.typedChecked);
    for (auto it = counts.warnings.cbegin(); it != counts.warnings.cend(); ++it)
        summary +=
            QStringLiteral("stress: warning %1 shown %2 times\n").arg(it.key()).arg(it.value());
    print(stdout, summary);
}
