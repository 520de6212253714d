// SPDX-FileCopyrightText: 2026 Разработчики Тримвеля
// SPDX-License-Identifier: MIT

#pragma once

#include "core/calculation.h"
#include "tests/stress/hangguard.h"
#include "tests/stress/hostiletext.h"
#include "tests/stress/randomstrokes.h"
#include "tests/stress/stresslog.h"
#include "tests/support/modalboxwatch.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QString>

#include <array>
#include <chrono>
#include <functional>
#include <random>

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
class QWindow;

/// Drives the real main window with seeded random keystrokes, clicks and hostile pastes, and
/// checks after every step what the window promises: typing changes a box as the typing rules
/// say, a paste lands whole, the result label changes only on a calculation whose outcome is a
/// result and then shows exactly that result, every warning box carries the outcome's warning,
/// and there is never more than one author box. A run of full length must also have reached
/// every kind of event: results, each warning, the author box, pastes and typing.
class Form1Stress
{
  public:
    struct Settings {
        /// A run this long must reach every kind of event; a shorter replay need not.
        static constexpr qint64 fullRun = 100'000;
        /// Every this many events a planned step comes instead of a random one.
        static constexpr qint64 plannedEvery = 2'000;

        quint64 seed = 0;
        qint64 events = fullRun;
        std::chrono::seconds hangLimit{60};
    };

    Form1Stress(QWidget &form1, Settings settings);

    /// Sends every event; stops at the first broken promise, reports it on stderr and returns
    /// false.
    bool run();

  private:
    /// Whether the step about to be sent can start a calculation.
    enum class Calculation { None, Possible, Expected };

    bool findControls();
    bool step();
    bool pasteHostileText(const HostileText::Payload &payload);
    bool shrinkHugeBoxes();
    bool retypeNumber();
    bool plannedStep();
    bool redoneDeletion();
    bool replaceText(QLineEdit *box, const QString &text);

    void sendStroke(const KeyStroke &stroke);
    void clickAt(QWidget *widget, QPoint position, Qt::KeyboardModifiers modifiers = {});
    void makeMainWindowActive();

    bool keyStep(const KeyStroke &stroke);
    bool calculateStep(const QString &what, Calculation calculation,
                       const std::function<void()> &send);
    bool checkAfter(Calculation calculation, const trimvel::CalculationOutcome &expected);
    bool checkAuthorBox();
    QLineEdit *focusedBox() const;

    void note(const QString &what);
    bool fail(const QString &why);

    quint64 below(quint64 bound) { return m_random() % bound; }

    QWidget &m_form1;
    const Settings m_settings;
    std::mt19937_64 m_random;
    HostileText m_hostile;
    RandomStrokes m_strokes;
    ModalBoxWatch m_boxWatch;
    HangGuard m_hangGuard;
    StressLog m_log;
    QElapsedTimer m_clock;

    std::array<QLineEdit *, 3> m_boxes{};
    QPushButton *m_calculate = nullptr;
    QPushButton *m_exit = nullptr;
    QLabel *m_result = nullptr;
    QList<QLabel *> m_labels;
    QWindow *m_window = nullptr;
    QByteArray m_separator;

    QString m_shownResult;
    QPointer<QWidget> m_authorBox;
    bool m_authorBoxSeen = false;
    bool m_authorBoxWasVisible = false;
    bool m_calculateNext = false;
    std::array<qint64, 3> m_hugeSince{-1, -1, -1};
    std::array<qint64, 3> m_hugeFor{};

    qint64 m_event = 0;
    qint64 m_nextPaste = 0;
    qint64 m_planned = 0;
};
