// SPDX-License-Identifier: GPL-3.0-or-later
// Prints where Kestrova's window is on the screen. KWin 5 lists clients,
// KWin 6 windows.
const windows = workspace.windowList ? workspace.windowList() : workspace.clientList();
for (const window of windows) {{
    if (window.caption === "Kestrova")
        print("{script} " + window.bufferGeometry.x + " " + window.bufferGeometry.y);
}}
