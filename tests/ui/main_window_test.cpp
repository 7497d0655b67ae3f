// SPDX-License-Identifier: GPL-3.0-or-later
#include "formmain_fixture.h"

#include "lesson_catalogue.h"

#include <QClipboard>
#include <QFontInfo>
#include <QRawFont>
#include <QScrollBar>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

const QString defaultLine = u"一丁万工丐功鄢正焉下"_s;

// A key press as the window system delivers it: while a modal message is up,
// to the message, whether or not it is active yet; otherwise to the focus.
void pressKey(Qt::Key key)
{
    QWidget* window = QApplication::activeModalWidget();
    if (!window)
        window = QApplication::activeWindow();
    if (window)
        QTest::keyClick(window->focusWidget() ? window->focusWidget() : window, key);
}

// What cuts a composition short, done to the window.
using CutShort = std::function<void(FormmainFixture&)>;

CutShort key(Qt::Key k, Qt::KeyboardModifiers modifiers = {})
{
    return [k, modifiers](FormmainFixture& f) { QTest::keyClick(f.input(), k, modifiers); };
}

void leaveTheBox(FormmainFixture& f)
{
    f.list()->setFocus(Qt::TabFocusReason);
}

// The learner's answer to the completion message.
using Answer = std::function<void(QMessageBox*)>;

// A click somewhere in the lesson list.
using Click = std::function<void(const FormmainFixture&)>;

// Keys as a keyboard sends them: presses and releases, in order.
using Keys = std::vector<std::pair<QEvent::Type, Qt::Key>>;

bool completionMessageUp()
{
    return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()) != nullptr;
}

// Does something as a message is shown, before the window system has put it on screen.
class WhenShown : public QObject {
public:
    explicit WhenShown(std::function<void()> act)
        : act(std::move(act))
    {
        QApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && qobject_cast<QMessageBox*>(watched))
            act();
        return false;
    }

private:
    std::function<void()> act;
};

} // namespace

class MainWindowTest : public QObject {
    Q_OBJECT

private slots:
    void opensWithTheDefaultLineAndZeroes();
    void inputMethodCommitsAreJudgedAndPreeditIsNot();
    void aCommitWithTheNextCompositionInOneEvent();
    void returnsLettersEndingALineAsTheNextCodeBegins();
    void pasteLongerThanTheChunkIsJudgedOnceAndEmptied();
    void mistakesAreCountedAndMissedCharactersComeBack();
    void undoAfterACheckBringsNothingBack();
    void choosingALessonStartsItAndReturnsTheFocus();
    void aCompositionOpenAtALessonChoiceBelongsToNoLesson_data();
    void aCompositionOpenAtALessonChoiceBelongsToNoLesson();
    void aCutCompositionLandsOnceAndNeverAsItsCode_data();
    void aCutCompositionLandsOnceAndNeverAsItsCode();
    void aHiddenCodeIsForgottenOnceTheModifiersAreUp_data();
    void aHiddenCodeIsForgottenOnceTheModifiersAreUp();
    void returnWithNoCodeAsksTheInputMethodNothing_data();
    void returnWithNoCodeAsksTheInputMethodNothing();
    void keysThatTypeDoNothingInTheList();
    void controlCharactersCommittedWithTextNeverLand_data();
    void controlCharactersCommittedWithTextNeverLand();
    void aControlCharacterCommittedWithACompositionNeverLands();
    void arrowKeysInTheListStartEachLessonAtOnce_data();
    void arrowKeysInTheListStartEachLessonAtOnce();
    void completionMessageThenTheDefaultDrill();
    void aCodeBegunByTheFinishingKeyBelongsToNoDrill();
    void keystrokesAfterTheFinishingCheckNeverReachTheNextDrill();
    void theInputMethodIsAskedNothingAsTheMessageComesAndGoes();
    void noControlGetsAWindowOfItsOwnThroughTheMessage();
    void keystrokesInFlightDoNotDismissTheMessage_data();
    void keystrokesInFlightDoNotDismissTheMessage();
    void afterOkTheListShowsNothingSelectedAndAnyLessonStarts();
    void everyClickInTheListReturnsTheFocus_data();
    void everyClickInTheListReturnsTheFocus();
    void lessonCaptionsFitTheOneLineList_data();
    void lessonCaptionsFitTheOneLineList();
    void minutesAdvanceOnTheirOwn();
    void layoutIsFixedAtItsDesignPositions_data();
    void layoutIsFixedAtItsDesignPositions();
    void aNumberGrowsToTheRightAndALineFitsTheBox();
    void onlyTheBoxAndTheListTakeTheFocusInThatOrder();
    void everyLessonCharacterHasAGlyphInTheLineFont();
    void inputBoxShowsWholeCharactersInItsMiddle();
};

void MainWindowTest::opensWithTheDefaultLineAndZeroes()
{
    FormmainFixture f;
    QCOMPARE(f.window->windowTitle(), u"Kestrova"_s);
    QCOMPARE(f.shown("text"), u"一丁万工丐功鄢正焉下"_s);
    QCOMPARE(f.shown("texterror"), u"0"_s);
    QCOMPARE(f.shown("inputsd"), u"0"_s);
    QCOMPARE(f.shown("totletime"), u"0"_s);
    QCOMPARE(f.input()->text(), QString());
    QCOMPARE(QApplication::focusWidget(), f.input());

    QListWidget* lessons = f.list();
    QCOMPARE(lessons->count(), 9);
    for (int i = 0; i < 9; ++i)
        QCOMPARE(lessons->item(i)->text(), QString::fromStdU16String(std::u16string(LessonCatalogue::caption(i))));
    QVERIFY(lessons->selectedItems().isEmpty());

    QVERIFY(f.timer()->isActive());
    QCOMPARE(f.timer()->interval(), 1000);

    // The icon: 32 x 32 in 16 colours at the most.
    const QImage icon(u":/kestrova-32.png"_s);
    QCOMPARE(icon.size(), QSize(32, 32));
    QSet<QRgb> colours;
    for (int y = 0; y < icon.height(); ++y)
        for (int x = 0; x < icon.width(); ++x)
            colours.insert(icon.pixel(x, y));
    QVERIFY2(colours.size() <= 16, qPrintable(QString::number(colours.size())));
    QVERIFY(!f.window->windowIcon().isNull());
}

