// SPDX-License-Identifier: GPL-3.0-or-later
#include "drill_typing.h"
#include "lesson_catalogue.h"
#include "practice_drill.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace std::string_literals;

namespace {

// Restarting loads the default drill of 63 characters, with ten on the line and the counters at
// zero.
PracticeDrill freshDrill()
{
    PracticeDrill drill;
    drill.restart();
    return drill;
}

} // namespace

// The 63 characters give six lines of ten and three left over. Two missed in the first line join
// those three, so the seventh line has five.
TEST(PracticeDrill, WorkedExampleFromFirstLineToCompletion)
{
    PracticeDrill drill;
    DisplayState state = drill.restart();
    EXPECT_EQ(state.line, u"一丁万工丐功鄢正焉下");
    EXPECT_FALSE(state.errors || state.speed || state.minutes || state.clearInput || state.finished);

    tickTimes(drill, 20);
    // The positions given to typedChunk count from 1: 3 and 7 are 万 and 鄢. Ten characters in 20
    // seconds make 30 a minute, and the article goes from 63 to 63 - 10 + 2 = 55.
    state = drill.inputChanged(typedChunk(drill, {3, 7}));
    EXPECT_EQ(state.errors, u"2");
    EXPECT_EQ(state.speed, u"30");
    EXPECT_TRUE(state.clearInput);
    EXPECT_EQ(state.line, u"邪互巧上忐卡叔督止些");
    EXPECT_FALSE(state.finished);
    EXPECT_FALSE(drill.finished());
    EXPECT_EQ(drill.article().size(), 55u);
    EXPECT_TRUE(drill.article().ends_with(u"万鄢"));
    EXPECT_EQ(drill.allinputnum(), 10);

    // Five full lines typed right take the article from 55 to 5.
    for (int chunk = 0; chunk < 5; ++chunk) {
        state = drill.inputChanged(typedChunk(drill));
        EXPECT_FALSE(state.errors) << "chunk " << chunk;
        EXPECT_FALSE(state.finished) << "chunk " << chunk;
    }
    EXPECT_EQ(state.line, u"亡疗礼万鄢");
    EXPECT_EQ(drill.inputnum(), 5);

    // Four of five characters: the chunk is incomplete, so the state tells the display to change
    // nothing.
    EXPECT_EQ(drill.inputChanged(u"亡疗礼万"), DisplayState{});
    state = drill.inputChanged(u"亡疗礼万鄢");
    EXPECT_TRUE(state.finished);
    EXPECT_TRUE(state.clearInput);
    EXPECT_EQ(state.line, u"");
    EXPECT_TRUE(drill.article().empty());
    EXPECT_TRUE(drill.finished());
    // Typing the missed characters right later does not take the two errors back.
    EXPECT_EQ(drill.inputerror(), 2);
}

TEST(PracticeDrill, NothingIsJudgedBeforeTheChunkIsComplete)
{
    PracticeDrill drill = freshDrill();
    const std::u16string line = drill.shownLine();
    // The third content has a wrong ninth character and the fourth has it deleted again: at 9 of
    // 10 the slip is not yet judged, so a learner can still correct it.
    for (const std::u16string& content : {u""s, line.substr(0, 8), line.substr(0, 8) + u'×', line.substr(0, 8)})
        EXPECT_EQ(drill.inputChanged(content), DisplayState{}) << content.size() << " characters";

    const DisplayState state = drill.inputChanged(line);
    EXPECT_FALSE(state.errors);
    EXPECT_EQ(drill.inputerror(), 0);
    EXPECT_EQ(drill.allinputnum(), 10);
}

TEST(PracticeDrill, CharactersBeyondTheChunkAreDroppedUnjudged)
{
    PracticeDrill drill = freshDrill();
    // 22 characters for a chunk of 10: the twelve × count neither as errors nor as typed, and the
    // article loses just ten, 63 to 53.
    const DisplayState state = drill.inputChanged(drill.shownLine() + u"××××××××××××");
    EXPECT_FALSE(state.errors);
    EXPECT_TRUE(state.clearInput);
    EXPECT_EQ(drill.allinputnum(), 10);
    EXPECT_EQ(drill.article().size(), 53u);
}

