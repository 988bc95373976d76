/* Starts a program and prints how long it took until a top-level window with the given
 * title was mapped on the X display, then the program's resident memory a while later.
 *   mapwait TITLE SETTLE_MS PROGRAM [ARGS...]
 * Prints: "map_ms <ms>" and "rss_kib <KiB>", then ends the program. */

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double now_ms(void)
{
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1000.0 + ts.tv_nsec / 1e6;
}

static long rss_kib(pid_t pid)
{
    char path[64], line[256];
    long kib = -1;
    snprintf(path, sizeof path, "/proc/%d/status", (int)pid);
    FILE *f = fopen(path, "r");
    if (!f)
        return -1;
    while (fgets(line, sizeof line, f))
        if (sscanf(line, "VmRSS: %ld", &kib) == 1)
            break;
    fclose(f);
    return kib;
}

static int has_title(Display *d, Window w, const char *title)
{
    char *name = NULL;
    int match = 0;
    if (XFetchName(d, w, &name) && name) {
        match = strcmp(name, title) == 0;
        XFree(name);
    }
    return match;
}

int main(int argc, char **argv)
{
    if (argc < 4) {
        fprintf(stderr, "usage: mapwait TITLE SETTLE_MS PROGRAM [ARGS...]\n");
        return 2;
    }
    const char *title = argv[1];
    int settle = atoi(argv[2]);
    Display *d = XOpenDisplay(NULL);
    if (!d) {
        fprintf(stderr, "mapwait: no X display\n");
        return 2;
    }
    XSelectInput(d, DefaultRootWindow(d), SubstructureNotifyMask);
    XSync(d, False);

    double start = now_ms();
    pid_t pid = fork();
    if (pid == 0) {
        execvp(argv[3], argv + 3);
        _exit(127);
    }
    double mapped = -1;
    while (mapped < 0 && now_ms() - start < 30000) {
        while (XPending(d)) {
            XEvent ev;
            XNextEvent(d, &ev);
            if (ev.type == MapNotify && has_title(d, ev.xmap.window, title)) {
                mapped = now_ms() - start;
                break;
            }
        }
        if (mapped < 0)
            usleep(200);
        int status;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            fprintf(stderr, "mapwait: program ended before mapping its window\n");
            return 1;
        }
    }
    if (mapped < 0) {
        kill(pid, SIGKILL);
        fprintf(stderr, "mapwait: no window titled '%s' within 30 s\n", title);
        return 1;
    }
    usleep((useconds_t)settle * 1000);
    long rss = rss_kib(pid);
    kill(pid, SIGKILL);
    waitpid(pid, NULL, 0);
    printf("map_ms %.1f\nrss_kib %ld\n", mapped, rss);
    return 0;
}
