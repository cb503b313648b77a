// Times a later start of the program, from the exec, until what it asked the running copy for is
// on the screen, from the X server's events as mapwatch takes them (no polling):
//
//   commandwatch new -- COMMAND...          until a window of class "memovane" made after the exec
//                                           is viewable (a note that the command opened)
//   commandwatch restore WINDOW -- COMMAND...   until WINDOW (the running copy's bar, minimised
//                                           before) is viewable again; a "memovane" window made
//                                           after the exec (the later start's splash) is clicked
//                                           in its middle the moment it is viewable, as a user
//                                           who wants it gone at once
//
// Prints: shown_ms exit_ms (when the later start had ended, -1 if still running then).
#include "XcbWatch.h"

#include <xcb/xcb.h>

#include <poll.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {
using xcbwatch::click;
using xcbwatch::nowMs;

std::string instanceOf(xcb_connection_t *c, xcb_window_t w)
{
    std::string value;
    const auto cookie = xcb_get_property(c, 0, w, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, 64);
    if (xcb_get_property_reply_t *r = xcb_get_property_reply(c, cookie, nullptr)) {
        value.assign(static_cast<const char *>(xcb_get_property_value(r)), xcb_get_property_value_length(r));
        free(r);
    }
    return value.c_str(); // the instance ends at the first NUL
}

bool isViewable(xcb_connection_t *c, xcb_window_t w)
{
    bool viewable = false;
    if (auto *a = xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, w), nullptr)) {
        viewable = a->map_state == XCB_MAP_STATE_VIEWABLE;
        free(a);
    }
    return viewable;
}

} // namespace

int main(int argc, char **argv)
{
    const bool restore = argc > 1 && strcmp(argv[1], "restore") == 0;
    const int dashes = restore ? 3 : 2;
    if (argc <= dashes + 1 || strcmp(argv[dashes], "--") != 0 || (!restore && strcmp(argv[1], "new") != 0)) {
        fprintf(stderr, "usage: commandwatch new -- COMMAND... | commandwatch restore WINDOW -- COMMAND...\n");
        return 2;
    }
    const xcb_window_t target = restore ? static_cast<xcb_window_t>(strtoul(argv[2], nullptr, 0)) : 0;

    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        fprintf(stderr, "commandwatch: no X server\n");
        return 1;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const uint32_t rootMask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &rootMask);
    // The bar and the frame around it: a map of either may be the one that makes it viewable.
    if (target) {
        const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        xcb_change_window_attributes(c, target, XCB_CW_EVENT_MASK, &mask);
        if (auto *tree = xcb_query_tree_reply(c, xcb_query_tree(c, target), nullptr)) {
            if (tree->parent != root)
                xcb_change_window_attributes(c, tree->parent, XCB_CW_EVENT_MASK, &mask);
            free(tree);
        }
        if (isViewable(c, target)) {
            fprintf(stderr, "commandwatch: window 0x%x is viewable already\n", target);
            return 1;
        }
    }
    xcb_flush(c);

    std::map<xcb_window_t, bool> made; // windows created since the exec: whether looked at
    const double t0 = nowMs();
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(STDERR_FILENO, STDOUT_FILENO); // stdout carries only the figures
        execvp(argv[dashes + 1], argv + dashes + 1);
        perror("commandwatch: exec");
        _exit(127);
    }

    double shown = -1, exited = -1;
    pollfd fd{xcb_get_file_descriptor(c), POLLIN, 0};
    while (shown < 0) {
        if (exited < 0 && waitpid(pid, nullptr, WNOHANG) == pid)
            exited = nowMs() - t0;
        if (nowMs() - t0 > 20000 || xcb_connection_has_error(c)) {
            fprintf(stderr, "commandwatch: nothing came in time\n");
            if (exited < 0)
                kill(pid, SIGKILL);
            return 1;
        }
        xcb_generic_event_t *e = xcb_poll_for_event(c);
        if (!e) {
            poll(&fd, 1, 5);
            continue;
        }
        const double t = nowMs();
        const uint8_t type = e->response_type & 0x7f;
        if (type == XCB_CREATE_NOTIFY) {
            const xcb_window_t w = reinterpret_cast<xcb_create_notify_event_t *>(e)->window;
            made[w] = false;
            const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
            xcb_change_window_attributes(c, w, XCB_CW_EVENT_MASK, &mask);
            xcb_flush(c);
        }
        if (type == XCB_MAP_NOTIFY || type == XCB_REPARENT_NOTIFY || type == XCB_CREATE_NOTIFY) {
            if (target && isViewable(c, target)) {
                shown = t - t0;
            } else {
                // A client names its class before it maps; a reparented one is viewable with its frame.
                for (auto &[w, seen] : made) {
                    if (seen || !isViewable(c, w))
                        continue;
                    seen = true;
                    if (instanceOf(c, w) != "memovane")
                        continue;
                    if (target)
                        click(c, root, w);
                    else
                        shown = t - t0;
                }
            }
        }
        free(e);
    }
    for (int i = 0; i < 300 && exited < 0; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid)
            exited = nowMs() - t0;
        else
            usleep(10000);
    }
    if (exited < 0)
        kill(pid, SIGKILL);
    xcb_disconnect(c);
    printf("%.1f %.1f\n", shown, exited);
    return 0;
}