void MainWindowTest::inputMethodCommitsAreJudgedAndPreeditIsNot()
{
    FormmainFixture f;
    f.preedit(u"一"_s);
    QCOMPARE(f.input()->text(), QString());
    f.commit(u"一"_s);
    f.commit(u"丁万工丐"_s);
    QCOMPARE(f.input()->text(), u"一丁万工丐"_s);

    // Composing the rest: a preedit as long as the whole chunk must not be judged.
    f.preedit(u"功鄢正焉下"_s);
    QCOMPARE(f.input()->text(), u"一丁万工丐"_s);
    QCOMPARE(f.shown("text"), u"一丁万工丐功鄢正焉下"_s);
    f.commit(u"功鄢正焉"_s);
    QCOMPARE(f.shown("text"), u"一丁万工丐功鄢正焉下"_s);
    f.preedit(u"下"_s);
    QCOMPARE(f.shown("text"), u"一丁万工丐功鄢正焉下"_s);

    f.commit(u"下"_s);
    QCOMPARE(f.display(), (QStringList{u"邪互巧上忐卡叔督止些"_s, {}, u"0"_s, u"600"_s, u"0"_s}));
}

void MainWindowTest::aCommitWithTheNextCompositionInOneEvent()
{
    FormmainFixture f;
    f.commit(u"一丁万工丐功鄢正焉"_s);
    // A table committing 下 with the first key of the next code: one event
    // carries the commit that completes the chunk and the new composition.
    f.inputMethod.asked.clear();
    QInputMethodEvent event(u"a"_s, {});
    event.setCommitString(u"下"_s);
    QApplication::sendEvent(f.input(), &event);
    QCOMPARE(f.display(), (QStringList{u"邪互巧上忐卡叔督止些"_s, {}, u"0"_s, u"600"_s, u"0"_s}));
    // Emptying the judged box tells the input method nothing: told to reset,
    // it would forget the code the learner has begun.
    QCOMPARE(f.inputMethod.asked, QStringList());
    QCOMPARE(f.composing(), u"a"_s);

    // The composition goes on and lands at the start of the emptied box.
    f.preedit(u"ah"_s);
    f.commit(u"邪"_s);
    QCOMPARE(f.input()->text(), u"邪"_s);
    // Nor can undoing bring the judged chunk back.
    for (int undo = 0; undo < 3; ++undo)
        QTest::keySequence(f.input(), QKeySequence::Undo);
    QCOMPARE(f.input()->text(), u"邪"_s);
    f.commit(u"互巧上忐卡叔督止些"_s);
    QCOMPARE(f.display(), (QStringList{u"此龄此的年和作匕重使"_s, {}, u"0"_s, u"1200"_s, u"0"_s}));
}

void MainWindowTest::returnsLettersEndingALineAsTheNextCodeBegins()
{
    // Return's letters, held back for their moment, make the line whole as
    // the next code begins: they land, the line is judged and the box
    // emptied, and the input method, asked nothing, goes on with that code.
    FormmainFixture f;
    f.commit(u"一丁万工丐功鄢"_s);
    f.preedit(u"sgh"_s);
    f.commit(u"sgh"_s);
    f.inputMethod.asked.clear();
    f.preedit(u"a"_s);
    QCOMPARE(f.display(), (QStringList{u"邪互巧上忐卡叔督止些"_s, {}, u"3"_s, u"600"_s, u"0"_s}));
    QCOMPARE(f.inputMethod.asked, QStringList());
    QCOMPARE(f.composing(), u"a"_s);
    f.commit(u"邪"_s);
    QCOMPARE(f.input()->text(), u"邪"_s);
}

void MainWindowTest::pasteLongerThanTheChunkIsJudgedOnceAndEmptied()
{
    FormmainFixture f;
    f.tick(60);
    QApplication::clipboard()->setText(u"一丁万工丐功鄢正焉下邪互巧上忐"_s);
    QTest::keySequence(f.input(), QKeySequence::Paste);
    QCOMPARE(f.display(), (QStringList{u"邪互巧上忐卡叔督止些"_s, {}, u"0"_s, u"10"_s, u"1"_s}));
}

void MainWindowTest::mistakesAreCountedAndMissedCharactersComeBack()
{
    FormmainFixture f;
    f.tick(20);
    // Nine characters with a wrong last one, corrected before the tenth: no error.
    f.commit(u"一丁x工丐功鄢正x"_s);
    QTest::keyClick(f.input(), Qt::Key_Backspace);
    QCOMPARE(f.input()->text(), u"一丁x工丐功鄢正"_s);
    f.commit(u"焉"_s);
    QTest::keyClicks(f.input(), u"q"_s);
    QCOMPARE(f.display(), (QStringList{u"邪互巧上忐卡叔督止些"_s, {}, u"2"_s, u"30"_s, u"0"_s}));

    for (int chunk = 0; chunk < 5; ++chunk)
        f.typeLine();
    QCOMPARE(f.shown("text"), u"亡疗礼万下"_s);
    QCOMPARE(f.shown("texterror"), u"2"_s);
}

void MainWindowTest::undoAfterACheckBringsNothingBack()
{
    FormmainFixture f;
    f.typeLine();
    for (int undo = 0; undo < 3; ++undo)
        QTest::keySequence(f.input(), QKeySequence::Undo);
    // A judged chunk is gone for good: undoing must not type it again into the next line.
    QCOMPARE(f.input()->text(), QString());
    QCOMPARE(f.shown("text"), u"邪互巧上忐卡叔督止些"_s);
    QCOMPARE(f.shown("texterror"), u"0"_s);
    f.typeLine();
    QCOMPARE(f.shown("text"), u"此龄此的年和作匕重使"_s);
}

void MainWindowTest::choosingALessonStartsItAndReturnsTheFocus()
{
    FormmainFixture f;
    f.tick(20);
    f.typeLine({1});
    f.commit(u"邪互"_s);
    const QString errors = f.shown("texterror");
    const QString speed = f.shown("inputsd");
    QCOMPARE(errors, u"1"_s);

    // Come to the list by Tab, so that the focus has somewhere to return from.
    QTest::keyClick(f.input(), Qt::Key_Tab);
    f.clickLesson(6);
    QCOMPARE(f.list()->currentItem()->text(), u"五笔四区"_s);
    QCOMPARE(f.shown("text"), u"方立水炎之说就变这六"_s);
    QCOMPARE(f.input()->text(), QString());
    QTRY_COMPARE(QApplication::focusWidget(), f.input());
    QCOMPARE(f.shown("texterror"), errors);
    QCOMPARE(f.shown("inputsd"), speed);

    // The new lesson is judged from its own start.
    f.typeLine({2});
    QCOMPARE(f.shown("texterror"), u"1"_s);
    QCOMPARE(f.shown("text"), u"冰普帝注洋淡学米料炒"_s);
}

