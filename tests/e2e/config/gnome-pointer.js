// SPDX-License-Identifier: GPL-3.0-or-later
// A GNOME Shell extension of the tests' own, placed in the session's home and
// enabled by its settings: it tells where the shell put a window and clicks
// there through a virtual pointer of the shell's own, over D-Bus, as
// org.kestrova.Tests on the session bus. The session writes it out with the
// imports and the class wrapping of the shell's release.
IMPORTS

const INTERFACE = `<node>
  <interface name="org.kestrova.Tests">
    <method name="WindowOrigin">
      <arg type="s" direction="in" name="title"/>
      <arg type="i" direction="out" name="x"/>
      <arg type="i" direction="out" name="y"/>
    </method>
    <method name="Click">
      <arg type="d" direction="in" name="x"/>
      <arg type="d" direction="in" name="y"/>
    </method>
  </interface>
</node>`;

class Tests {
    // The pointer exists from the shell's start. A headless seat has none
    // until it is made, and a window that takes up the pointer only after it
    // moved in is told of no enter, and so of no click.
    constructor() {
        const seat = Clutter.get_default_backend().get_default_seat();
        this._pointer = seat.create_virtual_device(Clutter.InputDeviceType.POINTER_DEVICE);
    }

    // The top left of the window's surface on the screen.
    WindowOrigin(title) {
        const actor = global.get_window_actors().find(each => each.meta_window.get_title() === title);
        if (!actor)
            throw new Error(`no window titled ${title}`);
        const rect = actor.meta_window.get_buffer_rect();
        return [rect.x, rect.y];
    }

    Click(x, y) {
        this._pointer.notify_absolute_motion(GLib.get_monotonic_time(), x, y);
        // The window hears of the pointer coming in before the button, as
        // with a real mouse, which moves a while before it clicks.
        GLib.timeout_add(GLib.PRIORITY_DEFAULT, 100, () => {
            const now = GLib.get_monotonic_time();
            this._pointer.notify_button(now, Clutter.BUTTON_PRIMARY, Clutter.ButtonState.PRESSED);
            this._pointer.notify_button(now, Clutter.BUTTON_PRIMARY, Clutter.ButtonState.RELEASED);
            return GLib.SOURCE_REMOVE;
        });
    }
}

CLASS {
    enable() {
        this._object = Gio.DBusExportedObject.wrapJSObject(INTERFACE, new Tests());
        this._object.export(Gio.DBus.session, '/org/kestrova/Tests');
        this._name = Gio.bus_own_name(Gio.BusType.SESSION, 'org.kestrova.Tests', Gio.BusNameOwnerFlags.NONE,
            null, null, null);
    }

    disable() {
        Gio.bus_unown_name(this._name);
        this._object.unexport();
    }
}
FUNCTION
