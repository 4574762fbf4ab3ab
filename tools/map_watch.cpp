// map_watch: starts a program and reports when the X server first maps a window of it, and the
// program's memory a moment later. Used by tools/startup_bench.sh.
//
// Usage: map_watch SETTLE_MS PROGRAM [ARGUMENTS...]
// Prints one line "map_ms=<ms from just before fork to the MapNotify> rss_kb=<VmRSS>
// hwm_kb=<VmHWM> cpu_ms=<processor time>", the memory read SETTLE_MS after the mapping; then ends
// the program. The processor time (user and system, all threads, until it ended) hardly depends
// on what else the machine is doing, unlike the time to map.
//
// Why a client of its own: it asks for SubstructureNotify on the root window before the program
// starts, so the server sends it the MapNotify of every top-level window the moment it is mapped.
// There is no polling interval to add error, and no window is missed however fast it appears.
#include <xcb/xcb.h>

#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>

namespace
{

constexpr int kMapTimeoutMs = 20000;
constexpr int kPollSliceMs = 50;
constexpr int kConnectAttempts = 100;
constexpr useconds_t kConnectRetryMs = 20;
constexpr double kMsPerSecond = 1000.0;
constexpr double kNsPerMs = 1.0e6;
constexpr std::uint8_t kSentEventBit = 0x80;
constexpr useconds_t kMicrosecondsPerMs = 1000;

double nowMs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) * kMsPerSecond +
           static_cast<double>(ts.tv_nsec) / kNsPerMs;
}

// A field of /proc/<pid>/status in kB, or -1.
long statusKb(pid_t pid, const std::string &field)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field + ":", 0) == 0)
            return std::strtol(line.c_str() + field.size() + 1, nullptr, 10);
    }
    return -1;
}

xcb_atom_t internAtom(xcb_connection_t *connection, const char *name)
{
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection, cookie, nullptr), &std::free);
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// The _NET_WM_PID of a window, or 0 when it has none.
std::uint32_t windowPid(xcb_connection_t *connection, xcb_window_t window, xcb_atom_t pidAtom)
{
    const xcb_get_property_cookie_t cookie =
        xcb_get_property(connection, 0, window, pidAtom, XCB_ATOM_CARDINAL, 0, 1);
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(connection, cookie, nullptr), &std::free);
    if (!reply || xcb_get_property_value_length(reply.get()) != sizeof(std::uint32_t))
        return 0;
    std::uint32_t pid = 0;
    std::memcpy(&pid, xcb_get_property_value(reply.get()), sizeof pid);
    return pid;
}

// Ends the program; returns the processor time it used in all, user and system, in ms.
double endChild(pid_t child)
{
    kill(child, SIGTERM);
    rusage usage{};
    wait4(child, nullptr, 0, &usage);
    const auto ms = [](const timeval &time) {
        return static_cast<double>(time.tv_sec) * kMsPerSecond +
               static_cast<double>(time.tv_usec) / kMsPerSecond;
    };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s SETTLE_MS PROGRAM [ARGUMENTS...]\n", argv[0]);
        return 2;
    }
    const int settleMs = std::atoi(argv[1]);

    // A server whose last client has just left resets itself and refuses connections meanwhile;
    // the previous run's program and watcher were that last client.
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    for (int attempt = 1; xcb_connection_has_error(connection); ++attempt) {
        xcb_disconnect(connection);
        if (attempt == kConnectAttempts) {
            std::fprintf(stderr, "map_watch: cannot connect to the X display\n");
            return 1;
        }
        usleep(kConnectRetryMs * kMicrosecondsPerMs);
        connection = xcb_connect(nullptr, nullptr);
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    // Checked, so the selection is in force at the server before the program starts.
    if (xcb_generic_error_t *error = xcb_request_check(
            connection,
            xcb_change_window_attributes_checked(connection, root, XCB_CW_EVENT_MASK, &mask))) {
        std::fprintf(stderr, "map_watch: cannot watch the root window (error %d)\n",
                     error->error_code);
        std::free(error);
        return 1;
    }
    const xcb_atom_t pidAtom = internAtom(connection, "_NET_WM_PID");

    const double start = nowMs();
    const pid_t child = fork();
    if (child < 0) {
        std::perror("map_watch: fork");
        return 1;
    }
    if (child == 0) {
        execvp(argv[2], argv + 2);
        std::perror("map_watch: exec");
        _exit(127);
    }

    pollfd watched{xcb_get_file_descriptor(connection), POLLIN, 0};
    double mappedAt = -1.0;
    while (mappedAt < 0.0) {
        if (nowMs() - start > kMapTimeoutMs) {
            std::fprintf(stderr, "map_watch: no window was mapped within %d ms\n", kMapTimeoutMs);
            endChild(child);
            return 1;
        }
        if (waitpid(child, nullptr, WNOHANG) == child) {
            std::fprintf(stderr, "map_watch: the program ended before it mapped a window\n");
            return 1;
        }
        if (poll(&watched, 1, kPollSliceMs) < 0 && errno != EINTR) {
            std::perror("map_watch: poll");
            endChild(child);
            return 1;
        }
        while (xcb_generic_event_t *event = xcb_poll_for_event(connection)) {
            const double receivedAt = nowMs();
            if ((event->response_type & ~kSentEventBit) == XCB_MAP_NOTIFY && mappedAt < 0.0) {
                const auto *map = reinterpret_cast<xcb_map_notify_event_t *>(event);
                // Menus and tooltips bypass the window manager; the program's window does not.
                // A window that names another process is not ours.
                const std::uint32_t owner = windowPid(connection, map->window, pidAtom);
                if (!map->override_redirect &&
                    (owner == 0 || owner == static_cast<std::uint32_t>(child)))
                    mappedAt = receivedAt;
            }
            std::free(event);
        }
        if (xcb_connection_has_error(connection)) {
            std::fprintf(stderr, "map_watch: lost the X display\n");
            endChild(child);
            return 1;
        }
    }

    usleep(static_cast<useconds_t>(settleMs) * kMicrosecondsPerMs);
    const long rss = statusKb(child, "VmRSS");
    const long hwm = statusKb(child, "VmHWM");
    const double cpuMs = endChild(child);
    xcb_disconnect(connection);
    std::printf("map_ms=%.3f rss_kb=%ld hwm_kb=%ld cpu_ms=%.1f\n", mappedAt - start, rss, hwm,
                cpuMs);
    return 0;
}
