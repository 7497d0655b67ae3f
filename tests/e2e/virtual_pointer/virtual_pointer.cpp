// SPDX-License-Identifier: GPL-3.0-or-later
// Moves and clicks a pointer of its own in a wlroots compositor, as read from
// standard input one line at a time, and answers each line with "ok" once the
// compositor has taken it:
//   move X Y            the pointer to X, Y on the screen
//   button CODE 1|0     a pointer button (Linux input code) pressed or released
// Usage: wlr_virtual_pointer WIDTH HEIGHT (the screen's size, in pixels).
// One device serves the whole session: the compositor offers a pointer to its
// windows only while one exists.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>

#include <wayland-client.h>

#include "virtual-pointer-client-protocol.h"

namespace {

struct Globals {
    wl_seat* seat = nullptr;
    zwlr_virtual_pointer_manager_v1* manager = nullptr;
};

void announceGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t)
{
    auto* globals = static_cast<Globals*>(data);
    if (std::strcmp(interface, wl_seat_interface.name) == 0 && !globals->seat)
        globals->seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    else if (std::strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0)
        globals->manager = static_cast<zwlr_virtual_pointer_manager_v1*>(
            wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1));
}

void removeGlobal(void*, wl_registry*, uint32_t)
{
}

const wl_registry_listener registryListener = {announceGlobal, removeGlobal};

bool send(zwlr_virtual_pointer_v1* pointer, const std::string& line, uint32_t width, uint32_t height)
{
    std::istringstream words(line);
    std::string verb;
    words >> verb;
    if (verb == "move") {
        uint32_t x = 0;
        uint32_t y = 0;
        if (!(words >> x >> y))
            return false;
        zwlr_virtual_pointer_v1_motion_absolute(pointer, 0, x, y, width, height);
    } else if (verb == "button") {
        uint32_t code = 0;
        uint32_t pressed = 0;
        if (!(words >> code >> pressed))
            return false;
        zwlr_virtual_pointer_v1_button(pointer, 0, code, pressed);
    } else {
        return false;
    }
    zwlr_virtual_pointer_v1_frame(pointer);
    return true;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: wlr_virtual_pointer WIDTH HEIGHT\n");
        return 2;
    }
    const auto width = static_cast<uint32_t>(std::strtoul(argv[1], nullptr, 10));
    const auto height = static_cast<uint32_t>(std::strtoul(argv[2], nullptr, 10));
    wl_display* display = wl_display_connect(nullptr);
    if (!display) {
        std::fprintf(stderr, "wlr_virtual_pointer: no Wayland display\n");
        return 1;
    }
    Globals globals;
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registryListener, &globals);
    wl_display_roundtrip(display);
    if (!globals.manager) {
        std::fprintf(stderr, "wlr_virtual_pointer: the compositor offers no virtual pointer\n");
        return 1;
    }
    zwlr_virtual_pointer_v1* pointer =
        zwlr_virtual_pointer_manager_v1_create_virtual_pointer(globals.manager, globals.seat);
    wl_display_roundtrip(display);

    std::string line;
    while (std::getline(std::cin, line)) {
        if (!send(pointer, line, width, height)) {
            std::fprintf(stderr, "wlr_virtual_pointer: cannot read \"%s\"\n", line.c_str());
            return 2;
        }
        if (wl_display_roundtrip(display) < 0) {
            std::fprintf(stderr, "wlr_virtual_pointer: the compositor closed the connection\n");
            return 1;
        }
        std::cout << "ok" << std::endl;
    }
    zwlr_virtual_pointer_v1_destroy(pointer);
    wl_display_disconnect(display);
    return 0;
}
