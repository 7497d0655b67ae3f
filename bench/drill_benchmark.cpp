// SPDX-License-Identifier: GPL-3.0-or-later
// What the drill's operations cost, each on its own.
#include "practice_drill.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// Full ten-character checks typed right: the whole article lesson, line by
// line, reported per check.
void fullLineCheck(benchmark::State& state)
{
    PracticeDrill drill;
    std::int64_t checks = 0;
    for (auto _ : state) {
        drill.selectLesson(8);
        while (!drill.article().empty()) {
            benchmark::DoNotOptimize(drill.inputChanged(drill.shownLine()));
            ++checks;
        }
    }
    state.counters["per_check"] =
        benchmark::Counter(static_cast<double>(checks), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(fullLineCheck);

void fullLineCheckWithTenErrors(benchmark::State& state)
{
    PracticeDrill drill;
    drill.selectLesson(8);
    const std::u16string typed(10, u'×');
    for (auto _ : state)
        benchmark::DoNotOptimize(drill.inputChanged(typed)); // every miss comes back: the article never shrinks
}
BENCHMARK(fullLineCheckWithTenErrors);

void lessonChoice(benchmark::State& state)
{
    PracticeDrill drill;
    int index = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(drill.selectLesson(index));
        index = (index + 1) % 9;
    }
}
BENCHMARK(lessonChoice);

void tick(benchmark::State& state)
{
    PracticeDrill drill;
    drill.restart();
    for (auto _ : state)
        benchmark::DoNotOptimize(drill.tick());
}
BENCHMARK(tick);

void keystrokeBeforeTheChunkIsComplete(benchmark::State& state)
{
    PracticeDrill drill;
    drill.restart();
    const std::u16string typed = u"一丁万";
    for (auto _ : state)
        benchmark::DoNotOptimize(drill.inputChanged(typed));
}
BENCHMARK(keystrokeBeforeTheChunkIsComplete);

} // namespace

BENCHMARK_MAIN();
