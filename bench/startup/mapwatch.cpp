// Starts a program and times, from the exec, until its windows are viewable (mapped, and so is
// the window manager's frame around each: the map state that `xwininfo -id` calls IsViewable);
// then waits a while, reads the program's peak and steady resident memory, and ends it.
//
//   mapwatch INSTANCE FIRST_TITLE COUNT_TITLE COUNT SETTLE_MS -- COMMAND...
//
// A window counts when its WM_CLASS instance is INSTANCE. "First" is the moment the first such
// window titled FIRST_TITLE is viewable, "all" the moment COUNT windows titled COUNT_TITLE are;
// "*" takes any title. Prints: first_ms all_ms peak_kb steady_kb clicked_ms. With MAPWATCH_VERBOSE set,
// the moment each counted window became viewable goes to stderr. With MAPWATCH_CLICK=TITLE, the
// program's first window of that title is clicked in its middle as soon as it is viewable (a
// splash that a click sends on), and is not counted; clicked_ms is when it became viewable (-1 without).
// MAPWATCH_MARK=TITLE does the same without the click: the window is timed and left alone.
// MAPWATCH_CLICK_AFTER_MS=N sends that click N ms after the window became viewable (a user who
// looks at the splash first), and clicked_ms is then the moment of the click.
// MAPWATCH_TEXT=X,Y,W,H: once the windows are viewable, that part of the screen is read every
// 2 ms until it shows text (dark glyph pixels on a light face), and three more figures follow the
// others: text_ms (-1 when no text came within 30 s); several parts, "X,Y,W,H;X,Y,W,H;...", are
// each read until it shows text, and text_ms is when the last one did; exit_ms, from the SIGTERM sent after the
// settle to the process gone; exit_peak_kb, its peak resident size over its whole life, the exit
// included (the kernel's, from wait4).
//
// The X server reports every window created on the root, every reparenting and every map as an
// event, so the times are those of the events, and watching puts no load on the server under
// test (polling the whole tree every few milliseconds, as `xwininfo -root -tree` does, costs the
// server as much as the program being timed).
#include "XcbWatch.h"

#include <xcb/xcb.h>

#include <poll.h>

#include <csignal>
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <map>
#include <string>
#include <vector>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
using xcbwatch::click;
using xcbwatch::nowMs;

std::string property(xcb_connection_t *c, xcb_window_t w, xcb_atom_t name)
{
    std::string value;
    const auto cookie = xcb_get_property(c, 0, w, name, XCB_GET_PROPERTY_TYPE_ANY, 0, 256);
    if (xcb_get_property_reply_t *r = xcb_get_property_reply(c, cookie, nullptr)) {
        value.assign(static_cast<const char *>(xcb_get_property_value(r)), xcb_get_property_value_length(r));
        free(r);
    }
    return value;
}

long statusKb(pid_t pid, const char *field)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    const size_t n = strlen(field);
    while (std::getline(in, line))
        if (line.compare(0, n, field) == 0)
            return std::atol(line.c_str() + n);
    return -1;
}

struct Window {
    xcb_window_t parent = XCB_NONE;
    bool mapped = false;
    bool classified = false;
    bool first = false;
    bool counted = false;
    bool reported = false;
    bool clicked = false;
};

// Text is on screen where at least 40 pixels are dark (glyphs) and over half are light (the
// face they are drawn on); a black root, an unmapped or still empty box shows none.
bool showsText(xcb_connection_t *c, xcb_window_t root, const int region[4])
{
    auto cookie = xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, root, int16_t(region[0]), int16_t(region[1]),
                                uint16_t(region[2]), uint16_t(region[3]), ~0u);
    xcb_get_image_reply_t *r = xcb_get_image_reply(c, cookie, nullptr);
    if (!r)
        return false;
    const uint8_t *p = xcb_get_image_data(r);
    const int n = xcb_get_image_data_length(r) / 4; // 24-bit depth comes as 32 bits a pixel
    int dark = 0, light = 0;
    for (int i = 0; i < n; ++i, p += 4) {
        const int lo = std::min({p[0], p[1], p[2]}), hi = std::max({p[0], p[1], p[2]});
        dark += hi < 100;
        light += lo > 100 && hi > 150; // the notes' yellow, orange and green have a channel of 128
    }
    free(r);
    return dark >= 40 && light * 2 > n;
}
} // namespace

