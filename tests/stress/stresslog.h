// SPDX-FileCopyrightText: 2026 Разработчики Тримвеля
// SPDX-License-Identifier: MIT

#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

#include <deque>

struct KeyStroke;

/// A text as the report shows it: quoted, control and non-ASCII characters as \uXXXX, cut
/// after `limit` characters with the full length said.
QString quoted(const QString &text, qsizetype limit = 60);

/// A key stroke as the report shows it: "key Ctrl+V text "\u0016"".
QString describe(const KeyStroke &stroke);

/// What a stress run reports: each step as it is taken (the last thirty are kept for a failure
/// report), the failure with the state around it and the command that replays it, and the
/// counts of what the run reached.
class StressLog
{
  public:
    struct Counts {
        qint64 pastes = 0;
        qint64 megabytePastes = 0;
        qint64 shrinks = 0;
        qint64 calculateClicks = 0;
        qint64 results = 0;
        qint64 f1 = 0;
        qint64 authorBoxShown = 0;
        qint64 typedChecked = 0;
        qsizetype longestText = 0;
        QMap<QString, qint64> warnings;
    };

    explicit StressLog(quint64 seed) : m_seed(seed) {}

    /// Records the step about to be taken and returns its line.
    const QString &note(qint64 event, const QString &what);

    /// Prints a failure report: why, the last step, the state lines, the steps before it and
    /// the replay command. Returns false, for `return log.fail(...)`.
    bool fail(qint64 event, const QString &why, const QStringList &state) const;

    /// The kinds of event that the run never reached, each a phrase; `warnings` are the texts
    /// it should have seen each of.
    QStringList missing(const QStringList &warnings) const;

    void printProgress(qint64 event, double seconds) const;
    void printSummary(qint64 events, double seconds) const;

    Counts counts;

  private:
    quint64 m_seed;
    std::deque<QString> m_recent;
};