TEST(PracticeDrill, ComparisonIsExactCodeUnits)
{
    PracticeDrill drill;
    drill.selectLesson(8);
    // Half-width comma for the full-width one, and a lone surrogate: both wrong.
    std::u16string typed = typedChunk(drill);
    // Holds the premise of the test: if the article's first line changed, the half-width comma
    // would replace something else. The indexes here count from 0, unlike typedChunk's.
    ASSERT_EQ(typed[8], u'，');
    typed[8] = u',';
    typed[0] = char16_t{0xD800};
    EXPECT_EQ(drill.inputChanged(typed).errors, u"2");
    // 清 stood at index 0 and ， at index 8, and they come back in that order.
    EXPECT_TRUE(drill.article().ends_with(u"清，"));
}

// Missed characters come back in the order of their positions, after all
// that was waiting; a slip on a short last line leaves the missed character
// alone as a chunk of one, and typing it right finishes the drill.
TEST(PracticeDrill, MissedCharactersComeBackUntilTypedRight)
{
    // In the first case the slips are listed as 9 and 2 but return as 子 (2), then 尼 (9), behind
    // the last four of lesson 7. The third slip, at 6 in 纪弛绿经子尼, misses 尼 again and brings the
    // errors to 3. In the second case six clean lines use up 60 of 63 characters.
    const struct {
        const char* drill;
        int lesson;                                 // -1: the default drill
        std::vector<std::vector<int>> chunksBefore; // the wrong positions of each chunk before the last line
        std::u16string lastLine;
        std::vector<int> slipOnTheLastLine;
        std::u16string errors;
        std::u16string missed;
    } cases[] = {
        {"lesson 7, slips at 9 and 2 in its first line", 7, {{9, 2}, {}}, u"纪弛绿经子尼", {6}, u"3", u"尼"},
        {"the default drill typed right to its last three", -1, {{}, {}, {}, {}, {}, {}}, u"亡疗礼", {2}, u"1", u"疗"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.drill);
        PracticeDrill drill;
        if (c.lesson < 0)
            drill.restart();
        else
            drill.selectLesson(c.lesson);
        // Each chunk is typed from the line then on show, so the chunks must be entered in order.
        for (const auto& wrong : c.chunksBefore)
            drill.inputChanged(typedChunk(drill, wrong));
        // Asserted, because the slip positions that follow mean nothing on another line.
        ASSERT_EQ(drill.shownLine(), c.lastLine);
        ASSERT_EQ(drill.inputnum(), static_cast<std::int64_t>(c.lastLine.size()));

        const DisplayState state = drill.inputChanged(typedChunk(drill, c.slipOnTheLastLine));
        EXPECT_EQ(state.errors, c.errors);
        EXPECT_EQ(state.line, c.missed);
        EXPECT_EQ(drill.article(), c.missed);
        EXPECT_EQ(drill.inputnum(), 1);
        EXPECT_FALSE(state.finished);
        EXPECT_TRUE(drill.inputChanged(c.missed).finished);
    }
}

TEST(PracticeDrill, ShortLastLineShrinksTheChunk)
{
    PracticeDrill drill;
    drill.selectLesson(7);
    // The first line is recorded before the loop, which adds a length only after a chunk has been
    // judged.
    std::vector<std::size_t> lineLengths{drill.shownLine().size()};
    DisplayState state;
    while (!state.finished) {
        state = drill.inputChanged(typedChunk(drill));
        // After the finishing chunk the line is empty and must not be recorded as a length of 0.
        if (!state.finished)
            lineLengths.push_back(drill.shownLine().size());
        // Three of the last four characters are not judged, and this must not disturb the drill:
        // the loop then types the whole line and finishes.
        if (drill.shownLine().size() == 4) {
            EXPECT_EQ(drill.inputChanged(drill.shownLine().substr(0, 3)), DisplayState{});
        }
    }
    EXPECT_EQ(lineLengths, (std::vector<std::size_t>{10, 10, 4}));
}