void MainWindowTest::aCompositionOpenAtALessonChoiceBelongsToNoLesson_data()
{
    // Once the lesson has started, input methods commit a composition cut
    // short not at all, once, or twice (their Qt module and their daemon).
    QTest::addColumn<int>("lateCommits");
    QTest::newRow("no late commit") << 0;
    QTest::newRow("one late commit") << 1;
    QTest::newRow("two late commits") << 2;
}

void MainWindowTest::aCompositionOpenAtALessonChoiceBelongsToNoLesson()
{
    QFETCH(int, lateCommits);
    FormmainFixture f;
    f.commit(u"一丁万工丐功鄢正焉"_s);
    f.preedit(u"下"_s);
    f.clickLesson(0);
    QCOMPARE(QApplication::focusWidget(), f.input());
    QCOMPARE(f.display(), (QStringList{u"一丁卜匕了厂乙工丐正"_s, {}, u"0"_s, u"0"_s, u"0"_s}));
    // A modifier alone in between types nothing.
    QTest::keyClick(f.input(), Qt::Key_Shift, Qt::ShiftModifier);
    for (int late = 0; late < lateCommits; ++late)
        f.commit(u"下"_s);
    QCOMPARE(f.input()->text(), QString());

    // Anything else committed lands, and so does the first code typed afterwards.
    f.commit(u"，"_s);
    f.preedit(u"g"_s);
    f.commit(u"一"_s);
    f.commit(u"下"_s);
    QCOMPARE(f.input()->text(), u"，一下"_s);
}

void MainWindowTest::aCutCompositionLandsOnceAndNeverAsItsCode_data()
{
    // 一 is typed; 丁 is composing, shown as its code (fcitx5's table, Rime)
    // or as the character (IBus's table). Then something cuts it short, in
    // the order the input methods and Qt deliver it.
    QTest::addColumn<QString>("composing");
    QTest::addColumn<CutShort>("cutShort");
    QTest::addColumn<QString>("left"); // in the box once the cut has settled
    // The input method is told to forget its code, which a key the box
    // swallowed or the focus leaving cut short: it may still hold it, shown
    // or hidden (IBus's table).
    QTest::addColumn<bool>("forgotten");
    // Keys the input method passes on while a code composes do nothing:
    // no cursor moved, nothing selected, no focus gone, nothing
    // committed; the code is gone, in the box and the input method.
    QTest::newRow("Home") << u"sgh"_s << CutShort(key(Qt::Key_Home)) << u"一"_s << true;
    QTest::newRow("End") << u"sgh"_s << CutShort(key(Qt::Key_End)) << u"一"_s << true;
    QTest::newRow("Left") << u"丁"_s << CutShort(key(Qt::Key_Left)) << u"一"_s << true;
    QTest::newRow("Delete") << u"sgh"_s << CutShort(key(Qt::Key_Delete)) << u"一"_s << true;
    QTest::newRow("Ctrl+A") << u"丁"_s << CutShort(key(Qt::Key_A, Qt::ControlModifier)) << u"一"_s << true;
    QTest::newRow("Shift+Tab") << u"sgh"_s << CutShort(key(Qt::Key_Backtab, Qt::ShiftModifier)) << u"一"_s << true;
    QTest::newRow("Tab") << u"丁"_s << CutShort(key(Qt::Key_Tab)) << u"一"_s << true;
    QTest::newRow("a click in the box") << u"丁"_s << CutShort([](FormmainFixture& f) {
        QTest::mouseClick(f.input(), Qt::LeftButton, {}, QPoint(4, 16));
    }) << u"一"_s << false;
    // IBus's table hides the code, keeping it, and passes the key on.
    QTest::newRow("Home as the code hides") << u"丁"_s << CutShort([](FormmainFixture& f) {
        f.preedit(QString());
        QTest::keyClick(f.input(), Qt::Key_Home);
    }) << u"一"_s << true;
    // A modifier alone ends nothing: a key right after it still belongs to the code given up.
    QTest::newRow("Home after Shift, as the code is given up") << u"sgh"_s << CutShort([](FormmainFixture& f) {
        f.preedit(QString());
        QTest::keyClick(f.input(), Qt::Key_Shift, Qt::ShiftModifier);
        QTest::keyClick(f.input(), Qt::Key_Home);
    }) << u"一"_s << true;
    // The input method commits the code's letters as they stand, then
    // passes on the key that cut the code (fcitx5 on Home, End, Delete).
    QTest::newRow("the letters, then the key") << u"sgh"_s << CutShort([](FormmainFixture& f) {
        f.commit(u"sgh"_s);
        QTest::keyClick(f.input(), Qt::Key_Home);
    }) << u"一"_s << true;
    // The letters, then the Ctrl of the Ctrl+Space that committed them,
    // passed on (fcitx5 switched off, on Wayland).
    QTest::newRow("the letters, then Ctrl") << u"sgh"_s << CutShort([](FormmainFixture& f) {
        f.commit(u"sgh"_s);
        QTest::keyClick(f.input(), Qt::Key_Control, Qt::ControlModifier);
    }) << u"一"_s << false;
    // The key first, then the letters (fcitx5 switched off with Ctrl+Space).
    QTest::newRow("the key, then the letters") << u"sgh"_s << CutShort([](FormmainFixture& f) {
        QTest::keyClick(f.input(), Qt::Key_Control, Qt::ControlModifier);
        f.commit(u"sgh"_s);
    }) << u"一"_s << false;
    // The keyboard leaves the box, then the letters come (fcitx5), or the
    // letters come just before the focus goes (Rime through IBus).
    QTest::newRow("the focus, then the letters") << u"sgh"_s << CutShort([](FormmainFixture& f) {
        leaveTheBox(f);
        f.commit(u"sgh"_s);
        f.commit(u"sgh"_s);
    }) << u"一"_s << true;
    QTest::newRow("the letters, then the focus") << u"sgh"_s << CutShort([](FormmainFixture& f) {
        f.commit(u"sgh"_s);
        leaveTheBox(f);
    }) << u"一"_s << true;
    // The character committed as the focus goes (IBus's table) lands once.
    QTest::newRow("the character, then the focus") << u"丁"_s << CutShort([](FormmainFixture& f) {
        f.commit(u"丁"_s);
        leaveTheBox(f);
    }) << u"一丁"_s << false;
    // With no code on show, letters are typed as they stand (an input
    // method in its Latin mode).
    QTest::newRow("letters with no code")
        << QString() << CutShort([](FormmainFixture& f) { f.commit(u"abc"_s); }) << u"一abc"_s << false;
    // Return commits what the input method commits: its letters too, judged as typed.
    QTest::newRow("Return") << u"sgh"_s << CutShort([](FormmainFixture& f) { f.commit(u"sgh"_s); }) << u"一sgh"_s
                            << false;
    // IBus's table hides the character it showed, then commits the letters.
    QTest::newRow("Return, the character on show") << u"丁"_s << CutShort([](FormmainFixture& f) {
        f.preedit(QString());
        f.commit(u"sgh"_s);
    }) << u"一sgh"_s << false;
    // Return's letters are the learner's choice, whatever modifier follows them.
    QTest::newRow("Return, then a modifier alone") << u"sgh"_s << CutShort([](FormmainFixture& f) {
        f.commit(u"sgh"_s);
        QTest::keyClick(f.input(), Qt::Key_Shift, Qt::ShiftModifier);
    }) << u"一sgh"_s << false;
    QTest::newRow("Return, and the next code at once") << u"sgh"_s << CutShort([](FormmainFixture& f) {
        f.commit(u"sgh"_s);
        f.preedit(u"s"_s);
    }) << u"一sgh"_s << false;
    // Shift alone mid-code is the learner's own key, not a cut.
    QTest::newRow("Shift alone, then Return") << u"sgh"_s << CutShort([](FormmainFixture& f) {
        QTest::keyClick(f.input(), Qt::Key_Shift, Qt::ShiftModifier);
        f.commit(u"sgh"_s);
    }) << u"一sgh"_s << false;
}

