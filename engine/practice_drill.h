// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "display_state.h"

#include <cstdint>
#include <string>
#include <string_view>

// Length of a full line and the starting chunk length.
inline constexpr int CHUNK_LENGTH = 10;

// The drill in progress: what line the learner sees, when typed input is
// judged, how missed characters come back, when the drill is over, and the
// three statistics. Text is UTF-16 code units; every operation returns the
// displays it changes.
class PracticeDrill {
public:
    // The default drill with every counter at zero, the running minutes included.
    DisplayState restart();
    // Starts the lesson at list index `index` (-1: nothing selected). The
    // minutes keep running.
    DisplayState selectLesson(int index);
    // One second has passed.
    DisplayState tick();
    // The input box now holds `content`, its whole text.
    DisplayState inputChanged(std::u16string_view content);

    // The last check cleared the text: nothing is left to drill until a restart.
    bool finished() const { return article_.empty(); }

    const std::u16string& article() const { return article_; }
    const std::u16string& shownLine() const { return shownLine_; }
    std::int64_t inputerror() const { return inputerror_; }
    std::int64_t inputnum() const { return inputnum_; }
    std::int64_t inputtime() const { return inputtime_; }
    std::int64_t allinputnum() const { return allinputnum_; }
    std::int64_t ttime() const { return ttime_; }

private:
    DisplayState startDrill(std::u16string_view text);
    void updateShownLine();

    std::u16string article_;               // the text not yet cleared; missed characters go on its end
    std::u16string shownLine_;             // the first ten characters of article_, as on show
    std::int64_t inputerror_ = 0;          // errors in this drill
    std::int64_t inputnum_ = CHUNK_LENGTH; // characters to type before the box is judged
    std::int64_t inputtime_ = 0;           // seconds since this drill began
    std::int64_t allinputnum_ = 0;         // characters judged in this drill
    std::int64_t ttime_ = 0;               // seconds since start-up or the last restart
};
