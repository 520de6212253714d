// SPDX-FileCopyrightText: 2026 Разработчики Тримвеля
// SPDX-License-Identifier: MIT

// Stress run of the main window: seeded random keystrokes, clicks and hostile pastes on the
// offscreen platform. TRIMVEL_STRESS_SEED replays a run, TRIMVEL_STRESS_EVENTS sets its length,
// TRIMVEL_STRESS_HANG_SECONDS how long one step may take before the run counts as hung.
#include "tests/stress/form1stress.h"
#include "tests/support/uitest.h"
#include "ui/form1.h"
#include "ui/qttranslation.h"

#include <QApplication>
#include <QByteArray>
#include <QTest>

#include <cstdio>
#include <random>

namespace {

quint64 environmentNumber(const char *name, quint64 fallback, bool *given = nullptr)
{
    const QByteArray text = qgetenv(name);
    bool ok = false;
    const quint64 value = text.toULongLong(&ok, 0);
    if (given)
        *given = ok;
    return ok ? value : fallback;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Those notices would bury a failure report.
    ignoreOffscreenPlatformNotices();
    QApplication app(argc, argv);
    installRussianQtTranslation(app);

    bool seeded = false;
    Form1Stress::Settings settings;
    settings.seed = environmentNumber("TRIMVEL_STRESS_SEED", 0, &seeded);
    if (!seeded)
        settings.seed = (quint64(std::random_device{}()) << 32) ^ std::random_device{}();
    settings.events = qint64(environmentNumber("TRIMVEL_STRESS_EVENTS", 100'000));
    settings.hangLimit = std::chrono::seconds(environmentNumber("TRIMVEL_STRESS_HANG_SECONDS", 60));

    Form1 form1;
    form1.show();
    if (!QTest::qWaitForWindowActive(&form1)) {
        std::fprintf(stderr, "FAIL: the main window did not become active\n");
        return 1;
    }
    Form1Stress stress(form1, settings);
    return stress.run() ? 0 : 1;
}