void MainWindowTest::aCutCompositionLandsOnceAndNeverAsItsCode()
{
    QFETCH(QString, composing);
    QFETCH(CutShort, cutShort);
    QFETCH(QString, left);
    QFETCH(bool, forgotten);
    FormmainFixture f;
    f.commit(u"一"_s);
    f.preedit(composing);
    cutShort(f);
    f.wait(300ms); // past the moment a key or a focus change may follow the commit
    QCOMPARE(f.input()->text(), left);
    QVERIFY2(f.inputMethod.asked.contains(u"reset"_s) == forgotten,
             qPrintable(u"the input method was asked: "_s + f.inputMethod.asked.join(u", "_s)));

    // Typing goes on through the input method, where the learner left off.
    if (QApplication::focusWidget() != f.input())
        QTest::keyClick(f.list(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), f.input());
    f.preedit(u"dnv"_s);
    f.commit(u"万"_s);
    QCOMPARE(f.input()->text(), left + u"万"_s);
    QVERIFY(!f.input()->hasSelectedText());
}

void MainWindowTest::returnWithNoCodeAsksTheInputMethodNothing_data()
{
    QTest::addColumn<Qt::Key>("key");
    QTest::newRow("Return") << Qt::Key_Return;
    QTest::newRow("Enter") << Qt::Key_Enter;
}

void MainWindowTest::returnWithNoCodeAsksTheInputMethodNothing()
{
    // A line edit asks the input method to commit on Return, which makes
    // IBus reset: a code the learner's next keys, already on their way to
    // it, begin would be lost. Return means nothing to the box.
    QFETCH(Qt::Key, key);
    FormmainFixture f;
    f.commit(u"一"_s);
    f.inputMethod.asked.clear();
    QTest::keyClick(f.input(), key);
    QCOMPARE(f.inputMethod.asked, QStringList());
    QCOMPARE(f.input()->text(), u"一"_s);
}

void MainWindowTest::aHiddenCodeIsForgottenOnceTheModifiersAreUp_data()
{
    // IBus's table hides its code and passes a chord's key on. Told to forget
    // the code while a modifier is still down, it would take the modifier's
    // release for a key of its own (Shift's, for its switch to Latin letters):
    // the learner's next code would land as its letters. The keys come as a
    // keyboard sends them, each with the modifiers down before it.
    constexpr auto press = QEvent::KeyPress;
    constexpr auto release = QEvent::KeyRelease;
    QTest::addColumn<Keys>("cut");     // up to the last key before every modifier is up
    QTest::addColumn<Keys>("lastKey"); // then the input method is told to forget the code
    QTest::newRow("Shift+Tab") << Keys{{press, Qt::Key_Shift}, {press, Qt::Key_Backtab}, {release, Qt::Key_Backtab}}
                               << Keys{{release, Qt::Key_Shift}};
    QTest::newRow("Ctrl+Shift+End, Ctrl let go first") << Keys{{press, Qt::Key_Control},
                                                               {press, Qt::Key_Shift},
                                                               {press, Qt::Key_End},
                                                               {release, Qt::Key_End},
                                                               {release, Qt::Key_Control}}
                                                       << Keys{{release, Qt::Key_Shift}};
    QTest::newRow("Ctrl+Shift+End, Shift let go first") << Keys{{press, Qt::Key_Control},
                                                                {press, Qt::Key_Shift},
                                                                {press, Qt::Key_End},
                                                                {release, Qt::Key_End},
                                                                {release, Qt::Key_Shift}}
                                                        << Keys{{release, Qt::Key_Control}};
    // The input method takes Ctrl's release itself: no reset is owed any
    // more, and none comes in the middle of the next code.
    QTest::newRow("Ctrl+End, Ctrl's release the input method's")
        << Keys{{press, Qt::Key_Control}, {press, Qt::Key_End}, {release, Qt::Key_End}} << Keys{};
}

void MainWindowTest::aHiddenCodeIsForgottenOnceTheModifiersAreUp()
{
    QFETCH(Keys, cut);
    QFETCH(Keys, lastKey);
    FormmainFixture f;
    f.commit(u"一"_s);
    f.preedit(u"丁"_s);
    f.preedit(QString());
    Qt::KeyboardModifiers down;
    const auto send = [&](const Keys::value_type& key) {
        QKeyEvent event(key.first, key.second, down);
        QApplication::sendEvent(f.input(), &event);
        const Qt::KeyboardModifiers own = key.second == Qt::Key_Shift ? Qt::ShiftModifier
            : key.second == Qt::Key_Control                           ? Qt::ControlModifier
                                                                      : Qt::NoModifier;
        down = key.first == QEvent::KeyPress ? down | own : down & ~own;
    };
    for (const auto& key : cut)
        send(key);
    QCOMPARE(f.inputMethod.asked, QStringList());
    for (const auto& key : lastKey)
        send(key);
    QCOMPARE(f.inputMethod.asked, QStringList(lastKey.empty() ? 0 : 1, u"reset"_s));
    QCOMPARE(QApplication::focusWidget(), f.input());

    // The next code, a modifier alone in its middle.
    f.inputMethod.asked.clear();
    f.preedit(u"d"_s);
    send({QEvent::KeyPress, Qt::Key_Shift});
    send({QEvent::KeyRelease, Qt::Key_Shift});
    f.preedit(u"dnv"_s);
    f.commit(u"万"_s);
    QCOMPARE(f.inputMethod.asked, QStringList());
    QCOMPARE(f.input()->text(), u"一万"_s);
}

