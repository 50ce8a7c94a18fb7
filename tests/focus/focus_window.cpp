// SPDX-License-Identifier: GPL-3.0-or-later
// A small X11 program for the focus tests: one window per argument (its title), each with the
// class this executable was built with, its process id and an icon of two sizes. Prints each
// window's id once the server has them all, then stays until it is ended. A first argument
// "--claimed-pid=N" puts N in _NET_WM_PID instead, as a program in a sandbox does.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include <vector>
#include <xcb/xcb.h>

namespace {

xcb_atom_t atom(xcb_connection_t *connection, const char *name)
{
    const auto cookie = xcb_intern_atom(connection, 0, std::uint16_t(std::strlen(name)), name);
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t out = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return out;
}

// A square of one colour per side, 16 and 48 pixels, as _NET_WM_ICON lays sizes out.
std::vector<std::uint32_t> icon()
{
    std::vector<std::uint32_t> out;
    for (std::uint32_t side : {16u, 48u}) {
        out.push_back(side);
        out.push_back(side);
        out.insert(out.end(), side * side, ZT_ICON_COLOUR);
    }
    return out;
}

} // namespace

int main(int argc, char **argv)
{
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection))
        return 1;
    xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const xcb_atom_t pidAtom = atom(connection, "_NET_WM_PID");
    const xcb_atom_t nameAtom = atom(connection, "_NET_WM_NAME");
    const xcb_atom_t iconAtom = atom(connection, "_NET_WM_ICON");
    const xcb_atom_t utf8 = atom(connection, "UTF8_STRING");
    const char windowClass[] = ZT_WINDOW_INSTANCE "\0" ZT_WINDOW_CLASS;
    std::uint32_t pid = std::uint32_t(getpid());
    int first = 1;
    const char claimed[] = "--claimed-pid=";
    if (argc > 1 && std::strncmp(argv[1], claimed, sizeof claimed - 1) == 0) {
        pid = std::uint32_t(std::strtoul(argv[1] + sizeof claimed - 1, nullptr, 10));
        first = 2;
    }
    const std::vector<std::uint32_t> pixels = icon();

    std::vector<xcb_window_t> windows;
    for (int i = first; i < argc; ++i) {
        const xcb_window_t window = xcb_generate_id(connection);
        xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root,
                          std::int16_t(40 * i), 40, 200, 100, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                          screen->root_visual, 0, nullptr);
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_CLASS,
                            XCB_ATOM_STRING, 8, sizeof windowClass, windowClass);
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, pidAtom, XCB_ATOM_CARDINAL,
                            32, 1, &pid);
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, nameAtom, utf8, 8,
                            std::uint32_t(std::strlen(argv[i])), argv[i]);
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, iconAtom, XCB_ATOM_CARDINAL,
                            32, std::uint32_t(pixels.size()), pixels.data());
        xcb_map_window(connection, window);
        windows.push_back(window);
    }
    // A round trip: the server has handled every request above.
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    for (const xcb_window_t window : windows)
        std::printf("%u\n", window);
    std::fflush(stdout);
    while (xcb_generic_event_t *event = xcb_wait_for_event(connection))
        std::free(event);
    xcb_disconnect(connection);
    return 0;
}
