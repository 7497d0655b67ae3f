// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "practice_drill.h"

#include <string>
#include <vector>

// What a learner types for the current chunk, with the characters at the given
// positions (counted from 1) replaced by one that is never in a lesson.
inline std::u16string typedChunk(const PracticeDrill& drill, const std::vector<int>& wrongPositions = {})
{
    std::u16string typed = drill.shownLine().substr(0, static_cast<std::size_t>(drill.inputnum()));
    for (const int position : wrongPositions)
        typed[static_cast<std::size_t>(position - 1)] = u'×';
    return typed;
}

inline void tickTimes(PracticeDrill& drill, long long seconds)
{
    for (long long i = 0; i < seconds; ++i)
        drill.tick();
}
