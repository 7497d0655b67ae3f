// SPDX-License-Identifier: GPL-3.0-or-later
#include "practice_drill.h"

#include "lesson_catalogue.h"
#include "round_half_even.h"

#include <algorithm>

namespace {

// The speed and minutes displays hold numbers of the signed 16-bit range.
constexpr double largestShownNumber = 32767.0;

std::u16string decimalText(std::int64_t value)
{
    std::u16string digits;
    do {
        digits.insert(digits.begin(), static_cast<char16_t>(u'0' + value % 10));
        value /= 10;
    } while (value > 0);
    return digits;
}

// Rounds half to even and saturates: the statistics never show a number past
// what the display holds, nor a negative one.
std::u16string shownNumber(double value)
{
    return decimalText(static_cast<std::int64_t>(std::clamp(roundHalfEven(value), 0.0, largestShownNumber)));
}

} // namespace

DisplayState PracticeDrill::restart()
{
    ttime_ = 0;
    return startDrill(LessonCatalogue::defaultDrill());
}

DisplayState PracticeDrill::selectLesson(int index)
{
    DisplayState state = startDrill(LessonCatalogue::text(index));
    state.clearInput = true;
    return state;
}

DisplayState PracticeDrill::startDrill(std::u16string_view text)
{
    article_.assign(text);
    inputerror_ = 0;
    inputnum_ = CHUNK_LENGTH;
    inputtime_ = 0;
    allinputnum_ = 0;
    updateShownLine();
    DisplayState state;
    state.line = shownLine_;
    return state;
}

DisplayState PracticeDrill::tick()
{
    ++inputtime_;
    ++ttime_;
    DisplayState state;
    state.minutes = shownNumber(static_cast<double>(ttime_) / 60.0);
    return state;
}

DisplayState PracticeDrill::inputChanged(std::u16string_view content)
{
    DisplayState state;
    // Between a finished drill and its restart there is no line to judge against.
    if (shownLine_.empty() || static_cast<std::int64_t>(content.size()) < inputnum_)
        return state;

    const auto chunk = static_cast<std::size_t>(inputnum_);
    bool missed = false;
    for (std::size_t i = 0; i < chunk; ++i) {
        if (content[i] != shownLine_[i]) {
            ++inputerror_;
            article_.push_back(shownLine_[i]);
            missed = true;
        }
    }
    if (missed)
        state.errors = decimalText(inputerror_);
    allinputnum_ += inputnum_;
    // A chunk finished within the drill's first second is timed as one second
    // rather than dividing by zero.
    const auto seconds = std::max<std::int64_t>(inputtime_, 1);
    state.speed = shownNumber(static_cast<double>(allinputnum_) * 60.0 / static_cast<double>(seconds));
    state.clearInput = true;

    article_.erase(0, chunk);
    updateShownLine();
    state.line = shownLine_;
    if (!shownLine_.empty() && static_cast<std::int64_t>(shownLine_.size()) < CHUNK_LENGTH)
        inputnum_ = static_cast<std::int64_t>(shownLine_.size());
    state.finished = article_.empty();
    return state;
}

void PracticeDrill::updateShownLine()
{
    shownLine_ = article_.substr(0, CHUNK_LENGTH);
}
