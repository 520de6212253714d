// SPDX-FileCopyrightText: 2026 Разработчики Тримвеля
// SPDX-License-Identifier: MIT

#pragma once

#include <QApplication>
#include <QKeyEvent>
#include <QMetaType>
#include <QTest>
#include <QWidget>
#include <QWindow>

/// One key as the X11 keyboard delivers it to Qt: the key, its modifiers and the text Qt
/// attaches (Delete brings DEL, Ctrl+V brings the control code 22, F1 brings nothing), and the
/// keycode of its place on the keyboard where the case depends on it.
struct KeyStroke {
    Qt::Key key = Qt::Key_unknown;
    QString text;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    quint32 scanCode = 0;
};
Q_DECLARE_METATYPE(KeyStroke)
Q_DECLARE_METATYPE(QList<KeyStroke>)

/// Presses and releases a key on a window the way the window system does: the key goes to the
/// window, which hands it to its focused control.
inline void pressKey(QWidget *window, const KeyStroke &stroke)
{
    if (stroke.scanCode == 0) {
        QTest::sendKeyEvent(QTest::Click, window->windowHandle(), stroke.key, stroke.text,
                            stroke.modifiers);
        return;
    }
    // Qt Test's key events carry no keycode; this one goes to the focused control directly,
    // through the same event filters.
    QWidget *target = window->focusWidget() ? window->focusWidget() : window;
    for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        QKeyEvent event(type, stroke.key, stroke.modifiers, stroke.scanCode, 0, 0, stroke.text);
        QApplication::sendEvent(target, &event);
    }
}

/// Types a text character by character into a window's focused control.
inline void typeText(QWidget *window, const QString &text)
{
    for (const QChar c : text)
        pressKey(window, {Qt::Key(QTest::asciiToKey(char(c.toLatin1()))), QString(c)});
}

/// The application's top-level windows with this object name ("Form2" for the author box).
inline QList<QWidget *> topLevelWindowsNamed(const QString &name)
{
    QList<QWidget *> found;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == name)
            found << widget;
    }
    return found;
}

/// Shows a window and waits until the window system has made it the active one.
inline bool showActive(QWidget *window)
{
    window->show();
    window->activateWindow();
    return QTest::qWaitForWindowActive(window);
}

/// The offscreen platform cannot raise a window or pass on size hints, and says so on each
/// try. Those notices are about the platform, not the windows under test, so they are dropped;
/// every other message still reaches the handler installed before. In a Qt Test, call from
/// initTestCase, once Qt Test logs.
inline void ignoreOffscreenPlatformNotices()
{
    static QtMessageHandler testLog = nullptr;
    testLog = qInstallMessageHandler(
        [](QtMsgType type, const QMessageLogContext &context, const QString &message) {
            if (type == QtWarningMsg && message.startsWith(u"This plugin does not support "))
                return;
            testLog(type, context, message);
        });
}

/// Widget tests run headless and in a fixed locale, whatever the machine running them has: the
/// C locale, or a numeric locale of the test's choosing (Qt reads its name from the
/// environment, so it need not be installed).
inline void pinTestEnvironment(const char *numericLocale)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (numericLocale == nullptr) {
        qputenv("LC_ALL", "C.UTF-8");
        return;
    }
    qunsetenv("LC_ALL");
    qputenv("LANG", "C.UTF-8");
    qputenv("LC_NUMERIC", numericLocale);
}

// The environment alone: what the program's own main wires up (roles, icon, translations) is
// for each test to install as the thing it tests, so that a main that forgets it fails a test.
#define TRIMVEL_UI_TEST_MAIN_IN_LOCALE(TestClass, numericLocale)                                   \
    int main(int argc, char *argv[])                                                               \
    {                                                                                              \
        pinTestEnvironment(numericLocale);                                                         \
        QApplication app(argc, argv);                                                              \
        TestClass test;                                                                            \
        return QTest::qExec(&test, argc, argv);                                                    \
    }

#define TRIMVEL_UI_TEST_MAIN(TestClass) TRIMVEL_UI_TEST_MAIN_IN_LOCALE(TestClass, nullptr)
