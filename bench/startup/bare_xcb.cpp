// The window manager's own share: 20 plain X windows of a note's size, asked for all at once.
#include <xcb/xcb.h>

#include <unistd.h>

int main()
{
    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c))
        return 1;
    const xcb_screen_t *s = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    for (int i = 0; i < 20; ++i) {
        const xcb_window_t w = xcb_generate_id(c);
        const uint32_t values[] = {s->white_pixel, XCB_EVENT_MASK_EXPOSURE};
        // Five columns by four rows: i = 7 gives x = 10 + 2 * 220 = 450 and y = 10 + 1 * 167 =
        // 177.
        xcb_create_window(c, XCB_COPY_FROM_PARENT, w, s->root, static_cast<int16_t>(10 + i % 5 * 220),
                          static_cast<int16_t>(10 + i / 5 * 167), 209, 156, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                          s->root_visual, XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values);
        // The 30 bytes are instance and class of 14 letters, each with its NUL; the last NUL is
        // the literal's own.
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8, 30,
                            "bench_bare_xcb\0Bench_bare_xcb");
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, 8, "bare xcb");
        xcb_map_window(c, w);
    }
    // xcb buffers requests, so without the flush they could stay unsent while pause() blocks.
    xcb_flush(c);
    pause();
    return 0;
}
