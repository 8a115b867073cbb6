/* Starts a program on the X display and reports, in milliseconds from the
 * start, when its top-level window is mapped and when that window first shows
 * painted pixels (its middle no longer black, the colour of the bare root
 * window of Xvfb), then its resident memory once it has been idle for 300 ms.
 *
 *   window-probe PROGRAM [ARGS...]   ->   "shown_ms painted_ms rss_kib"
 */
#define _GNU_SOURCE
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <signal.h>
#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

extern char** environ;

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

int main(int argc, char** argv)
{
    if (argc < 2) {
        fprintf(stderr, "usage: %s PROGRAM [ARGS...]\n", argv[0]);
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

    const double start = Now();
    pid_t child;
    if (posix_spawnp(&child, argv[1], NULL, NULL, argv + 1, environ) != 0) {
        perror("spawn");
        return 1;
    }
    Window window = 0;
    double shown = -1, painted = -1;
    while (!window && Now() - start < 20000) {
        XEvent e;
        XNextEvent(d, &e);
        if (e.type == MapNotify && WindowPid(d, e.xmap.window) == child) {
            window = e.xmap.window;
            shown = Now() - start;
        }
    }
    while (window && painted < 0 && Now() - start < 20000) {
        if (Painted(d, window))
            painted = Now() - start;
        else
            usleep(500);
    }
    usleep(300000);
    const long rss = ResidentKib(child);
    kill(child, SIGTERM);
    waitpid(child, NULL, 0);
    printf("%.1f %.1f %ld\n", shown, painted, rss);
    XCloseDisplay(d);
    return window && painted >= 0 ? 0 : 1;
}
