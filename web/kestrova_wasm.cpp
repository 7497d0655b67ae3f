// SPDX-License-Identifier: GPL-3.0-or-later
// The drill as the page's WebAssembly module sees it: plain C functions over a
// drill the page creates, with text as UTF-16 in the module's memory. The page
// writes the box's content where kestrova_input_buffer says, and reads the
// displays an operation changes from the state it returns.
#include "lesson_catalogue.h"
#include "practice_drill.h"

#include <cstdint>
#include <string>

#define KESTROVA_EXPORT(name) extern "C" __attribute__((export_name(#name)))

namespace {

// What the page reads back, at fixed offsets: for each of the four displays
// (line, errors, speed, minutes) its text and length, a length of -1 meaning
// that the display keeps what it shows; then the two flags.
struct ShownState {
    const char16_t* text[4];
    std::int32_t length[4];
    std::int32_t clearInput;
    std::int32_t finished;
};

struct Session {
    PracticeDrill drill;
    DisplayState state;
    ShownState shown;
    std::u16string input;
};

const ShownState* show(Session* session, DisplayState state)
{
    session->state = std::move(state);
    const std::optional<std::u16string>* texts[4] = {&session->state.line, &session->state.errors,
                                                     &session->state.speed, &session->state.minutes};
    for (int i = 0; i < 4; ++i) {
        session->shown.text[i] = *texts[i] ? (*texts[i])->data() : nullptr;
        session->shown.length[i] = *texts[i] ? static_cast<std::int32_t>((*texts[i])->size()) : -1;
    }
    session->shown.clearInput = session->state.clearInput;
    session->shown.finished = session->state.finished;
    return &session->shown;
}

} // namespace

KESTROVA_EXPORT(kestrova_create) Session* kestrova_create()
{
    return new Session;
}

KESTROVA_EXPORT(kestrova_restart) const ShownState* kestrova_restart(Session* session)
{
    return show(session, session->drill.restart());
}

KESTROVA_EXPORT(kestrova_select_lesson) const ShownState* kestrova_select_lesson(Session* session, int index)
{
    return show(session, session->drill.selectLesson(index));
}

KESTROVA_EXPORT(kestrova_tick) const ShownState* kestrova_tick(Session* session)
{
    return show(session, session->drill.tick());
}

// Room for `length` code units of the box's content, filled by the page
// before it calls kestrova_input_changed.
KESTROVA_EXPORT(kestrova_input_buffer) char16_t* kestrova_input_buffer(Session* session, std::int32_t length)
{
    session->input.resize(static_cast<std::size_t>(length));
    return session->input.data();
}

KESTROVA_EXPORT(kestrova_input_changed) const ShownState* kestrova_input_changed(Session* session)
{
    return show(session, session->drill.inputChanged(session->input));
}

KESTROVA_EXPORT(kestrova_lesson_count) std::int32_t kestrova_lesson_count()
{
    return LessonCatalogue::count();
}

KESTROVA_EXPORT(kestrova_lesson_caption) const char16_t* kestrova_lesson_caption(std::int32_t index)
{
    return LessonCatalogue::caption(index).data();
}

KESTROVA_EXPORT(kestrova_lesson_caption_length) std::int32_t kestrova_lesson_caption_length(std::int32_t index)
{
    return static_cast<std::int32_t>(LessonCatalogue::caption(index).size());
}
