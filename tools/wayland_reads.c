// A ledger of the Wayland display reads that Qt prepares, reads and cancels, for
// tools/endings.sh --ledger: preloaded into a program or window test, it prints one line to
// standard error for each call Qt makes (calls libwayland makes inside itself are left out), with
// the calling thread and the count of reads prepared and not yet read or cancelled. libwayland
// makes every thread that reads wait until each prepared read is read or cancelled, so a count
// left above zero by a thread that ended is the hang.
// Build: gcc -shared -fPIC -O1 -o wayland_reads.so wayland_reads.c -ldl
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdatomic.h>
#include <stdio.h>
#include <string.h>
#include <sys/syscall.h>
#include <unistd.h>

struct wl_display;
struct wl_event_queue;

static atomic_int outstanding;
// wl_display_prepare_read is wl_display_prepare_read_queue on the default queue: one count.
static __thread int in_prepare;

static void *wayland(const char *name)
{
    void *library = dlopen("libwayland-client.so.0", RTLD_LAZY | RTLD_NOLOAD);
    return library ? dlsym(library, name) : NULL;
}

// Whether the call came from outside libwayland (from Qt).
static int from_outside(void *return_address)
{
    Dl_info info;
    return dladdr(return_address, &info) && info.dli_fname &&
           !strstr(info.dli_fname, "libwayland-client");
}

static void note(const char *call, int count)
{
    char line[128];
    const int length = snprintf(line, sizeof line, "wayland reads: thread %ld %s, prepared %d\n",
                                (long)syscall(SYS_gettid), call, count);
    if (length > 0 && write(STDERR_FILENO, line, (size_t)length) < 0)
        return;
}

int wl_display_prepare_read_queue(struct wl_display *display, struct wl_event_queue *queue)
{
    static int (*real)(struct wl_display *, struct wl_event_queue *);
    if (!real)
        real = (int (*)(struct wl_display *, struct wl_event_queue *))wayland(
            "wl_display_prepare_read_queue");
    const int result = real(display, queue);
    if (!in_prepare && result == 0 && from_outside(__builtin_return_address(0)))
        note("prepared a read of its queue", ++outstanding);
    return result;
}

int wl_display_prepare_read(struct wl_display *display)
{
    static int (*real)(struct wl_display *);
    if (!real)
        real = (int (*)(struct wl_display *))wayland("wl_display_prepare_read");
    in_prepare = 1;
    const int result = real(display);
    in_prepare = 0;
    if (result == 0 && from_outside(__builtin_return_address(0)))
        note("prepared a read of the default queue", ++outstanding);
    return result;
}

int wl_display_read_events(struct wl_display *display)
{
    static int (*real)(struct wl_display *);
    if (!real)
        real = (int (*)(struct wl_display *))wayland("wl_display_read_events");
    if (from_outside(__builtin_return_address(0)))
        note("reads (and waits for every other prepared read)", --outstanding);
    return real(display);
}

void wl_display_cancel_read(struct wl_display *display)
{
    static void (*real)(struct wl_display *);
    if (!real)
        real = (void (*)(struct wl_display *))wayland("wl_display_cancel_read");
    if (from_outside(__builtin_return_address(0)))
        note("cancelled a read", --outstanding);
    real(display);
}
