#pragma once
// What mapwatch and commandwatch both do with the X server: a monotonic clock in milliseconds and
// a left click in a window's middle, sent as the server would deliver a user's.
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <initializer_list>

namespace xcbwatch {

inline double nowMs()
{
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

inline void click(xcb_connection_t *c, xcb_window_t root, xcb_window_t w)
{
    auto *g = xcb_get_geometry_reply(c, xcb_get_geometry(c, w), nullptr);
    auto *t = xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, w, root, 0, 0), nullptr);
    if (g && t) {
        for (uint8_t type : {uint8_t(XCB_BUTTON_PRESS), uint8_t(XCB_BUTTON_RELEASE)}) {
            xcb_button_press_event_t ev = {};
            ev.response_type = type;
            ev.detail = 1;
            ev.time = XCB_CURRENT_TIME;
            ev.root = root;
            ev.event = w;
            ev.event_x = static_cast<int16_t>(g->width / 2);
            ev.event_y = static_cast<int16_t>(g->height / 2);
            ev.root_x = static_cast<int16_t>(t->dst_x + ev.event_x);
            ev.root_y = static_cast<int16_t>(t->dst_y + ev.event_y);
            ev.state = type == XCB_BUTTON_RELEASE ? XCB_BUTTON_MASK_1 : 0;
            ev.same_screen = 1;
            const uint32_t mask =
                type == XCB_BUTTON_PRESS ? XCB_EVENT_MASK_BUTTON_PRESS : XCB_EVENT_MASK_BUTTON_RELEASE;
            xcb_send_event(c, 0, w, mask, reinterpret_cast<const char *>(&ev));
        }
        xcb_flush(c);
    }
    free(g);
    free(t);
}

} // namespace xcbwatch
