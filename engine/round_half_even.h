// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Rounds to the nearest integer; a value exactly halfway goes to the even
// neighbour (0.5 -> 0, 1.5 -> 2, 2.5 -> 2, 37.5 -> 38). Written out rather than
// left to std::nearbyint so that it never depends on the floating-point
// rounding mode of the process.
double roundHalfEven(double value);
