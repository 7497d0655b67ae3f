// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>

// What one drill operation asks the window to change. An absent text means the
// display keeps what it shows. The window applies the fields in the order
// errors, speed, minutes, clearInput, line, then finished.
struct DisplayState {
    std::optional<std::u16string> line;
    std::optional<std::u16string> errors;
    std::optional<std::u16string> speed;
    std::optional<std::u16string> minutes;
    bool clearInput = false;
    bool finished = false;

    bool operator==(const DisplayState&) const = default;
};