void MainWindowTest::keysThatTypeDoNothingInTheList()
{
    FormmainFixture f;
    f.commit(u"一"_s);
    QTest::keyClick(f.input(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), f.list());
    // The input method is told it has nothing to compose in the list.
    QInputMethodQueryEvent enabled(Qt::ImEnabled);
    QApplication::sendEvent(QGuiApplication::focusObject(), &enabled);
    QVERIFY(!enabled.value(Qt::ImEnabled).toBool());
    // Yet one may commit there what it composed in the box.
    QInputMethodEvent late;
    late.setCommitString(u"五"_s);
    QApplication::sendEvent(f.list(), &late);
    QVERIFY(f.list()->selectedItems().isEmpty());
    // Tab sits next to Q: the code typed after it must not compose part of a
    // character in the box, nor search the list for a lesson.
    QTest::keyClicks(f.list(), u"ggll 5,"_s);
    QCOMPARE(QApplication::focusWidget(), f.list());
    QVERIFY(f.list()->selectedItems().isEmpty());
    QCOMPARE(f.display(), (QStringList{defaultLine, u"一"_s, u"0"_s, u"0"_s, u"0"_s}));

    QTest::keyClick(f.list(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), f.input());
    f.commit(u"丁"_s);
    QCOMPARE(f.input()->text(), u"一丁"_s);
}

void MainWindowTest::controlCharactersCommittedWithTextNeverLand_data()
{
    // A table ending a code with Tab or Return may commit the key along with the character.
    QTest::addColumn<QString>("commit");
    QTest::addColumn<QString>("lands");
    QTest::newRow("a tab after") << u"一\t"_s << u"一"_s;
    QTest::newRow("a line feed before") << u"\n丁"_s << u"丁"_s;
    QTest::newRow("a carriage return after") << u"万\r"_s << u"万"_s;
    QTest::newRow("a next line before, a delete after") << u"\u0085工\u007f"_s << u"工"_s;
    QTest::newRow("an escape alone") << u"\u001b"_s << QString();
    QTest::newRow("no control character") << u"丐"_s << u"丐"_s;
}

void MainWindowTest::controlCharactersCommittedWithTextNeverLand()
{
    QFETCH(QString, commit);
    QFETCH(QString, lands);
    FormmainFixture f;
    f.commit(commit);
    QCOMPARE(f.input()->text(), lands);
}

void MainWindowTest::aControlCharacterCommittedWithACompositionNeverLands()
{
    // With a composition in the same event, the composition stays on show.
    FormmainFixture f;
    f.commit(u"一丁万工丐"_s);
    QInputMethodEvent event(u"gl"_s, {});
    event.setCommitString(u"功\t"_s);
    QApplication::sendEvent(f.input(), &event);
    QCOMPARE(f.input()->text(), u"一丁万工丐功"_s);
    f.commit(u"鄢正焉下"_s);
    QCOMPARE(f.display(), (QStringList{u"邪互巧上忐卡叔督止些"_s, {}, u"0"_s, u"600"_s, u"0"_s}));
}

void MainWindowTest::arrowKeysInTheListStartEachLessonAtOnce_data()
{
    QTest::addColumn<std::vector<Qt::Key>>("before"); // the steps of the rows above
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("startsALesson");
    const struct {
        const char* name;
        Qt::Key key;
        QString line;
        bool startsALesson;
    } steps[] = {
        // From no selection the first step starts the caption on show, the first lesson.
        {"Down from no selection", Qt::Key_Down, u"一丁卜匕了厂乙工丐正"_s, true},
        {"Down from the first lesson", Qt::Key_Down, u"二力十子又九七人入八"_s, true},
        {"Up from the second", Qt::Key_Up, u"一丁卜匕了厂乙工丐正"_s, true},
        // At either end a step moves nowhere: nothing starts, and typing goes on in the box.
        {"Up at the first", Qt::Key_Up, u"一丁卜匕了厂乙工丐正"_s, false},
        {"End", Qt::Key_End, u"清晨的小城很安静，街"_s, true},
        {"Down at the last", Qt::Key_Down, u"清晨的小城很安静，街"_s, false},
    };
    std::vector<Qt::Key> before;
    for (const auto& step : steps) {
        QTest::newRow(step.name) << before << step.key << step.line << step.startsALesson;
        before.push_back(step.key);
    }
}

void MainWindowTest::arrowKeysInTheListStartEachLessonAtOnce()
{
    QFETCH(std::vector<Qt::Key>, before);
    QFETCH(Qt::Key, key);
    QFETCH(QString, line);
    QFETCH(bool, startsALesson);
    FormmainFixture f;
    // The line's first character typed, then Tab to the list: what was typed.
    const auto typeAndTab = [&f] {
        const QString typing = f.shown("text").left(1);
        f.commit(typing);
        QTest::keyClick(f.input(), Qt::Key_Tab);
        return typing;
    };
    for (const Qt::Key earlier : before) {
        typeAndTab();
        QTest::keyClick(f.list(), earlier);
        QTRY_COMPARE(QApplication::focusWidget(), f.input());
        f.input()->setText(QString());
    }
    const QString typing = typeAndTab();
    QCOMPARE(QApplication::focusWidget(), f.list());
    QTest::keyClick(f.list(), key);
    QCOMPARE(f.shown("text"), line);
    QTRY_COMPARE(QApplication::focusWidget(), f.input());
    QCOMPARE(f.input()->text(), startsALesson ? QString() : typing);
    QCOMPARE(f.list()->selectedItems().size(), 1);
}

void MainWindowTest::completionMessageThenTheDefaultDrill()
{
    FormmainFixture f;
    f.clickLesson(7);
    f.tick(12);
    f.typeLine({4});
    f.typeLine();
    QCOMPARE(f.shown("text"), u"纪弛绿经双"_s);
    f.commit(u"纪弛绿经"_s);
    QCOMPARE(f.input()->text(), u"纪弛绿经"_s);

    f.dismissCompletionWithOk();
    f.commit(u"双"_s);
    QTRY_COMPARE(f.completion.count, 1);
    QCOMPARE(f.completion.message, u"练习完成！"_s);
    QCOMPARE(f.completion.title, u"Kestrova"_s);
    QCOMPARE(f.completion.icon, QMessageBox::NoIcon);
    QCOMPARE(f.completion.buttons, 1);
    QCOMPARE(f.completion.lineBehind, QString());
    QCOMPARE(f.completion.inputBehind, QString());
    QCOMPARE(f.completion.families, (QStringList{u"Noto Sans CJK SC"_s, u"Noto Sans CJK SC"_s}));

    QTRY_COMPARE(f.shown("text"), u"一丁万工丐功鄢正焉下"_s);
    QCOMPARE(f.shown("texterror"), u"1"_s);
    QCOMPARE(f.shown("inputsd"), u"125"_s);
    QCOMPARE(f.window->focusWidget(), f.input());
    f.typeLine();
    QCOMPARE(f.shown("text"), u"邪互巧上忐卡叔督止些"_s);
    QCOMPARE(f.completion.count, 1);
}

