// SPDX-License-Identifier: GPL-3.0-or-later
// A long seeded random sequence of everything that can happen to a drill,
// with the drill's invariants checked after every step.
#include "drill_typing.h"
#include "lesson_catalogue.h"
#include "practice_drill.h"
#include "round_half_even.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <map>
#include <random>
#include <string>

namespace {

using Tally = std::map<char16_t, long long>;

// Counts code units. An entry exists only for a unit that occurs, which lets two tallies be
// compared as whole maps.
Tally tallyOf(std::u16string_view text)
{
    Tally tally;
    for (const char16_t c : text)
        ++tally[c];
    return tally;
}

// Widening char by char is exact here, as std::to_string gives ASCII only.
std::u16string decimal(long long number)
{
    const std::string digits = std::to_string(number);
    return {digits.begin(), digits.end()};
}

// The form the display may show: "0" and "32767" pass; "", "07", "-1" and "32768" do not. The
// length is tested first, so std::stoi gets at most 99999 and cannot overflow.
bool isPlainDecimal(const std::u16string& text)
{
    if (text.empty() || text.size() > 5 || (text.size() > 1 && text[0] == u'0'))
        return false;
    for (const char16_t c : text)
        if (c < u'0' || c > u'9')
            return false;
    return std::stoi(std::string(text.begin(), text.end())) <= 32767;
}

// Tracks what the drill must conserve: every character of the starting text
// is either still waiting in the article or has been typed right once.
class DrillModel {
public:
    // Must be called whenever the drill takes a new text, or conserved() would weigh the new
    // article against the old one.
    void start(std::u16string_view text)
    {
        owed_ = tallyOf(text);
        typedRight_.clear();
    }
    // Both texts must hold at least `chunk` units, which the caller checks beforehand. A wrong
    // character is not counted, because it is still owed: the drill puts it back into the article.
    void judged(std::u16string_view line, std::u16string_view content, std::size_t chunk)
    {
        for (std::size_t i = 0; i < chunk; ++i)
            if (line[i] == content[i])
                ++typedRight_[line[i]];
    }
    // Two slips in the first line of the 63-character drill leave 55 in the article and 8 typed
    // right, again 63. The comparison is by character, so one lost and another doubled fails
    // although the total agrees, and so does a character the text never had.
    bool conserved(const std::u16string& article) const
    {
        Tally accounted = tallyOf(article);
        for (const auto& [c, n] : typedRight_)
            accounted[c] += n;
        return accounted == owed_;
    }

private:
    // Fixed from one start() to the next; only typedRight_ grows in between.
    Tally owed_;
    Tally typedRight_;
};

// Control characters, lone surrogates, noncharacters and look-alikes such as the two commas. 一 and
// 丁 occur in the drill itself, so a replacement can happen to be right; slips are therefore
// counted by comparison, not by replacements made.
constexpr char16_t oddCharacters[] = {
    0x0000, 0x0009, 0x001B, 0x007F, 0x00A0, 0xD800, 0xDBFF, 0xDC00, 0xDFFF, 0xFEFF,
    0xFFFD, 0xFFFF, u'Ａ',  u'，',  u'。',  u',',   u'a',   u'一',  u'丁',  u'×',
};

} // namespace

