// SPDX-License-Identifier: GPL-3.0-or-later
// Sends the keys and pointer moves read from standard input, one per line, to
// the Wayland compositor as KWin's fake input device, and answers each line
// with "ok" once the compositor has taken it:
//   key CODE 1|0        a key (Linux input code) pressed or released
//   move X Y            the pointer to X, Y on the screen
//   button CODE 1|0     a pointer button (Linux input code) pressed or released
// One connection serves the whole session: KWin adds a device for each client.

#include <cstdio>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>

#include <wayland-client.h>

#include "fake-input-client-protocol.h"

namespace {

struct Globals {
    org_kde_kwin_fake_input* fakeInput = nullptr;
};

void announceGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t version)
{
    if (std::strcmp(interface, org_kde_kwin_fake_input_interface.name) == 0 && version >= 4) {
        static_cast<Globals*>(data)->fakeInput = static_cast<org_kde_kwin_fake_input*>(
            wl_registry_bind(registry, name, &org_kde_kwin_fake_input_interface, 4));
    }
}

void removeGlobal(void*, wl_registry*, uint32_t)
{
}

const wl_registry_listener registryListener = {announceGlobal, removeGlobal};

bool send(org_kde_kwin_fake_input* fakeInput, const std::string& line)
{
    std::istringstream words(line);
    std::string verb;
    words >> verb;
    if (verb == "key" || verb == "button") {
        uint32_t code = 0;
        uint32_t pressed = 0;
        if (!(words >> code >> pressed))
            return false;
        if (verb == "key")
            org_kde_kwin_fake_input_keyboard_key(fakeInput, code, pressed);
        else
            org_kde_kwin_fake_input_button(fakeInput, code, pressed);
        return true;
    }
    if (verb == "move") {
        double x = 0;
        double y = 0;
        if (!(words >> x >> y))
            return false;
        org_kde_kwin_fake_input_pointer_motion_absolute(fakeInput, wl_fixed_from_double(x), wl_fixed_from_double(y));
        return true;
    }
    return false;
}

} // namespace

int main()
{
    wl_display* display = wl_display_connect(nullptr);
    if (!display) {
        std::fprintf(stderr, "kwin_fake_input: no Wayland display\n");
        return 1;
    }
    Globals globals;
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registryListener, &globals);
    wl_display_roundtrip(display);
    if (!globals.fakeInput) {
        std::fprintf(stderr, "kwin_fake_input: the compositor offers no fake input device (version 4)\n");
        return 1;
    }
    org_kde_kwin_fake_input_authenticate(globals.fakeInput, "Kestrova's tests", "typing as a learner does");

    std::string line;
    while (std::getline(std::cin, line)) {
        if (!send(globals.fakeInput, line)) {
            std::fprintf(stderr, "kwin_fake_input: cannot read \"%s\"\n", line.c_str());
            return 2;
        }
        if (wl_display_roundtrip(display) < 0) {
            std::fprintf(stderr, "kwin_fake_input: the compositor closed the connection\n");
            return 1;
        }
        std::cout << "ok" << std::endl;
    }
    wl_display_disconnect(display);
    return 0;
}