void MainWindowTest::theInputMethodIsAskedNothingAsTheMessageComesAndGoes()
{
    // From the finishing check until the default drill is back the box takes
    // no typing, and the input method is asked to commit nothing while the
    // message has the keyboard. (On sway, Qt 6.8 tells the compositor of such
    // a commit, which then never switches the input method on again for the
    // box.) An input method's late commit lands nowhere.
    FormmainFixture f;
    f.typeLessonUpToItsLastCharacter();
    int commitsWhileTheMessageIsUp = 0;
    f.inputMethod.answerCommit = [&commitsWhileTheMessageIsUp] {
        commitsWhileTheMessageIsUp += QApplication::activeModalWidget() != nullptr;
    };
    f.dismissCompletionWithOk([&f] { f.commit(u"一"_s); });
    f.commit(u"经"_s);
    QTRY_COMPARE(f.shown("text"), defaultLine);
    QTRY_COMPARE(QApplication::focusWidget(), f.input());
    QCOMPARE(commitsWhileTheMessageIsUp, 0);
    QCOMPARE(f.input()->text(), QString());
    QVERIFY(!f.input()->isReadOnly());
    f.commit(u"一"_s);
    QCOMPARE(f.input()->text(), u"一"_s);
}

void MainWindowTest::aCodeBegunByTheFinishingKeyBelongsToNoDrill()
{
    // The key that commits the drill's last character may begin a code, as
    // one mid-drill begins the next line's. The drill is over: the input
    // method is told to forget that code, and the default drill starts with
    // nothing composing.
    FormmainFixture f;
    f.typeLessonUpToItsLastCharacter();
    f.dismissCompletionWithOk();
    f.inputMethod.asked.clear();
    QInputMethodEvent event(u"g"_s, {});
    event.setCommitString(u"经"_s);
    QApplication::sendEvent(f.input(), &event);
    QVERIFY2(f.inputMethod.asked.contains(u"reset"_s), qPrintable(f.inputMethod.asked.join(u' ')));
    QTRY_COMPARE(f.completion.count, 1);
    QCOMPARE(f.completion.inputBehind, QString());
    QTRY_COMPARE(f.shown("text"), defaultLine);
    QCOMPARE(f.composing(), QString());
    f.typeLine();
    QCOMPARE(f.shown("texterror"), u"0"_s);
    QCOMPARE(f.shown("text"), u"邪互巧上忐卡叔督止些"_s);
}

void MainWindowTest::keystrokesAfterTheFinishingCheckNeverReachTheNextDrill()
{
    FormmainFixture f;
    f.typeLessonUpToItsLastCharacter();
    // While the message is up something else writes into the box (assistive technology, say).
    f.dismissCompletionWithOk([&f] { f.input()->setText(u"丁"_s); });
    // The finishing commit, the next keystroke and a lesson pick arrive together,
    // before the event loop runs.
    f.commit(u"经"_s);
    f.commit(u"a"_s);
    f.clickLesson(3);
    QTRY_COMPARE(f.completion.count, 1);
    QCOMPARE(f.completion.lineBehind, QString());
    QCOMPARE(f.completion.inputBehind, QString());

    QTRY_COMPARE(f.shown("text"), defaultLine);
    QCOMPARE(f.input()->text(), QString());
    f.typeLine();
    QCOMPARE(f.shown("texterror"), u"0"_s);
    QCOMPARE(f.shown("text"), u"邪互巧上忐卡叔督止些"_s);
}

void MainWindowTest::noControlGetsAWindowOfItsOwnThroughTheMessage()
{
    // A control with a native window of its own takes the keyboard apart
    // from the window (with no window manager, Return would miss the message).
    FormmainFixture f;
    f.typeLessonUpToItsLastCharacter();
    f.dismissCompletionWithOk();
    f.commit(u"经"_s);
    QTRY_COMPARE(f.completion.count, 1);
    QTRY_COMPARE(f.shown("text"), defaultLine);
    for (const QWidget* control : f.window->findChildren<QWidget*>())
        if (!control->isWindow())
            QVERIFY2(!control->internalWinId() && !control->testAttribute(Qt::WA_NativeWindow),
                     qPrintable(control->objectName() + u" "_s + QLatin1String(control->metaObject()->className())));
}

void MainWindowTest::keystrokesInFlightDoNotDismissTheMessage_data()
{
    QTest::addColumn<Answer>("answer");
    QTest::newRow("Return") << Answer([](QMessageBox*) { pressKey(Qt::Key_Return); });
    QTest::newRow("Space") << Answer([](QMessageBox*) { pressKey(Qt::Key_Space); });
    QTest::newRow("Escape") << Answer([](QMessageBox*) { pressKey(Qt::Key_Escape); });
    QTest::newRow("a click on OK") << Answer(
        [](QMessageBox* box) { QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton); });
}

void MainWindowTest::keystrokesInFlightDoNotDismissTheMessage()
{
    QFETCH(Answer, answer);
    FormmainFixture f;
    f.typeLessonUpToItsLastCharacter();
    // Keys typed on in the same burst as the finishing commit reach the
    // message as it comes up; the window system then takes a second to
    // put it on screen. Its deaf moment counts from there.
    WhenShown slowWindowSystem([&f] {
        for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Escape})
            pressKey(key);
        f.clock.advance(1s);
    });
    bool upAfterTheBurst = false, upJustBeforeTheEnd = false;
    f.onCompletionMessage([&](QMessageBox* box) {
        upAfterTheBurst = completionMessageUp();
        // Typing goes on for a moment before the learner has seen the message.
        for (const auto moment : {150ms, 349ms}) {
            f.clock.advance(moment);
            for (const Qt::Key key : {Qt::Key_G, Qt::Key_Space, Qt::Key_Return})
                pressKey(key);
        }
        upJustBeforeTheEnd = completionMessageUp();
        f.clock.advance(1ms);
        answer(box);
    });
    f.commit(u"经"_s);
    QTRY_COMPARE(f.completion.count, 1);
    QTRY_COMPARE(f.shown("text"), defaultLine);
    QVERIFY(upAfterTheBurst);
    QVERIFY(upJustBeforeTheEnd);
    QVERIFY(!completionMessageUp());
    QTRY_COMPARE(QApplication::focusWidget(), f.input());
}

