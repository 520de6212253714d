// SPDX-FileCopyrightText: 2026 Разработчики Тримвеля
// SPDX-License-Identifier: MIT

// Start-up benchmark: how long the calculator takes from exec to a painted main window, and how
// much memory it holds once idle, against a bare Qt Widgets window (the floor) started the same
// way on the same X display, run by run in turn.
//
// "Painted" is read off the X server, not the program: the benchmark watches the root window
// for new top-level windows, puts a DAMAGE monitor on each, and takes the first damage report
// after the window is mapped whose window content is no longer one flat colour. Qt draws a
// window's first frame into its backing store and copies it to the window in one go, so that
// report is the moment the user sees the whole window. The X server must clear its root to one
// colour (Xvfb -br), so that a mapped but unpainted window reads as flat.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

using Clock = std::chrono::steady_clock;

struct Sample {
    double mappedMs = 0;
    double paintedMs = 0;
    double cpuMs = 0;
    double rssKiB = 0;
    int sharedLibraries = 0;
};

struct Options {
    int pairs = 15;
    int warmup = 2;
    int idleMs = 700;
    int timeoutMs = 20000;
    std::string program;
    std::string floor;
};

[[noreturn]] void fail(const std::string &what)
{
    std::fprintf(stderr, "start_bench: %s\n", what.c_str());
    std::exit(1);
}

// A window can vanish between the event that announced it and our request about it.
int ignoreXError(Display *, XErrorEvent *)
{
    return 0;
}

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

long readRssKiB(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    }
    return -1;
}

// Shared objects mapped into the process: every distinct file whose name has ".so" as a suffix
// or before a version number, the dynamic loader and the Qt plugins included.
int countSharedLibraries(pid_t pid)
{
    std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
    std::set<std::string> files;
    std::string line;
    while (std::getline(maps, line)) {
        const auto slash = line.find('/');
        if (slash == std::string::npos)
            continue;
        const std::string path = line.substr(slash);
        const auto so = path.rfind(".so");
        if (so == std::string::npos)
            continue;
        const char after = so + 3 < path.size() ? path[so + 3] : '\0';
        if (after == '\0' || after == '.' || after == ' ')
            files.insert(path);
    }
    return static_cast<int>(files.size());
}

// True once the window holds more than one colour, i.e. the client has drawn its frame.
bool windowHasContent(Display *display, Window window)
{
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable)
        return false;
    XImage *image =
        XGetImage(display, window, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
    if (!image)
        return false;
    const unsigned long first = XGetPixel(image, 0, 0);
    bool varied = false;
    for (int y = 0; y < image->height && !varied; ++y) {
        for (int x = 0; x < image->width; ++x) {
            if (XGetPixel(image, x, y) != first) {
                varied = true;
                break;
            }
        }
    }
    XDestroyImage(image);
    return varied;
}

class Watcher
{
  public:
    explicit Watcher(Display *display) : display(display), root(DefaultRootWindow(display))
    {
        int errorBase = 0;
        if (!XDamageQueryExtension(display, &damageEventBase, &errorBase))
            fail("the X server has no DAMAGE extension");
        XSelectInput(display, root, SubstructureNotifyMask);
        XSync(display, False);
    }

    // Starts the program and returns when its first top-level window is painted.
    Sample run(const std::string &path, int timeoutMs, int idleMs)
    {
        drain();
        windows.clear();
        Sample sample;
        char *argv[] = {const_cast<char *>(path.c_str()), nullptr};
        const Clock::time_point start = Clock::now();
        pid_t pid = 0;
        if (const int err = posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv, environ))
            fail("cannot start " + path + ": " + std::strerror(err));

        bool painted = false;
        while (!painted) {
            if (msSince(start) > timeoutMs) {
                kill(pid, SIGKILL);
                waitpid(pid, nullptr, 0);
                fail(path + " showed no painted window within " + std::to_string(timeoutMs) +
                     " ms");
            }
            if (waitpid(pid, nullptr, WNOHANG) == pid)
                fail(path + " ended before its window was painted");
            if (!XPending(display)) {
                pollfd fd{ConnectionNumber(display), POLLIN, 0};
                poll(&fd, 1, 5);
                continue;
            }
            XEvent event;
            XNextEvent(display, &event);
            const double at = msSince(start);
            if (event.type == CreateNotify && event.xcreatewindow.parent == root &&
                !event.xcreatewindow.override_redirect) {
                if (watch(event.xcreatewindow.window, at)) {
                    sample.mappedMs = at;
                    sample.paintedMs = msSince(start);
                    painted = true;
                }
            } else if (event.type == MapNotify) {
                auto found = windows.find(event.xmap.window);
                if (found != windows.end() && found->second.mappedMs < 0)
                    found->second.mappedMs = at;
            } else if (event.type == damageEventBase + XDamageNotify) {
                const auto &damage = reinterpret_cast<const XDamageNotifyEvent &>(event);
                XDamageSubtract(display, damage.damage, None, None);
                auto found = windows.find(damage.drawable);
                if (found != windows.end() && found->second.mappedMs >= 0 &&
                    windowHasContent(display, damage.drawable)) {
                    sample.mappedMs = found->second.mappedMs;
                    sample.paintedMs = at;
                    painted = true;
                }
            }
        }

