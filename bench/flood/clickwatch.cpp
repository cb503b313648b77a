// Clicks the screen at X Y and times, from just before the click, until a new top-level window is
// mapped on the root (the window manager's frame of a note that opened). Prints the milliseconds,
// or -1 when nothing appeared within TIMEOUT_MS.
//
//   clickwatch X Y TIMEOUT_MS
//
// The click is sent by xdotool; its start-up is inside the figure, so the figure is an upper bound.
// The map is taken from the X server's own event, not by polling the tree.
#include <xcb/xcb.h>

#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

extern char **environ;

namespace {
double nowMs()
{
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}
} // namespace

int main(int argc, char **argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: clickwatch X Y TIMEOUT_MS\n");
        return 2;
    }
    const double timeoutMs = std::atof(argv[3]);
    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "clickwatch: no X display\n");
        return 2;
    }
    xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, screen->root, XCB_CW_EVENT_MASK, &mask);
    // A round trip: the selection is in force before the click.
    free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));

    std::string x = argv[1], y = argv[2];
    char *const clickArgs[] = {const_cast<char *>("xdotool"), const_cast<char *>("mousemove"), x.data(), y.data(),
                               const_cast<char *>("click"), const_cast<char *>("1"), nullptr};
    const double start = nowMs();
    pid_t pid = 0;
    if (posix_spawnp(&pid, "xdotool", nullptr, nullptr, clickArgs, environ) != 0) {
        std::fprintf(stderr, "clickwatch: cannot run xdotool\n");
        return 2;
    }
    double mapped = -1;
    const int fd = xcb_get_file_descriptor(c);
    while (mapped < 0 && nowMs() - start < timeoutMs) {
        while (xcb_generic_event_t *e = xcb_poll_for_event(c)) {
            if ((e->response_type & 0x7f) == XCB_MAP_NOTIFY &&
                reinterpret_cast<xcb_map_notify_event_t *>(e)->event == screen->root && mapped < 0)
                mapped = nowMs() - start;
            free(e);
        }
        if (mapped >= 0 || xcb_connection_has_error(c))
            break;
        pollfd p{fd, POLLIN, 0};
        poll(&p, 1, 5);
    }
    waitpid(pid, nullptr, 0);
    std::printf("%.1f\n", mapped);
    xcb_disconnect(c);
    return 0;
}
