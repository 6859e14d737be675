// screentime: times the program as a user sees it, from outside, under an X server of its own
// (Xvfb with a window manager; input goes to the screen through XTest, so never run it on
// someone's desktop). Each call sends one input and waits for the screen to settle: no change
// of the screen (XDamage) for QUIET_MS. It prints, in milliseconds from the input, the first
// change, the moment a window of the given title was mapped (0 without a title) and the last
// change:
//
//   screentime key QUIET_MS KEYSYM [TITLE]       one key pressed and released
//   screentime dclick QUIET_MS X Y [TITLE]       a double-click at X,Y; timed from the second press
//   screentime click QUIET_MS X Y [TITLE]        a click at X,Y
//   screentime launch QUIET_MS TITLE MARK CMD... starts CMD; also prints its pid and the moment
//                                                the window named exactly MARK was created
//   screentime quiet QUIET_MS                    waits until the screen is quiet (at most 60 s)
//   screentime where 0 TITLE                     prints "X Y W H" of the window named TITLE
//
// "first F mapped M last L" ("TIMEOUT" before it after 60 s); launch prints "pid P mark K "
// first. Changes of a text cursor's blink (a strip at most 3 pixels wide) are not counted.
// SCREENTIME_LOG=FILE keeps the started program's output.

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>
#include <X11/extensions/XTest.h>

#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <string>

namespace {

Display *g_display = nullptr;
Window g_root = 0;
int g_damageEvent = 0;
constexpr double kTimeoutMs = 60000;

double nowMs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// Windows created under the root since the start, and when.
std::map<Window, double> g_created;

int ignoreErrors(Display *, XErrorEvent *) { return 0; }

std::string nameOf(Window w)
{
    char *name = nullptr;
    std::string out;
    if (XFetchName(g_display, w, &name) && name) {
        out = name;
        XFree(name);
    }
    return out;
}

// Whether a viewable window whose name holds title is on the screen (the window manager's
// frames hold the program's windows a level or two down).
bool titledWindowShown(Window w, const char *title, int depth)
{
    XWindowAttributes a;
    if (XGetWindowAttributes(g_display, w, &a) && a.map_state == IsViewable
        && nameOf(w).find(title) != std::string::npos)
        return true;
    if (depth > 3)
        return false;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(g_display, w, &root, &parent, &children, &count))
        return false;
    bool shown = false;
    for (unsigned i = 0; i < count && !shown; ++i)
        shown = titledWindowShown(children[i], title, depth + 1);
    if (children)
        XFree(children);
    return shown;
}

// The first viewable window whose name is title, or 0.
Window titledWindow(Window w, const char *title, int depth)
{
    XWindowAttributes a;
    if (XGetWindowAttributes(g_display, w, &a) && a.map_state == IsViewable
        && nameOf(w) == title)
        return w;
    if (depth > 3)
        return 0;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(g_display, w, &root, &parent, &children, &count))
        return 0;
    Window found = 0;
    for (unsigned i = 0; i < count && !found; ++i)
        found = titledWindow(children[i], title, depth + 1);
    if (children)
        XFree(children);
    return found;
}

// A change of the screen that counts: not the blink of a text cursor.
bool counts(const XEvent &e)
{
    const auto &d = reinterpret_cast<const XDamageNotifyEvent &>(e);
    return d.area.width > 3;
}

void takeEvents(double *first, double *last)
{
    while (XPending(g_display)) {
        XEvent e;
        XNextEvent(g_display, &e);
        const double t = nowMs();
        if (e.type == g_damageEvent) {
            if (!counts(e))
                continue;
            if (first && *first < 0)
                *first = t;
            if (last)
                *last = t;
        } else if (e.type == CreateNotify) {
            g_created.emplace(e.xcreatewindow.window, t);
        }
    }
}

void pollDisplay()
{
    pollfd p{ConnectionNumber(g_display), POLLIN, 0};
    poll(&p, 1, 1);
}

// Waits until the screen has not changed for quietMs (at most maxMs).
void waitQuiet(int quietMs, double maxMs)
{
    const double start = nowMs();
    double last = start;
    while (nowMs() - last < quietMs && nowMs() - start < maxMs) {
        double changed = -1;
        takeEvents(nullptr, &changed);
        if (changed >= 0)
            last = changed;
        pollDisplay();
    }
}

struct Times
{
    double first = -1, mapped = -1, last = -1;
    bool timedOut = false;
};

// Waits for title (when given) to be mapped and then for quietMs without a change; the times
// are taken from t0.
Times waitScreen(double t0, int quietMs, const char *title)
{
    Times out;
    double first = -1, last = -1, mapped = title ? -1 : t0;
    double lookedAt = 0;
    for (;;) {
        takeEvents(&first, &last);
        const double t = nowMs();
        if (mapped < 0 && t - lookedAt >= 2.0) {
            lookedAt = t;
            if (titledWindowShown(g_root, title, 0))
                mapped = t;
        }
        if (mapped >= 0 && last >= mapped && t - last >= quietMs)
            break;
        if (mapped >= 0 && last < mapped && t - mapped >= quietMs) {
            last = mapped;   // mapped, and nothing drawn after
            break;
        }
        if (t - t0 > kTimeoutMs) {
            out.timedOut = true;
            break;
        }
        pollDisplay();
    }
    out.first = first < 0 ? -1 : first - t0;
    out.mapped = mapped < 0 ? -1 : mapped - t0;
    out.last = last < 0 ? -1 : last - t0;
    return out;
}