TEST(PracticeDrillRandomSequence, InvariantsHoldAfterEveryOperation)
{
    constexpr long long operations = 300000;
    // The fixed seed makes a failure repeatable with the same standard library. The distributions
    // are not specified to give the same numbers across libraries.
    std::mt19937 random(20261213);
    auto chance = [&](int percent) { return std::uniform_int_distribution<int>(0, 99)(random) < percent; };
    auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };

    PracticeDrill drill;
    DrillModel model;
    drill.restart();
    model.start(LessonCatalogue::defaultDrill());
    long long restarts = 0, lessonChoices = 0, ticks = 0, inputs = 0, checks = 0, finishes = 0;

    for (long long step = 0; step < operations; ++step) {
        // Copied before the operation: once a chunk is judged, the drill already shows the next
        // line.
        const std::u16string lineBefore = drill.shownLine();
        const auto chunkBefore = static_cast<std::size_t>(drill.inputnum());
        // What the counters must come to, worked out from the step alone.
        std::int64_t errors = drill.inputerror(), judgedCharacters = drill.allinputnum();
        std::int64_t drillSeconds = drill.inputtime(), seconds = drill.ttime();
        // Of 1000 draws, 3 restart, 7 choose a lesson, 290 tick and 700 type. Resets are kept
        // rare, about one step in a hundred, so that drills can reach their end between them.
        const int kind = pick(0, 999);
        DisplayState state;
        std::u16string content;

        if (kind < 3) {
            ++restarts;
            state = drill.restart();
            model.start(LessonCatalogue::defaultDrill());
            // A restart clears the total seconds too; a lesson choice, below, leaves them running.
            errors = judgedCharacters = drillSeconds = seconds = 0;
        } else if (kind < 10) {
            ++lessonChoices;
            // The narrow range covers each lesson and a few indexes on both sides; the wide one
            // reaches far outside, where text() gives the default drill, as the model expects.
            const int index = chance(70) ? pick(-3, 12) : std::uniform_int_distribution<int>(INT_MIN, INT_MAX)(random);
            state = drill.selectLesson(index);
            model.start(LessonCatalogue::text(index));
            errors = judgedCharacters = drillSeconds = 0;
        } else if (kind < 300) {
            ++ticks;
            state = drill.tick();
            ++drillSeconds;
            ++seconds;
            ASSERT_TRUE(state.minutes && isPlainDecimal(*state.minutes));
            // 90 seconds are 1.5 minutes and show as 2, while 150 are 2.5 and also show as 2.
            ASSERT_EQ(*state.minutes,
                      decimal(static_cast<long long>(roundHalfEven(static_cast<double>(seconds) / 60))));
        } else {
            ++inputs;
            if (chance(60)) {
                // Mostly what a learner types: the line, now and then with slips, sometimes too much.
                content = lineBefore.substr(0, chance(80) ? chunkBefore : static_cast<std::size_t>(pick(0, 10)));
                // At four percent a character, a chunk of ten stays untouched about two times in
                // three (0.96^10 is 0.66), so drills shrink and yet slips are common.
                for (auto& c : content)
                    if (chance(4))
                        c = oddCharacters[pick(0, std::size(oddCharacters) - 1)];
                // The surplus can also complete a short text: 7 of 10 characters and five × make a
                // judged chunk with three slips and two units dropped.
                if (chance(10))
                    content.append(static_cast<std::size_t>(pick(1, 30)), u'×');
            } else {
                content.resize(static_cast<std::size_t>(pick(0, 40)));
                for (auto& c : content)
                    c = chance(50) ? oddCharacters[pick(0, std::size(oddCharacters) - 1)]
                                   : static_cast<char16_t>(pick(0, 0xFFFF));
            }
            // The empty line needs its own test: with a chunk of 0, content of any length would
            // pass the comparison of sizes.
            const bool judged = !lineBefore.empty() && content.size() >= chunkBefore;
            std::int64_t slips = 0;
            if (judged) {
                model.judged(lineBefore, content, chunkBefore);
                for (std::size_t i = 0; i < chunkBefore; ++i)
                    slips += lineBefore[i] != content[i];
                errors += slips;
                judgedCharacters += static_cast<std::int64_t>(chunkBefore);
                ++checks;
            }
            state = drill.inputChanged(content);
            ASSERT_EQ(state.clearInput, judged);
            if (judged) {
                // The errors shown only when this chunk had some; the speed always.
                ASSERT_EQ(state.errors.has_value(), slips > 0);
                if (state.errors) {
                    ASSERT_EQ(*state.errors, decimal(errors));
                }
                ASSERT_TRUE(state.speed && isPlainDecimal(*state.speed));
                // With no second gone by, the speed is one of the edges left undefined.
                if (drillSeconds > 0) {
                    // Worked in double, since integer division would lose the half that the
                    // rounding turns on: 30 characters in 48 seconds are 37.5, shown as 38.
                    const double perMinute = static_cast<double>(judgedCharacters) * 60 / drillSeconds;
                    ASSERT_EQ(*state.speed, decimal(static_cast<long long>(roundHalfEven(perMinute))));
                }
                ASSERT_EQ(state.line, drill.shownLine());
            }
            // A missed character goes back into the article, so only a chunk without slips can
            // empty it. With nothing waiting, conserved(u"") says that each owed character was
            // typed right as often as the text has it.
            if (state.finished) {
                ++finishes;
                ASSERT_FALSE(state.errors) << "a drill finished on a check with errors";
                ASSERT_TRUE(drill.article().empty());
                ASSERT_TRUE(model.conserved(u"")) << "a character of the drill was never typed right";
                // Restarted within the same step, model and counters with it, so the checks below
                // meet a fresh drill.
                state = drill.restart();
                model.start(LessonCatalogue::defaultDrill());
                errors = judgedCharacters = drillSeconds = seconds = 0;
            }
        }

        // Reached by each kind of step, so an operation that should leave a counter alone is
        // checked for that as well.
        ASSERT_TRUE(model.conserved(drill.article())) << "step " << step;
        ASSERT_EQ(drill.inputerror(), errors) << "step " << step;
        ASSERT_EQ(drill.allinputnum(), judgedCharacters) << "step " << step;
        ASSERT_EQ(drill.inputtime(), drillSeconds) << "step " << step;
        ASSERT_EQ(drill.ttime(), seconds) << "step " << step;
        // With text waiting, the chunk is at least one character and no longer than the line, and
        // the line is the head of the article. An empty article has no line to hold to this.
        if (!drill.article().empty()) {
            ASSERT_GE(drill.inputnum(), 1) << "step " << step;
            ASSERT_LE(drill.inputnum(), static_cast<long long>(drill.shownLine().size())) << "step " << step;
            ASSERT_LE(drill.shownLine().size(), static_cast<std::size_t>(CHUNK_LENGTH));
            ASSERT_TRUE(drill.article().starts_with(drill.shownLine())) << "step " << step;
        }
    }

    // Guards against a sequence that passes without having reached the completion checks often
    // enough.
    EXPECT_GT(finishes, 10);
    std::printf("random sequence: %lld operations (%lld restarts, %lld lesson choices, %lld ticks, %lld inputs "
                "of which %lld checks), %lld drills finished\n",
                operations, restarts, lessonChoices, ticks, inputs, checks, finishes);
}