void MainWindowTest::afterOkTheListShowsNothingSelectedAndAnyLessonStarts()
{
    FormmainFixture f;
    f.typeLessonUpToItsLastCharacter();
    f.dismissCompletionWithOk();
    f.commit(u"经"_s);
    QTRY_COMPARE(f.shown("text"), defaultLine);
    QVERIFY(f.list()->selectedItems().isEmpty());

    // The lesson just finished starts again with a click, like any other.
    f.clickLesson(7);
    QCOMPARE(f.shown("text"), u"忆子妇双比敢恨怪尼也"_s);
    QTRY_COMPARE(QApplication::focusWidget(), f.input());
}

void MainWindowTest::everyClickInTheListReturnsTheFocus_data()
{
    QTest::addColumn<Click>("click");
    QTest::addColumn<int>("scrolledBy"); // the list's scroll bar, by the click
    QTest::newRow("on the lesson already selected") << Click([](const FormmainFixture& f) { f.clickLesson(3); }) << 0;
    QTest::newRow("twice on it") << Click([](const FormmainFixture& f) {
        QListWidget* lessons = f.list();
        QTest::mouseDClick(lessons->viewport(), Qt::LeftButton, {}, lessons->visualItemRect(lessons->item(3)).center());
    }) << 0;
    QTest::newRow("on the scroll arrow") << Click([](const FormmainFixture& f) {
        QScrollBar* scrollBar = f.list()->verticalScrollBar();
        QTest::mouseClick(scrollBar, Qt::LeftButton, {}, QPoint(scrollBar->width() / 2, scrollBar->height() - 3));
    }) << 1;
}

void MainWindowTest::everyClickInTheListReturnsTheFocus()
{
    QFETCH(Click, click);
    QFETCH(int, scrolledBy);
    FormmainFixture f;
    f.clickLesson(3);
    f.commit(u"大三"_s);
    QListWidget* lessons = f.list();
    const int scrolledTo = lessons->verticalScrollBar()->value();
    lessons->setFocus(Qt::TabFocusReason);
    click(f);
    QTRY_COMPARE(QApplication::focusWidget(), f.input());
    QCOMPARE(f.shown("text"), u"大三七开末左夺寺于基"_s);
    QCOMPARE(f.input()->text(), u"大三"_s);
    QCOMPARE(lessons->verticalScrollBar()->value(), scrolledTo + scrolledBy);
}

void MainWindowTest::lessonCaptionsFitTheOneLineList_data()
{
    // The list's own face (no family here), and others a desktop may give it.
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("pointSize");
    QTest::addColumn<int>("row");
    const std::pair<QString, int> faces[] = {{QString(), 0}, {u"Noto Serif CJK SC"_s, 9}, {u"Noto Sans CJK SC"_s, 10}};
    for (const auto& [family, pointSize] : faces)
        for (int row = 0; row < int(LessonCatalogue::lessons().size()); ++row) {
            const QString face = family.isEmpty() ? u"its own face"_s : u"%1 %2"_s.arg(family).arg(pointSize);
            const QString caption = QString::fromStdU16String(std::u16string(LessonCatalogue::caption(row)));
            QTest::addRow("%s: %s", qPrintable(face), qPrintable(caption)) << family << pointSize << row;
        }
}

void MainWindowTest::lessonCaptionsFitTheOneLineList()
{
    QFETCH(QString, family);
    QFETCH(int, pointSize);
    QFETCH(int, row);
    FormmainFixture f;
    QListWidget* lessons = f.list();
    if (!family.isEmpty())
        lessons->setFont(QFont(family, pointSize));
    lessons->scrollToItem(lessons->item(row));
    // One caption fills the visible line, the next one starts below it.
    QCOMPARE(lessons->visualItemRect(lessons->item(row)), lessons->viewport()->rect());
    if (row + 1 < lessons->count())
        QVERIFY(lessons->visualItemRect(lessons->item(row + 1)).top() >= lessons->viewport()->height());

    // The caption's ink keeps clear of the line's top and bottom rows.
    const QImage shown = lessons->viewport()->grab().toImage();
    const QRgb background = shown.pixel(shown.width() - 1, 0);
    int top = shown.height(), bottom = -1;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width() - 1; ++x)
            if (shown.pixel(x, y) != background && qGray(shown.pixel(x, y)) < 160) {
                top = qMin(top, y);
                bottom = qMax(bottom, y);
            }
    QVERIFY2(top > 0 && bottom < shown.height() - 1,
             qPrintable(u"ink rows %1 to %2 of %3"_s.arg(top).arg(bottom).arg(shown.height())));
}

void MainWindowTest::minutesAdvanceOnTheirOwn()
{
    FormmainFixture f;
    // Ticking every second from the start, whether or not anybody types.
    QTimer* timer = f.timer();
    QVERIFY(timer->isActive());
    QVERIFY(!timer->isSingleShot());
    QCOMPARE(timer->interval(), 1000);
    timer->stop(); // from here on the test counts the seconds itself

    f.tick(30);
    QCOMPARE(f.shown("totletime"), u"0"_s);
    f.tick();
    QCOMPARE(f.shown("totletime"), u"1"_s);
    f.tick(59);
    QCOMPARE(f.shown("totletime"), u"2"_s);
    // A lesson choice keeps the minutes running: 151 seconds in all.
    f.clickLesson(3);
    QCOMPARE(f.shown("totletime"), u"2"_s);
    f.tick(61);
    QCOMPARE(f.shown("totletime"), u"3"_s);
}

void MainWindowTest::layoutIsFixedAtItsDesignPositions_data()
{
    const QString song = u"Noto Serif CJK SC"_s;
    const QString sans = u"Noto Sans CJK SC"_s;
    QTest::addColumn<QRect>("geometry"); // for self-sizing labels only the top-left corner is fixed
    QTest::addColumn<bool>("selfSizing");
    QTest::addColumn<QString>("family");
    QTest::addColumn<qreal>("pointSize");
    QTest::addColumn<QString>("caption"); // of the fixed labels
    QTest::newRow("text") << QRect(24, 24, 0, 0) << true << song << 21.75 << QString();
    QTest::newRow("inputtext") << QRect(24, 80, 313, 33) << false << song << 21.75 << QString();
    QTest::newRow("Label3") << QRect(360, 72, 49, 17) << false << sans << 9.0 << u"错字数："_s;
    QTest::newRow("label4") << QRect(24, 424, 65, 17) << false << sans << 9.0 << u"课程选择："_s;
    QTest::newRow("texterror") << QRect(432, 64, 0, 0) << true << sans << 18.0 << QString();
    QTest::newRow("Label1") << QRect(360, 8, 65, 17) << false << sans << 9.0 << u"输入速度："_s;
    QTest::newRow("inputsd") << QRect(400, 32, 0, 0) << true << sans << 18.0 << QString();
    QTest::newRow("Label6") << QRect(432, 40, 57, 17) << false << song << 9.75 << u"/分钟"_s;
    QTest::newRow("Label2") << QRect(256, 464, 193, 25) << false << sans << 9.0 << u"Orlavine"_s;
    QTest::newRow("List1") << QRect(96, 424, 113, 17) << false << sans << 9.0 << QString();
    QTest::newRow("Label5") << QRect(360, 104, 81, 17) << false << sans << 9.0 << u"总练习时间："_s;
    QTest::newRow("totletime") << QRect(400, 120, 0, 0) << true << sans << 18.0 << QString();
    QTest::newRow("Label8") << QRect(432, 128, 33, 17) << false << sans << 9.0 << u"分钟"_s;
}

