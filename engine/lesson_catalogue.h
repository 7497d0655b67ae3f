// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <span>
#include <string_view>

struct Lesson {
    std::u16string_view caption;
    std::u16string_view text;
};

// The built-in practice texts: nine lessons for the lesson list and the
// default drill practised at start-up and after every finished drill. All of
// it is constant data; callers copy the text a drill works on.
class LessonCatalogue {
public:
    static int count();
    static std::span<const Lesson> lessons();
    // Empty for an index outside the lessons.
    static std::u16string_view caption(int index);
    // The default drill for every index outside the lessons, -1 (no selection) included.
    static std::u16string_view text(int index);
    static std::u16string_view defaultDrill();
};