int main(int argc, char **argv)
{
    if (argc < 8 || strcmp(argv[6], "--") != 0) {
        fprintf(stderr, "usage: mapwatch INSTANCE FIRST_TITLE COUNT_TITLE COUNT SETTLE_MS -- COMMAND...\n");
        return 2;
    }
    const std::string instance = argv[1], firstTitle = argv[2], countTitle = argv[3];
    const int want = atoi(argv[4]);
    const int settleMs = atoi(argv[5]);
    const char *clickTitle = getenv("MAPWATCH_CLICK");
    const bool clickIt = clickTitle != nullptr;
    if (!clickTitle)
        clickTitle = getenv("MAPWATCH_MARK");
    bool clickDone = false;
    const double clickAfterMs = getenv("MAPWATCH_CLICK_AFTER_MS") ? atof(getenv("MAPWATCH_CLICK_AFTER_MS")) : 0;
    xcb_window_t clickPending = 0;
    double clickDue = 0;

    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        fprintf(stderr, "mapwatch: no X server\n");
        return 1;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    xcb_atom_t netWmName = XCB_ATOM_WM_NAME;
    if (xcb_intern_atom_reply_t *r = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, 12, "_NET_WM_NAME"), nullptr)) {
        netWmName = r->atom;
        free(r);
    }
    const uint32_t rootMask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &rootMask);
    xcb_flush(c);

    std::map<xcb_window_t, Window> windows;
    auto viewable = [&](xcb_window_t w) {
        for (int depth = 0; w != root && depth < 8; ++depth) {
            auto it = windows.find(w);
            if (it == windows.end() || !it->second.mapped)
                return false;
            w = it->second.parent;
        }
        return w == root;
    };

    const double t0 = nowMs();
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(STDERR_FILENO, STDOUT_FILENO); // stdout carries only the figures
        execvp(argv[7], argv + 7);
        perror("mapwatch: exec");
        _exit(127);
    }

    double first = -1, all = -1, clickedAt = -1;
    int counted = 0;
    pollfd fd{xcb_get_file_descriptor(c), POLLIN, 0};
    while (all < 0) {
        if (nowMs() - t0 > 30000 || waitpid(pid, nullptr, WNOHANG) == pid || xcb_connection_has_error(c)) {
            fprintf(stderr, "mapwatch: %s did not map its windows (%d of %d)\n", argv[7], counted, want);
            kill(pid, SIGKILL);
            return 1;
        }
        if (clickPending && nowMs() >= clickDue) {
            clickedAt = nowMs() - t0;
            click(c, root, clickPending);
            clickPending = 0;
        }
        xcb_generic_event_t *e = xcb_poll_for_event(c);
        if (!e) {
            const int wait = clickPending ? static_cast<int>(std::max(0.0, std::min(100.0, clickDue - nowMs()))) : 100;
            poll(&fd, 1, wait);
            continue;
        }
        const double t = nowMs();
        switch (e->response_type & 0x7f) {
        case XCB_CREATE_NOTIFY: {
            auto *ev = reinterpret_cast<xcb_create_notify_event_t *>(e);
            windows[ev->window].parent = ev->parent;
            // Its own map and reparenting, wherever it is put later.
            const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
            xcb_change_window_attributes(c, ev->window, XCB_CW_EVENT_MASK, &mask);
            // It may have been mapped before the selection took effect.
            if (auto *a = xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, ev->window), nullptr)) {
                windows[ev->window].mapped = a->map_state != XCB_MAP_STATE_UNMAPPED;
                free(a);
            }
            break;
        }
        case XCB_REPARENT_NOTIFY: {
            auto *ev = reinterpret_cast<xcb_reparent_notify_event_t *>(e);
            windows[ev->window].parent = ev->parent;
            break;
        }
        case XCB_MAP_NOTIFY:
            windows[reinterpret_cast<xcb_map_notify_event_t *>(e)->window].mapped = true;
            break;
        case XCB_UNMAP_NOTIFY:
            windows[reinterpret_cast<xcb_unmap_notify_event_t *>(e)->window].mapped = false;
            break;
        case XCB_DESTROY_NOTIFY:
            windows.erase(reinterpret_cast<xcb_destroy_notify_event_t *>(e)->window);
            break;
        }
        free(e);

        counted = 0;
        for (auto &[id, w] : windows) {
            if (!w.mapped || !viewable(id))
                continue;
            // A client sets its class and title before it maps its window.
            if (!w.classified) {
                w.classified = true;
                const std::string cls = property(c, id, XCB_ATOM_WM_CLASS);
                std::string name = property(c, id, netWmName);
                if (name.empty())
                    name = property(c, id, XCB_ATOM_WM_NAME);
                const bool ours = cls.c_str() == instance; // the instance ends at the first NUL
                if (ours && clickTitle && !clickDone && name == clickTitle) {
                    clickDone = w.clicked = true;
                    clickedAt = t - t0;
                    if (clickIt && clickAfterMs > 0) {
                        clickPending = id;
                        clickDue = t + clickAfterMs;
                    } else if (clickIt) {
                        click(c, root, id);
                    }
                    continue;
                }
                w.first = ours && (firstTitle == "*" || name == firstTitle);
                w.counted = ours && (countTitle == "*" || name == countTitle);
            }
            if (w.first && first < 0)
                first = t - t0;
            if (w.counted) {
                ++counted;
                if (getenv("MAPWATCH_VERBOSE") && !w.reported) {
                    w.reported = true;
                    fprintf(stderr, "mapwatch: window 0x%x viewable at %.1f ms\n", id, t - t0);
                }
            }
        }
        if (counted >= want)
            all = t - t0;
    }

    double text = -1;
    if (const char *spec = getenv("MAPWATCH_TEXT")) {
        std::vector<std::array<int, 4>> regions;
        for (const char *p = spec; *p;) {
            std::array<int, 4> region{};
            int used = 0;
            if (sscanf(p, "%d,%d,%d,%d%n", &region[0], &region[1], &region[2], &region[3], &used) != 4) {
                fprintf(stderr, "mapwatch: MAPWATCH_TEXT is X,Y,W,H[;X,Y,W,H...]\n");
                kill(pid, SIGKILL);
                return 2;
            }
            regions.push_back(region);
            p += used;
            if (*p == ';')
                ++p;
        }
        while (nowMs() - t0 < 30000 && waitpid(pid, nullptr, WNOHANG) == 0) {
            // Those already showing text are not read again.
            regions.erase(std::remove_if(regions.begin(), regions.end(),
                                         [&](const std::array<int, 4> &r) { return showsText(c, root, r.data()); }),
                          regions.end());
            if (regions.empty()) {
                text = nowMs() - t0;
                break;
            }
            usleep(2000);
        }
    }

    usleep(static_cast<useconds_t>(settleMs) * 1000);
    const long peak = statusKb(pid, "VmHWM:");
    const long steady = statusKb(pid, "VmRSS:");
    const double termAt = nowMs();
    kill(pid, SIGTERM);
    int status = 0;
    rusage usage{};
    pid_t gone = 0;
    while (nowMs() - termAt < 5000 && (gone = wait4(pid, &status, WNOHANG, &usage)) == 0)
        usleep(500);
    const double exitMs = gone == pid ? nowMs() - termAt : -1;
    if (gone != pid) {
        kill(pid, SIGKILL);
        wait4(pid, &status, 0, &usage);
    }
    xcb_disconnect(c);
    printf("%.1f %.1f %ld %ld %.1f", first, all, peak, steady, clickedAt);
    if (getenv("MAPWATCH_TEXT"))
        printf(" %.1f %.1f %ld", text, exitMs, usage.ru_maxrss);
    printf("\n");
    return 0;
}