void MainWindowTest::layoutIsFixedAtItsDesignPositions()
{
    QFETCH(QRect, geometry);
    QFETCH(bool, selfSizing);
    QFETCH(QString, family);
    QFETCH(qreal, pointSize);
    QFETCH(QString, caption);
    const char* name = QTest::currentDataTag();
    FormmainFixture f;
    QCOMPARE(f.window->size(), QSize(492, 502));
    QCOMPARE(f.window->windowTitle(), u"Kestrova"_s);
    if (!caption.isEmpty())
        QCOMPARE(f.shown(name), caption);

    auto checkLayout = [&] {
        auto* widget = f.control<QWidget>(name);
        if (selfSizing) {
            QCOMPARE(widget->pos(), geometry.topLeft());
            QCOMPARE(widget->size(), widget->sizeHint());
            QVERIFY(widget->height() < widget->fontMetrics().lineSpacing() * 3 / 2);
        } else {
            QCOMPARE(widget->geometry(), geometry);
        }
        QCOMPARE(QFontInfo(widget->font()).family(), family);
        QCOMPARE(widget->font().pointSizeF(), pointSize);
    };
    checkLayout();
    f.window->resize(800, 700);
    QTest::qWait(10);
    checkLayout();
}

void MainWindowTest::aNumberGrowsToTheRightAndALineFitsTheBox()
{
    // A number label grows to the right with its text and stays one line
    // high, in a window made larger too.
    FormmainFixture f;
    f.window->resize(800, 700);
    QTest::qWait(10);
    auto* errors = f.control("texterror");
    const QSize oneDigit = errors->size();
    for (int chunk = 0; chunk < 2; ++chunk)
        f.typeLine({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    QCOMPARE(f.shown("texterror"), u"20"_s);
    QCOMPARE(errors->pos(), QPoint(432, 64));
    QVERIFY(errors->width() > oneDigit.width());
    QCOMPARE(errors->height(), oneDigit.height());

    // A full line is about as wide as the box sized for ten characters.
    QVERIFY(qAbs(f.control("text")->width() - f.input()->width()) < 40);
}

void MainWindowTest::onlyTheBoxAndTheListTakeTheFocusInThatOrder()
{
    FormmainFixture f;
    // A click anywhere else, a label or a chart, leaves the keyboard with the
    // box; a click on the list picks a lesson without taking it either.
    for (const QWidget* child : f.window->findChildren<QWidget*>()) {
        const Qt::FocusPolicy wanted = child == f.input() ? Qt::StrongFocus
            : child == f.list()                           ? Qt::TabFocus
                                                          : Qt::NoFocus;
        QVERIFY2(child->focusPolicy() == wanted,
                 qPrintable(u"%1 (%2) has focus policy %3"_s.arg(child->objectName(), child->metaObject()->className())
                                .arg(child->focusPolicy())));
    }
    QCOMPARE(QApplication::focusWidget(), f.input());
    QTest::keyClick(f.input(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), f.list());
    QTest::keyClick(f.list(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), f.input());
}

void MainWindowTest::everyLessonCharacterHasAGlyphInTheLineFont()
{
    FormmainFixture f;
    const QRawFont lineFont = QRawFont::fromFont(f.control("text")->font());
    const QRawFont inputFont = QRawFont::fromFont(f.input()->font());
    QCOMPARE(lineFont.familyName(), u"Noto Serif CJK SC"_s);
    std::vector<std::u16string_view> texts{LessonCatalogue::defaultDrill()};
    for (const Lesson& lesson : LessonCatalogue::lessons())
        texts.push_back(lesson.text);
    for (const auto text : texts)
        for (const char16_t c : text) {
            QVERIFY2(lineFont.supportsCharacter(QChar(c)), qPrintable(QString(QChar(c))));
            QVERIFY2(inputFont.supportsCharacter(QChar(c)), qPrintable(QString(QChar(c))));
        }

    for (QLabel* label : f.window->findChildren<QLabel*>()) {
        const QRawFont font = QRawFont::fromFont(label->font());
        for (const QChar c : label->text())
            QVERIFY2(font.supportsCharacter(c), qPrintable(label->objectName() + u": "_s + c));
    }
    for (int i = 0; i < f.list()->count(); ++i)
        for (const QChar c : f.list()->item(i)->text())
            QVERIFY(QRawFont::fromFont(f.list()->font()).supportsCharacter(c));
}

void MainWindowTest::inputBoxShowsWholeCharactersInItsMiddle()
{
    FormmainFixture f;
    QLineEdit* box = f.input();
    f.list()->setFocus(); // no blinking cursor in the pictures
    const QImage empty = box->grab().toImage();
    f.commit(u"邪互巧上忐卡叔督止"_s);
    const QImage typed = box->grab().toImage();
    QCOMPARE(typed.size(), empty.size());

    // The rows and columns where the typed characters changed the picture of the box.
    int top = typed.height(), bottom = -1, left = typed.width();
    for (int y = 0; y < typed.height(); ++y)
        for (int x = 0; x < typed.width(); ++x)
            if (typed.pixel(x, y) != empty.pixel(x, y) && qGray(typed.pixel(x, y)) < 128) {
                top = qMin(top, y);
                bottom = qMax(bottom, y);
                left = qMin(left, x);
            }
    const int frame = 1;
    QVERIFY2(top > frame && bottom < typed.height() - 1 - frame,
             qPrintable(u"ink from row %1 to %2 of %3"_s.arg(top).arg(bottom).arg(typed.height())));
    QVERIFY(left > frame + 1);
    const int spaceAbove = top;
    const int spaceBelow = typed.height() - 1 - bottom;
    QVERIFY2(qAbs(spaceAbove - spaceBelow) <= 2, qPrintable(u"%1 above, %2 below"_s.arg(spaceAbove).arg(spaceBelow)));
}

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
