// SPDX-License-Identifier: GPL-3.0-or-later
#include "lesson_catalogue.h"

#include <array>

namespace {

// Serves the practice texts from one constant table, where a lesson's index is its row, so
// reordering rows changes what each index selects. The lookups by index share one range check and
// differ in their fallback. The views handed out point at static literals and never dangle.
constexpr std::array<Lesson, 9> catalogue{{
    {u"简单一区", u"一丁卜匕了厂乙工丐正巧下万上止匕仃仆亿儿乞仍么广亡乜厄马卫乃刀允能"},
    {u"简单二区", u"二力十子又九七人入八竹之廴冖辶勹饣几匚冂凵卩井斗夫刈车支双友劝爻办扒灰盔刎冗月勿区风凤"},
    {u"简单三区",
     u"三其藻汗洁澎芯沁蕊坏淋油茵洇蒽干土士丰扌圳挂圭恚拮志吉扣彭捆摁水小心懂淼怀尖尜悃大不米木杰杉杜讦林类杯彬否杏口曲里吐曳咭哇吣因困恩啉回吕品噪"},
    {u"五笔一区", u"大三七开末左夺寺于基本村林枯械城载苛天厅霜五式二革"},
    {u"五笔二区", u"中另男早止旧加册由遇昌卤吕虽蝇曙崭轴员占贞则四由辊"},
    {u"五笔三区", u"笔折朋从多物秀答称手扔失换用遥脸胸作伯仍你儿铁角欠"},
    {u"五笔四区", u"方立水炎之说就变这六冰普帝注洋淡学米料炒迷社实宵灾"},
    {u"五笔五区", u"忆子妇双比敢恨怪尼也限取陛刀好妈姆马邓艰纪弛绿经"},
    {u"文章练习",
     u"清晨的小城很安静，街边的早点铺刚刚升起热气。"
     u"我坐在窗前打开电脑，开始今天的练习。"
     u"五笔输入法要求先把每个字拆成字根，再按照键位敲出编码。"
     u"起初我总是记不住那些口诀，手指在键盘上犹豫不决，一分钟只能打出几个字。"
     u"老师劝我不要急于求成，每天练习半小时就够了。"
     u"于是我把常用字一组一组地抄在本子上，错了就重来。"
     u"手指好像有了自己的记忆，看到一个字就能想起它的拆法。"
     u"现在我已经能够流畅地输入一整段文章，速度比从前快了许多。"
     u"学习任何本领都是这样，只要方法得当又持之以恒就会看见进步。"},
}};

// Must not be empty: a drill started on empty text has no line to judge and ignores input.
constexpr std::u16string_view defaultDrillText =
    u"一丁万工丐功鄢正焉下邪互巧上忐卡叔督止些此龄此的年和作匕重使气何气氖伍仆片修候作任件俄伤仇仇伤侮位们集信么们亿九儿犯订广亡疗礼";

// Guards the lookups' casts to std::size_t, where -1 would wrap to a huge subscript; with nine
// rows, 0 to 8 pass.
bool isLessonIndex(int index)
{
    return index >= 0 && index < static_cast<int>(catalogue.size());
}

} // namespace

int LessonCatalogue::count()
{
    return static_cast<int>(catalogue.size());
}

std::span<const Lesson> LessonCatalogue::lessons()
{
    return catalogue;
}

std::u16string_view LessonCatalogue::caption(int index)
{
    return isLessonIndex(index) ? catalogue[static_cast<std::size_t>(index)].caption : std::u16string_view{};
}

std::u16string_view LessonCatalogue::text(int index)
{
    return isLessonIndex(index) ? catalogue[static_cast<std::size_t>(index)].text : defaultDrillText;
}

std::u16string_view LessonCatalogue::defaultDrill()
{
    return defaultDrillText;
}
