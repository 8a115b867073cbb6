/* Starts a program on the X display and reports, in milliseconds from the
 * start, when its top-level window is mapped and when that window first shows
 * painted pixels (its middle no longer black, the colour of the bare root
 * window of Xvfb), then its resident memory once it has been idle for 300 ms.
 * With --mark TEXT it also waits for a line starting with TEXT on the
 * program's standard error (a frame the program marks under a test switch)
 * and reports when it came. Everything is bounded by 20 s of the clock: a
 * program that exits or never shows a window ends the probe with status 1
 * and -1 for what it did not see.
 *
 *   window-probe [--mark TEXT] PROGRAM [ARGS...]
 *       ->   "shown_ms painted_ms rss_kib" [" mark_ms"]
 */
#define _GNU_SOURCE
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

extern char** environ;

static const double Bound = 20000; /* ms */

static double Now(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

static long WindowPid(Display* d, Window w)
{
    Atom type;
    int format;
    unsigned long n, after;
    unsigned char* data = NULL;
    long pid = -1;
    const Atom netWmPid = XInternAtom(d, "_NET_WM_PID", False);
    if (XGetWindowProperty(d, w, netWmPid, 0, 1, False, XA_CARDINAL, &type, &format, &n, &after, &data) == Success
        && data && n == 1)
        pid = (long)*(unsigned long*)data;
    if (data)
        XFree(data);
    return pid;
}

static long ResidentKib(pid_t pid)
{
    char path[64], line[256];
    snprintf(path, sizeof path, "/proc/%d/status", (int)pid);
    FILE* f = fopen(path, "r");
    long kib = -1;
    while (f && fgets(line, sizeof line, f))
        if (strncmp(line, "VmRSS:", 6) == 0)
            kib = strtol(line + 6, NULL, 10);
    if (f)
        fclose(f);
    return kib;
}

static int Painted(Display* d, Window w)
{
    XWindowAttributes a;
    if (!XGetWindowAttributes(d, w, &a) || a.map_state != IsViewable)
        return 0;
    XImage* image = XGetImage(d, w, a.width / 2 - 1, a.height / 2 - 1, 3, 3, AllPlanes, ZPixmap);
    if (!image)
        return 0;
    int lit = 0;
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            lit |= (XGetPixel(image, x, y) & 0xFFFFFF) != 0;
    XDestroyImage(image);
    return lit;
}

/* Reads what the program wrote to its standard error; once a line starts
 * with mark, *seen gets the time. The text is passed on to our own. */
static void ReadMarks(int fd, const char* mark, char* line, size_t* used, size_t size, double start, double* seen)
{
    char buf[512];
    const ssize_t n = read(fd, buf, sizeof buf);
    for (ssize_t i = 0; i < n; ++i) {
        if (buf[i] != '\n') {
            if (*used + 1 < size)
                line[(*used)++] = buf[i];
            continue;
        }
        line[*used] = '\0';
        fprintf(stderr, "%s\n", line);
        if (*seen < 0 && strncmp(line, mark, strlen(mark)) == 0)
            *seen = Now() - start;
        *used = 0;
    }
}

/* Waits for an X event, the program's standard error or the deadline,
 * whichever comes first; never past the deadline. */
static void Wait(Display* d, int errFd, double deadline)
{
    if (XPending(d))
        return;
    struct pollfd fds[2] = {{ConnectionNumber(d), POLLIN, 0}, {errFd, POLLIN, 0}};
    const double left = deadline - Now();
    if (left <= 0)
        return;
    poll(fds, errFd >= 0 ? 2 : 1, left < 5 ? 1 : (int)(left > 50 ? 50 : left));
}

int main(int argc, char** argv)
{
    const char* mark = NULL;
    if (argc >= 3 && strcmp(argv[1], "--mark") == 0) {
        mark = argv[2];
        argv += 2;
        argc -= 2;
    }
    if (argc < 2) {
        fprintf(stderr, "usage: window-probe [--mark TEXT] PROGRAM [ARGS...]\n");
        return 2;
    }
    Display* d = XOpenDisplay(NULL);
    if (!d) {
        fprintf(stderr, "no X display\n");
        return 1;
    }
    const Window root = DefaultRootWindow(d);
    XSelectInput(d, root, SubstructureNotifyMask);
    XSync(d, False);

    int errPipe[2] = {-1, -1};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (mark) {
        if (pipe(errPipe) != 0) {
            perror("pipe");
            return 1;
        }
        fcntl(errPipe[0], F_SETFL, O_NONBLOCK);
        posix_spawn_file_actions_adddup2(&actions, errPipe[1], 2);
        posix_spawn_file_actions_addclose(&actions, errPipe[0]);
    }
    const double start = Now();
    const double deadline = start + Bound;
    pid_t child;
    if (posix_spawnp(&child, argv[1], &actions, NULL, argv + 1, environ) != 0) {
        perror("spawn");
        return 1;
    }
    posix_spawn_file_actions_destroy(&actions);
    if (mark)
        close(errPipe[1]);

    char line[1024];
    size_t used = 0;
    Window window = 0;
    double shown = -1, painted = -1, marked = -1;
    int exited = 0;
    while (Now() < deadline && !exited) {
        if (waitpid(child, NULL, WNOHANG) == child) {
            exited = 1;
            break;
        }
        if (window && painted < 0 && Painted(d, window))
            painted = Now() - start;
        if (window && painted >= 0 && (!mark || marked >= 0))
            break;
        if (window && painted < 0)
            usleep(500); /* the first paint is looked for, not told */
        else
            Wait(d, mark ? errPipe[0] : -1, deadline);
        if (mark)
            ReadMarks(errPipe[0], mark, line, &used, sizeof line, start, &marked);
        while (XPending(d)) {
            XEvent e;
            XNextEvent(d, &e);
            if (!window && e.type == MapNotify && WindowPid(d, e.xmap.window) == child) {
                window = e.xmap.window;
                shown = Now() - start;
            }
        }
    }
    long rss = -1;
    if (!exited) {
        usleep(300000);
        rss = ResidentKib(child);
        kill(child, SIGTERM);
        waitpid(child, NULL, 0);
    }
    if (mark)
        printf("%.1f %.1f %ld %.1f\n", shown, painted, rss, marked);
    else
        printf("%.1f %.1f %ld\n", shown, painted, rss);
    XCloseDisplay(d);
    return window && painted >= 0 && (!mark || marked >= 0) ? 0 : 1;
}