        // Let start-up work that follows the first frame settle before reading memory.
        const Clock::time_point paintedAt = Clock::now();
        while (msSince(paintedAt) < idleMs) {
            drain();
            usleep(10000);
        }
        sample.rssKiB = readRssKiB(pid);
        sample.sharedLibraries = countSharedLibraries(pid);

        // The processor time of a whole run is that of the start: an idle window costs none.
        kill(pid, SIGTERM);
        rusage usage{};
        wait4(pid, nullptr, 0, &usage);
        sample.cpuMs = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
                       (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
        for (const auto &[window, watched] : windows)
            XDamageDestroy(display, watched.damage);
        XSync(display, False);
        drain();
        return sample;
    }

  private:
    struct Watched {
        Damage damage = 0;
        double mappedMs = -1;
    };

    // Returns true when the window turns out to be painted already: the program can run ahead
    // of the benchmark between creating its window and our monitor being in place.
    bool watch(Window window, double at)
    {
        XSelectInput(display, window, StructureNotifyMask);
        Watched watched;
        watched.damage = XDamageCreate(display, window, XDamageReportNonEmpty);
        XSync(display, False);
        XWindowAttributes attributes;
        if (XGetWindowAttributes(display, window, &attributes) &&
            attributes.map_state == IsViewable)
            watched.mappedMs = at;
        windows[window] = watched;
        return watched.mappedMs >= 0 && windowHasContent(display, window);
    }

    void drain()
    {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
        }
    }

    Display *display;
    Window root;
    int damageEventBase = 0;
    std::map<Window, Watched> windows;
};

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The median of each figure; shared libraries as the last run found them.
Sample summarise(const std::vector<Sample> &samples)
{
    std::vector<double> mapped, painted, cpu, rss;
    for (const Sample &s : samples) {
        mapped.push_back(s.mappedMs);
        painted.push_back(s.paintedMs);
        cpu.push_back(s.cpuMs);
        rss.push_back(s.rssKiB);
    }
    return {median(mapped), median(painted), median(cpu), median(rss),
            samples.back().sharedLibraries};
}

long fileSize(const std::string &path)
{
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    return error ? -1 : static_cast<long>(size);
}

Options parse(int argc, char **argv)
{
    Options options;
    std::vector<std::string> positional;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&]() {
            if (i + 1 >= argc)
                fail(arg + " needs a value");
            return std::atoi(argv[++i]);
        };
        if (arg == "--pairs")
            options.pairs = value();
        else if (arg == "--warmup")
            options.warmup = value();
        else if (arg == "--idle-ms")
            options.idleMs = value();
        else if (arg.rfind("--", 0) == 0)
            fail("unknown option " + arg);
        else
            positional.push_back(arg);
    }
    if (positional.size() != 2 || options.pairs < 1 || options.warmup < 0)
        fail("usage: start_bench [--pairs N] [--warmup N] [--idle-ms MS] PROGRAM FLOOR");
    options.program = positional[0];
    options.floor = positional[1];
    return options;
}

} // namespace

int main(int argc, char **argv)
{
    const Options options = parse(argc, argv);
    Display *display = XOpenDisplay(nullptr);
    if (!display)
        fail("cannot open the X display (is DISPLAY set?)");
    XSetErrorHandler(ignoreXError);
    Watcher watcher(display);

    for (int i = 0; i < options.warmup; ++i) {
        watcher.run(options.program, options.timeoutMs, options.idleMs);
        watcher.run(options.floor, options.timeoutMs, options.idleMs);
    }
    std::vector<Sample> program, floor;
    for (int i = 0; i < options.pairs; ++i) {
        program.push_back(watcher.run(options.program, options.timeoutMs, options.idleMs));
        floor.push_back(watcher.run(options.floor, options.timeoutMs, options.idleMs));
        std::printf("pair %2d  program %7.1f ms %7.0f KiB   floor %7.1f ms %7.0f KiB\n", i + 1,
                    program.back().paintedMs, program.back().rssKiB, floor.back().paintedMs,
                    floor.back().rssKiB);
        std::fflush(stdout);
    }

    const Sample p = summarise(program);
    const Sample f = summarise(floor);
    std::printf("\nmedians over %d pairs (after %d warm-up pairs)\n", options.pairs,
                options.warmup);
    std::printf("%-8s %10s %11s %8s %13s %12s %13s\n", "", "mapped ms", "painted ms", "CPU ms",
                "idle RSS KiB", "shared libs", "binary bytes");
    auto row = [](const char *name, const Sample &s, long bytes) {
        std::printf("%-8s %10.1f %11.1f %8.1f %13.0f %12d %13ld\n", name, s.mappedMs, s.paintedMs,
                    s.cpuMs, s.rssKiB, s.sharedLibraries, bytes);
    };
    row("program", p, fileSize(options.program));
    row("floor", f, fileSize(options.floor));
    std::printf("ratio program/floor: time to painted window %.3f, idle memory %.3f"
                " (CPU time %.3f)\n",
                p.paintedMs / f.paintedMs, p.rssKiB / f.rssKiB, p.cpuMs / f.cpuMs);
    XCloseDisplay(display);
    return 0;
}
