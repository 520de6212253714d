// SPDX-FileCopyrightText: 2026 Разработчики Тримвеля
// SPDX-License-Identifier: MIT

// Resident memory of the input boxes over a long session, against a plain QLineEdit measured in
// the same run: N rounds of "paste a megabyte, Shift+Home, Delete" in a box of the main window
// and in plain line edits (Qt's default length limit, and the limit lifted as in the program's
// boxes), then the stress run's peak over a long run against the plain line edit's process.
// Each measurement runs in a process of its own, so one cannot inherit another's memory.
//
//   memory_bench [--rounds N] [--stress-events N] [--seed S]
//
// Runs on the offscreen platform unless QT_QPA_PLATFORM says otherwise.
#include "tests/support/memoryuse.h"
#include "ui/form1.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

extern char **environ;

namespace {

// One process's rounds: prints its resident memory before the first round, after it and after
// the last, in KiB, on one line.
int runRounds(int argc, char *argv[], const std::string &kind, int rounds)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::unique_ptr<QWidget> window;
    QLineEdit *box = nullptr;
    if (kind == "trimvel") {
        window = std::make_unique<Form1>();
        box = window->findChild<QLineEdit *>(QStringLiteral("Text2"));
    } else {
        window = std::make_unique<QWidget>();
        box = new QLineEdit(window.get());
        if (kind == "plain-unlimited")
            box->setMaxLength(std::numeric_limits<int>::max());
    }
    window->show();
    if (!box || !QTest::qWaitForWindowActive(window.get()))
        return 1;
    box->setFocus();
    QGuiApplication::clipboard()->setText(megabyteOfDigits());
    const auto residentKiB = [] { return residentBytes() / 1024; };
    const qint64 before = residentKiB();
    qint64 afterFirst = before;
    for (int i = 0; i < rounds; ++i) {
        QTest::keyClick(box, Qt::Key_Insert, Qt::ShiftModifier);
        QTest::keyClick(box, Qt::Key_Home, Qt::ShiftModifier);
        QTest::keyClick(box, Qt::Key_Delete);
        if (!box->text().isEmpty())
            return 1;
        if (i == 0)
            afterFirst = residentKiB();
    }
    std::printf("%lld %lld %lld\n", static_cast<long long>(before),
                static_cast<long long>(afterFirst), static_cast<long long>(residentKiB()));
    return 0;
}

struct Child {
    bool ok = false;
    std::string output;
    long peakKiB = 0;
};

// Runs a program, returns what it printed and its peak resident memory.
Child runChild(const std::vector<std::string> &arguments, const std::vector<std::string> &setEnv)
{
    Child child;
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return child;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    std::vector<std::string> environment = setEnv;
    for (char **e = environ; *e; ++e)
        environment.emplace_back(*e);
    std::vector<char *> argvPointers, envPointers;
    for (const std::string &a : arguments)
        argvPointers.push_back(const_cast<char *>(a.c_str()));
    argvPointers.push_back(nullptr);
    for (const std::string &e : environment)
        envPointers.push_back(const_cast<char *>(e.c_str()));
    envPointers.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argvPointers[0], &actions, nullptr, argvPointers.data(),
                                    envPointers.data());
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    if (spawned != 0) {
        close(pipeFds[0]);
        return child;
    }
    char buffer[4096];
    ssize_t got = 0;
    while ((got = read(pipeFds[0], buffer, sizeof buffer)) > 0)
        child.output.append(buffer, std::size_t(got));
    close(pipeFds[0]);
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid)
        return child;
    child.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    child.peakKiB = usage.ru_maxrss;
    return child;
}

struct Rounds {
    long long before = 0, afterFirst = 0, afterLast = 0;
    long peak = 0;
};

bool measureRounds(const char *self, const char *kind, int rounds, Rounds &measured)
{
    const Child child =
        runChild({self, "--child-rounds", kind, std::to_string(rounds)}, {"LC_ALL=C.UTF-8"});
    if (!child.ok || std::sscanf(child.output.c_str(), "%lld %lld %lld", &measured.before,
                                 &measured.afterFirst, &measured.afterLast) != 3) {
        std::fprintf(stderr, "memory_bench: the %s rounds failed\n", kind);
        return false;
    }
    measured.peak = child.peakKiB;
    return true;
}

double ratio(double a, double b)
{
    return b > 0 ? a / b : 0;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc == 4 && std::strcmp(argv[1], "--child-rounds") == 0)
        return runRounds(argc, argv, argv[2], std::atoi(argv[3]));

    int rounds = 12;
    long long stressEvents = 1'000'000;
    std::string seed = "17469196210823078415";
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--rounds") == 0)
            rounds = std::atoi(argv[i + 1]);
        else if (std::strcmp(argv[i], "--stress-events") == 0)
            stressEvents = std::atoll(argv[i + 1]);
        else if (std::strcmp(argv[i], "--seed") == 0)
            seed = argv[i + 1];
    }

    // This very program, started again for each measurement.
    const char *self = "/proc/self/exe";
    Rounds trimvel, plain, unlimited;
    if (!measureRounds(self, "trimvel", rounds, trimvel) ||
        !measureRounds(self, "plain", rounds, plain) ||
        !measureRounds(self, "plain-unlimited", rounds, unlimited))
        return 1;

    std::printf("%d rounds of a megabyte pasted, Shift+Home, Delete (resident KiB):\n", rounds);
    std::printf("  %-42s %10s %10s %10s %10s\n", "", "start", "round 1", "last", "peak");
    const auto row = [](const char *name, const Rounds &r) {
        std::printf("  %-42s %10lld %10lld %10lld %10ld\n", name, r.before, r.afterFirst,
                    r.afterLast, r.peak);
    };
    row("Text2 of the main window", trimvel);
    row("plain QLineEdit, Qt's limit of 32,767", plain);
    row("plain QLineEdit, no length limit", unlimited);
    std::printf("  after the last round, Text2 against plain QLineEdit: %.2f (Qt's limit), "
                "%.3f (no limit)\n",
                ratio(double(trimvel.afterLast), double(plain.afterLast)),
                ratio(double(trimvel.afterLast), double(unlimited.afterLast)));
    std::printf("  growth from round 1 to the last: Text2 %lld KiB, plain %lld KiB, "
                "plain without a limit %lld KiB\n",
                trimvel.afterLast - trimvel.afterFirst, plain.afterLast - plain.afterFirst,
                unlimited.afterLast - unlimited.afterFirst);

#ifdef TRIMVEL_STRESS_PROGRAM
    if (stressEvents > 0) {
        const Child stress =
            runChild({TRIMVEL_STRESS_PROGRAM},
                     {"QT_QPA_PLATFORM=offscreen", "LC_ALL=C.UTF-8", "TRIMVEL_STRESS_SEED=" + seed,
                      "TRIMVEL_STRESS_EVENTS=" + std::to_string(stressEvents)});
        std::printf("stress run, seed %s, %lld events: %s, peak resident %ld KiB, %.2f times "
                    "the plain QLineEdit's peak after its rounds\n",
                    seed.c_str(), stressEvents, stress.ok ? "passed" : "FAILED", stress.peakKiB,
                    ratio(double(stress.peakKiB), double(plain.peak)));
        if (!stress.ok)
            return 1;
    }
#else
    (void)stressEvents;
    std::printf("stress run: not built (configure with tests)\n");
#endif
    return 0;
}
