#pragma once

#include "core/calculation.h"
#include "tests/stress/hangguard.h"
#include "tests/stress/hostiletext.h"
#include "tests/stress/warningwatchdog.h"
#include "tests/ui/uitest.h"

#include <QElapsedTimer>
#include <QMap>
#include <QPointer>
#include <QString>

#include <array>
#include <chrono>
#include <deque>
#include <functional>
#include <random>

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
class QWindow;

/// Drives the real main window with seeded random keystrokes, clicks and hostile pastes, and
/// checks after every step what the window promises: it stays alive, the result label changes
/// only on a calculation whose outcome is a result and then shows exactly that result, every
/// warning box carries the outcome's warning, typed characters pass the box's keystroke filter,
/// and there is never more than one author box. The outcome is computed independently from the
/// same three box texts.
class Form1Stress
{
  public:
    struct Settings {
        quint64 seed = 0;
        qint64 events = 100'000;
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
    bool pasteHostileText();
    bool shrinkHugeBoxes();
    bool retypeNumber();

    KeyStroke typedCharacter();
    KeyStroke editingKey();
    KeyStroke clipboardKey();
    KeyStroke functionKeyF1();
    KeyStroke focusKey();
    void sendStroke(const KeyStroke &stroke);
    void clickAt(QWidget *widget, QPoint position, Qt::KeyboardModifiers modifiers = {});
    void makeMainWindowActive();

    bool keyStep(const KeyStroke &stroke);
    bool calculateStep(const QString &what, Calculation calculation,
                       const std::function<void()> &send);
    bool checkAfter(Calculation calculation, const trimvel::CalculationOutcome &expected);
    bool checkAuthorBox();
    bool checkAlive();
    trimvel::CalculationOutcome independentOutcome() const;
    QLineEdit *focusedBox() const;
    Qt::KeyboardModifiers randomModifiers();

    bool fail(const QString &why);
    void note(const QString &what);
    QString describe(const KeyStroke &stroke) const;
    void printSummary() const;

    quint64 below(quint64 bound) { return m_random() % bound; }

    QWidget &m_form1;
    QPointer<QWidget> m_form1Guard;
    const Settings m_settings;
    std::mt19937_64 m_random;
    HostileText m_hostile;
    WarningWatchdog m_watchdog;
    HangGuard m_hangGuard;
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
    bool m_calculateNext = false;
    std::array<qint64, 3> m_hugeSince{-1, -1, -1};
    std::array<qint64, 3> m_hugeFor{};

    qint64 m_event = 0;
    qint64 m_nextPaste = 0;
    std::deque<QString> m_recent;
    QString m_current;

    struct Counts {
        qint64 pastes = 0;
        qint64 megabytePastes = 0;
        qint64 shrinks = 0;
        qint64 calculateClicks = 0;
        qint64 results = 0;
        qint64 f1 = 0;
        qint64 filteredKeys = 0;
        qsizetype longestText = 0;
        QMap<QString, qint64> warnings;
    } m_counts;
};
