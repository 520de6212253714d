// Stress run of the main window: seeded random keystrokes, clicks and hostile pastes on the
// offscreen platform. TRIMVEL_STRESS_SEED replays a run, TRIMVEL_STRESS_EVENTS sets its length,
// TRIMVEL_STRESS_HANG_SECONDS how long one step may take before the run counts as hung.
#include "tests/stress/form1stress.h"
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

// The offscreen platform says on every show that it cannot raise a window or pass on size
// hints; those lines would bury a failure report, and they say nothing about the program.
QtMessageHandler previousHandler = nullptr;

void quietOffscreenNotices(QtMsgType type, const QMessageLogContext &context,
                           const QString &message)
{
    if (message == QLatin1String("This plugin does not support raise()") ||
        message == QLatin1String("This plugin does not support propagateSizeHints()"))
        return;
    previousHandler(type, context, message);
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    previousHandler = qInstallMessageHandler(quietOffscreenNotices);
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
