// SPDX-License-Identifier: GPL-3.0-or-later
#include "round_half_even.h"

#include <gtest/gtest.h>

// Checks roundHalfEven against a table: ties go to the even integer and near misses to the
// nearest, for negative values too and at 1e15, where a double still holds a half.
TEST(RoundHalfEven, HalvesGoToTheEvenNeighbour)
{
    const struct {
        double value;
        double rounded;
    } cases[] = {
        {0.0, 0.0},    {0.5, 0.0},    {1.5, 2.0},  {2.5, 2.0},   {37.5, 38.0}, {0.49, 0.0},        {0.51, 1.0},
        {2.4999, 2.0}, {2.5001, 3.0}, {-0.5, 0.0}, {-1.5, -2.0}, {-2.5, -2.0}, {1e15 + 0.5, 1e15},
    };
    for (const auto& c : cases)
        EXPECT_EQ(roundHalfEven(c.value), c.rounded) << "value " << c.value;
}