TEST(PracticeDrill, RestartAfterCompletionResetsEverythingAndNothingIsJudgedBeforeIt)
{
    PracticeDrill drill;
    drill.selectLesson(7);
    // Time and a slip are put in first, so that the zeros after the restart show a reset and not
    // counters that never moved.
    tickTimes(drill, 95);
    drill.inputChanged(typedChunk(drill, {1}));
    // Ends because each pass types the whole line right, which shortens the article with nothing
    // coming back.
    while (!drill.article().empty())
        drill.inputChanged(typedChunk(drill));
    // A full ten characters, yet a finished drill judges nothing until it is restarted.
    EXPECT_EQ(drill.inputChanged(u"一丁万工丐功鄢正焉下"), DisplayState{});

    const DisplayState state = drill.restart();
    EXPECT_EQ(state.line, u"一丁万工丐功鄢正焉下");
    EXPECT_FALSE(state.errors || state.speed || state.minutes || state.clearInput || state.finished);
    EXPECT_EQ(drill.article(), LessonCatalogue::defaultDrill());
    EXPECT_FALSE(drill.finished());
    EXPECT_EQ(drill.inputerror(), 0);
    EXPECT_EQ(drill.inputnum(), 10);
    EXPECT_EQ(drill.inputtime(), 0);
    EXPECT_EQ(drill.allinputnum(), 0);
    // The total time goes back to zero as well, which choosing a lesson does not do.
    EXPECT_EQ(drill.ttime(), 0);
}

TEST(PracticeDrill, LessonChoiceKeepsTheMinutesAndResetsTheDrill)
{
    PracticeDrill drill = freshDrill();
    tickTimes(drill, 40);
    drill.inputChanged(typedChunk(drill, {1}));

    const DisplayState state = drill.selectLesson(6);
    EXPECT_EQ(state.line, u"方立水炎之说就变这六");
    // Unlike a restart, a lesson choice asks for the input to be cleared, as half a chunk may
    // stand in it.
    EXPECT_TRUE(state.clearInput);
    EXPECT_FALSE(state.errors || state.speed || state.minutes || state.finished);
    // Of the two clocks, ttime runs on across lessons while inputtime, which the speed is worked
    // out from, starts again.
    EXPECT_EQ(drill.ttime(), 40);
    EXPECT_EQ(drill.inputtime(), 0);
    EXPECT_EQ(drill.inputerror(), 0);
    EXPECT_EQ(drill.allinputnum(), 0);
    EXPECT_EQ(drill.article(), LessonCatalogue::text(6));

    // An index outside the lessons brings up the default drill's first line.
    for (const int index : {-1, 9, -100000})
        EXPECT_EQ(drill.selectLesson(index).line, u"一丁万工丐功鄢正焉下") << "index " << index;
}

TEST(PracticeDrill, MinutesRoundHalfToEven)
{
    // 30, 90, 150 and 210 seconds are 0.5, 1.5, 2.5 and 3.5 minutes, rounding to 0, 2, 2 and 4.
    // 1966019 is one second short of 32767 minutes and rounds up to it.
    const struct {
        long long ttime;
        std::u16string_view minutes;
    } cases[] = {
        {1, u"0"},
        {29, u"0"},
        {30, u"0"},
        {31, u"1"},
        {89, u"1"},
        {90, u"2"},
        {150, u"2"},
        {210, u"4"},
        {1966019, u"32767"},
        // 32768.5 minutes: held at the largest the display shows
        {1966110, u"32767"},
    };
    for (const auto& c : cases) {
        PracticeDrill drill = freshDrill();
        // One tick is held back so that the minutes are read from the state of the very tick that
        // reaches ttime.
        tickTimes(drill, c.ttime - 1);
        EXPECT_EQ(drill.tick().minutes, c.minutes) << "ttime " << c.ttime;
    }
}

TEST(PracticeDrill, SpeedIsCharactersPerMinuteRoundedHalfToEven)
{
    // Each chunk is ten characters: 20 in 33 seconds are 36.4 a minute, shown as 36, and 540 in
    // one second are 32400, still under the limit.
    const struct {
        int chunks;
        long long inputtime;
        std::u16string_view speed;
    } cases[] = {
        {2, 33, u"36"},
        {1, 8, u"75"},
        // 37.5
        {1, 16, u"38"},
        // a chunk within the first second is timed as one second
        {1, 0, u"600"},
        {3, 0, u"1800"},
        {54, 1, u"32400"},
        // 33000 held at the largest the display shows
        {55, 1, u"32767"},
    };
    for (const auto& c : cases) {
        PracticeDrill drill;
        // The article's 231 characters keep each line at ten, and it has no × that could be right
        // by chance.
        drill.selectLesson(8);
        tickTimes(drill, c.inputtime);
        DisplayState state;
        // Every character wrong, so the article never runs out however many chunks are judged.
        for (int chunk = 0; chunk < c.chunks; ++chunk)
            state = drill.inputChanged(std::u16string(static_cast<std::size_t>(drill.inputnum()), u'×'));
        EXPECT_EQ(state.speed, c.speed) << c.chunks << " chunks in " << c.inputtime << " s";
    }
}