void print(const Times &t)
{
    std::printf("%sfirst %.2f mapped %.2f last %.2f\n", t.timedOut ? "TIMEOUT " : "", t.first,
                t.mapped, t.last);
    std::fflush(stdout);
}

// The creation time of the window named exactly mark, -1 when none was seen.
double createdAt(const char *mark)
{
    for (const auto &[window, t] : g_created) {
        if (nameOf(window) == mark)
            return t;
    }
    return -1;
}

int usage()
{
    std::fprintf(stderr, "usage: screentime key|dclick|click|launch|quiet|where QUIET_MS ...\n");
    return 2;
}

void press(unsigned button)
{
    XTestFakeButtonEvent(g_display, button, True, 0);
    XTestFakeButtonEvent(g_display, button, False, 0);
    XFlush(g_display);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 3)
        return usage();
    const std::string mode = argv[1];
    const int quiet = std::atoi(argv[2]);
    g_display = XOpenDisplay(nullptr);
    if (!g_display) {
        std::fprintf(stderr, "screentime: no display\n");
        return 1;
    }
    XSetErrorHandler(ignoreErrors);
    g_root = DefaultRootWindow(g_display);
    int damageError = 0, xtest = 0, major = 0, minor = 0;
    if (!XDamageQueryExtension(g_display, &g_damageEvent, &damageError)
        || !XTestQueryExtension(g_display, &xtest, &xtest, &major, &minor)) {
        std::fprintf(stderr, "screentime: the X server lacks DAMAGE or XTEST\n");
        return 1;
    }
    g_damageEvent += XDamageNotify;
    XDamageCreate(g_display, g_root, XDamageReportRawRectangles);
    XSelectInput(g_display, g_root, SubstructureNotifyMask);
    XSync(g_display, False);

    if (mode == "where" && argc >= 4) {
        const Window w = titledWindow(g_root, argv[3], 0);
        XWindowAttributes a;
        int x = 0, y = 0;
        Window child = 0;
        if (!w || !XGetWindowAttributes(g_display, w, &a)
            || !XTranslateCoordinates(g_display, w, g_root, 0, 0, &x, &y, &child)) {
            std::fprintf(stderr, "screentime: no window named %s\n", argv[3]);
            return 1;
        }
        std::printf("%d %d %d %d\n", x, y, a.width, a.height);
        return 0;
    }
    if (mode == "quiet") {
        waitQuiet(quiet, kTimeoutMs);
        return 0;
    }
    // Starts from a quiet screen: 100 ms without a change, 3 s at most.
    waitQuiet(100, 3000);

    if (mode == "launch" && argc >= 6) {
        const char *title = argv[3];
        const char *mark = argv[4];
        const double t0 = nowMs();
        const pid_t pid = fork();
        if (pid == 0) {
            const char *log = std::getenv("SCREENTIME_LOG");
            if (!std::freopen(log ? log : "/dev/null", "a", stdout)
                || !std::freopen(log ? log : "/dev/null", "a", stderr))
                _exit(126);
            execvp(argv[5], argv + 5);
            _exit(127);
        }
        const Times times = waitScreen(t0, quiet, title);
        const double markAt = createdAt(mark);
        std::printf("pid %d mark %.2f ", int(pid), markAt < 0 ? -1 : markAt - t0);
        print(times);
        return 0;
    }
    if (mode == "key" && argc >= 4) {
        const KeyCode code = XKeysymToKeycode(g_display, XStringToKeysym(argv[3]));
        if (!code) {
            std::fprintf(stderr, "screentime: no key %s\n", argv[3]);
            return 2;
        }
        const double t0 = nowMs();
        XTestFakeKeyEvent(g_display, code, True, 0);
        XTestFakeKeyEvent(g_display, code, False, 0);
        XFlush(g_display);
        print(waitScreen(t0, quiet, argc > 4 ? argv[4] : nullptr));
        return 0;
    }
    if ((mode == "dclick" || mode == "click") && argc >= 5) {
        XTestFakeMotionEvent(g_display, -1, std::atoi(argv[3]), std::atoi(argv[4]), 0);
        XSync(g_display, False);
        // The pointer's arrival may change the screen (a hover): that settles first.
        waitQuiet(100, 1000);
        if (mode == "dclick") {
            press(1);
            usleep(60000);
            takeEvents(nullptr, nullptr);
        }
        const double t0 = nowMs();
        press(1);
        print(waitScreen(t0, quiet, argc > 5 ? argv[5] : nullptr));
        return 0;
    }
    return usage();
}
