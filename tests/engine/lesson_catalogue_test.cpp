// SPDX-License-Identifier: GPL-3.0-or-later
#include "lesson_catalogue.h"
#include "practice_drill.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>

// Pins the lesson catalogue to literal data: the captions, lengths, openings and texts of the
// lessons at indexes 0 to 8, and the default drill given for an index outside them. Lessons 0 to 7
// are compared whole with literals, while the longer article at index 8 is held by a digest and by
// a count of its kinds of character. The tests read through static calls and set nothing up, so
// they can run in any order.
TEST(LessonCatalogue, HoldsTheNineLessonsInListOrder)
{
    const struct {
        std::u16string_view caption;
        std::size_t length;
        std::u16string_view start;
    } expected[] = {
        {u"简单一区", 33, u"一丁卜匕了厂乙工丐正"},
        {u"简单二区", 43, u"二力十子又九七人入八"},
        {u"简单三区", 70, u"三其藻汗洁澎芯沁蕊坏"},
        {u"五笔一区", 25, u"大三七开末左夺寺于基"},
        {u"五笔二区", 25, u"中另男早止旧加册由遇"},
        {u"五笔三区", 25, u"笔折朋从多物秀答称手"},
        {u"五笔四区", 25, u"方立水炎之说就变这六"},
        {u"五笔五区", 24, u"忆子妇双比敢恨怪尼也"},
        {u"文章练习", 231, {}},
    };
    // Asserted, not just expected: with another count the loop below would index lessons or rows
    // that do not match.
    ASSERT_EQ(LessonCatalogue::count(), 9);
    ASSERT_EQ(LessonCatalogue::lessons().size(), 9u);
    for (int i = 0; i < 9; ++i) {
        const auto& e = expected[i];
        EXPECT_EQ(LessonCatalogue::caption(i), e.caption) << "lesson " << i;
        EXPECT_EQ(LessonCatalogue::text(i).size(), e.length) << "lesson " << i;
        EXPECT_TRUE(LessonCatalogue::text(i).starts_with(e.start)) << "lesson " << i;
    }
    // Lesson 7 has 24 characters, so two lines of ten leave these four as a short last line, which
    // the drill tests build on.
    EXPECT_EQ(LessonCatalogue::text(7).substr(20), u"纪弛绿经");
}

// Every text pinned whole: a single substituted character anywhere is a wrong lesson.
TEST(LessonCatalogue, EveryTextIsExactlyAsWritten)
{
    const std::u16string_view lessonTexts[] = {
        u"一丁卜匕了厂乙工丐正巧下万上止匕仃仆亿儿乞仍么广亡乜厄马卫乃刀允能",
        u"二力十子又九七人入八竹之廴冖辶勹饣几匚冂凵卩井斗夫刈车支双友劝爻办扒灰盔刎冗月勿区风凤",
        u"三其藻汗洁澎芯沁蕊坏淋油茵洇蒽干土士丰扌圳挂圭恚拮志吉扣彭捆摁水小心懂淼怀尖尜悃大不米木杰杉杜讦林类杯彬否杏口曲里吐曳咭"
        u"哇吣因困恩啉回吕品噪",
        u"大三七开末左夺寺于基本村林枯械城载苛天厅霜五式二革",
        u"中另男早止旧加册由遇昌卤吕虽蝇曙崭轴员占贞则四由辊",
        u"笔折朋从多物秀答称手扔失换用遥脸胸作伯仍你儿铁角欠",
        u"方立水炎之说就变这六冰普帝注洋淡学米料炒迷社实宵灾",
        u"忆子妇双比敢恨怪尼也限取陛刀好妈姆马邓艰纪弛绿经",
    };
    // Eight, not nine: lesson 8, the article, is left to the digest below.
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(LessonCatalogue::text(i), lessonTexts[i]) << "lesson " << i;
    EXPECT_EQ(
        LessonCatalogue::defaultDrill(),
        u"一丁万工丐功鄢正焉下邪互巧上忐卡叔督止些此龄此的年和作匕重使气何气氖伍仆片修候作任件俄伤仇仇伤侮位们集信么们亿九儿"
        u"犯订广亡疗礼");

    // The article is ours to word; its FNV-1a digest over the UTF-16 code units
    // holds it as it stands.
    std::uint64_t digest = 0xcbf29ce484222325u;
    // The low byte of a unit goes in before the high one, so 。 (U+3002) feeds 0x02, then 0x30.
    // Swapping the bytes, or multiplying before the exclusive or, gives another digest. The
    // product wraps modulo 2^64, as the hash needs.
    for (const char16_t c : LessonCatalogue::text(8)) {
        for (const int byte : {c & 0xFF, c >> 8}) {
            digest ^= static_cast<std::uint64_t>(byte);
            digest *= 0x100000001b3u;
        }
    }
    EXPECT_EQ(digest, 0xff553c0602639952u) << std::hex << digest;
}

TEST(LessonCatalogue, EveryIndexOutsideTheLessonsGivesTheDefaultDrill)
{
    const auto defaultDrill = LessonCatalogue::defaultDrill();
    EXPECT_EQ(defaultDrill.size(), 63u);
    EXPECT_TRUE(defaultDrill.starts_with(u"一丁万工丐功鄢正焉下"));
    EXPECT_TRUE(defaultDrill.ends_with(u"犯订广亡疗礼"));
    // Both neighbours of the valid range and both ends of int. The text falls back to the default
    // drill but the caption stays empty.
    for (int index : {-1, 9, 10, -2, 1000, INT_MAX, INT_MIN}) {
        EXPECT_EQ(LessonCatalogue::text(index), defaultDrill) << "index " << index;
        EXPECT_TRUE(LessonCatalogue::caption(index).empty()) << "index " << index;
    }
}

TEST(LessonCatalogue, EveryTextIsLongEnoughForAFullLineAndStaysInTheBasicPlane)
{
    auto texts = std::vector<std::u16string_view>{LessonCatalogue::defaultDrill()};
    for (const auto& lesson : LessonCatalogue::lessons())
        texts.push_back(lesson.text);
    for (const auto text : texts) {
        EXPECT_GE(text.size(), static_cast<std::size_t>(CHUNK_LENGTH));
        // A character outside the basic plane takes two UTF-16 units: it would count as two in a
        // chunk and could be split between two lines.
        for (const char16_t c : text)
            EXPECT_FALSE(c >= 0xD800 && c <= 0xDFFF) << "surrogate in " << text.size() << "-character text";
    }
}

TEST(LessonCatalogue, ArticleIsProseOf212IdeographsAnd19FullWidthMarks)
{
    const auto article = LessonCatalogue::text(8);
    int ideographs = 0;
    int commasAndStops = 0;
    int otherMarks = 0;
    // The order of the tests matters: ， (U+FF0C) and 。 (U+3002) also lie in the ranges of the
    // third branch, and would be counted there if it came first.
    for (const char16_t c : article) {
        if (c >= 0x4E00 && c <= 0x9FFF)
            ++ideographs;
        else if (c == u'，' || c == u'。')
            ++commasAndStops;
        else if ((c >= 0x3000 && c <= 0x303F) || (c >= 0xFF00 && c <= 0xFFEF))
            ++otherMarks;
        else
            ADD_FAILURE() << "unexpected character U+" << std::hex << static_cast<int>(c);
    }
    EXPECT_EQ(article.size(), 231u);
    EXPECT_EQ(ideographs, 212);
    EXPECT_EQ(commasAndStops + otherMarks, 19);
    EXPECT_GT(commasAndStops, otherMarks);
    EXPECT_EQ(article.back(), u'。');
}
