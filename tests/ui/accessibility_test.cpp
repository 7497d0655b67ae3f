// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader gets from the real window: the accessibility events
// Qt sends, recorded in place of its bridge to assistive technology. Runs
// where Qt's bridge is on (with_accessibility.sh): Qt sends none otherwise.
#include "formmain_fixture.h"

#include "announcer.h"

#include <QAccessible>
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#endif

#include <functional>
#include <optional>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

const QString defaultLine = u"一丁万工丐功鄢正焉下"_s;

struct Told {
    QAccessible::Event type;
    QObject* object;
    int child;
    QString text; // an announcement's, a new description, or the name of the object or child told of
    bool announces;
    bool objectHadTheFocus = false;
    bool wentOut = false; // an announcement, noted as it went out
};

// The update handler is a plain function: it records here.
std::vector<Told> told;

void record(QAccessibleEvent* event)
{
    QAccessibleInterface* about = event->accessibleInterface(); // the child told of, if any
    const QString name = about ? about->text(QAccessible::Name) : QString();
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    if (event->type() == QAccessible::Announcement) {
        const QString text = static_cast<QAccessibleAnnouncementEvent*>(event)->message();
        told.push_back({event->type(), event->object(), event->child(), text, true});
        return;
    }
#endif
    const QString description = about ? about->text(QAccessible::Description) : QString();
    const auto* widget = qobject_cast<QWidget*>(event->object());
    told.push_back({event->type(), event->object(), event->child(),
                    event->type() == QAccessible::DescriptionChanged ? description : name, false,
                    widget && widget->hasFocus()});
}

#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
// Before Qt 6.8 an announcement is a description of the focused control,
// told on the accessibility bus with its text: read back from there.
class BusListener : public QObject {
    Q_OBJECT

public slots:
    void propertyChanged(const QDBusMessage& message)
    {
        const QList<QVariant> arguments = message.arguments();
        if (arguments.value(0).toString() != u"accessible-description"_s)
            return;
        const QString text = arguments.value(3).value<QDBusVariant>().variant().toString();
        const QAccessible::Id id = message.path().section(u'/', -1).toUInt();
        QAccessibleInterface* about = QAccessible::accessibleInterface(id);
        QObject* object = about ? about->object() : nullptr;
        // Its own description, told again as it takes the focus back, announces nothing.
        const bool announces = object && text != about->text(QAccessible::Description);
        told.push_back({QAccessible::DescriptionChanged, object, -1, text, announces});
    }
};
#endif

QStringList announcements()
{
    QStringList texts;
    for (const Told& event : told)
        if (event.announces)
            texts << event.text;
    return texts;
}

// The focus told of an item inside `view`: the names of the items, in order.
QStringList itemsFocusedIn(QObject* view)
{
    QStringList names;
    for (const Told& event : told)
        if (event.type == QAccessible::Focus && event.object == view && event.child >= 0)
            names << event.text;
    return names;
}

// Where the first event told that `matches` stands: after all when none does.
template <typename Matches>
std::size_t firstTold(Matches matches)
{
    std::size_t at = 0;
    while (at < told.size() && !std::invoke(matches, told[at]))
        ++at;
    return at;
}

// The focus told of `object` itself, or of an item inside it.
std::function<bool(const Told&)> focusIn(QObject* object, bool onAnItem)
{
    return [object, onAnItem](const Told& event) {
        return event.type == QAccessible::Focus && event.object == object && (event.child >= 0) == onAnItem;
    };
}

// Where the last event told that `matches` stands: before all when none does.
template <typename Matches>
std::ptrdiff_t lastTold(Matches matches)
{
    std::ptrdiff_t at = std::ssize(told) - 1;
    while (at >= 0 && !std::invoke(matches, told[static_cast<std::size_t>(at)]))
        --at;
    return at;
}

// What a screen reader says of the focused box, in order, as one text: each
// announcement as it goes out, a new name of the box told while it has the
// focus (where a screen reader hears that), and the box's name as it takes
// the focus.
QString heardOfTheBox(QObject* box)
{
    QStringList texts;
    for (const Told& event : told)
        if (event.wentOut
            || (event.object == box && event.child < 0
                && ((event.type == QAccessible::NameChanged && event.objectHadTheFocus && Announcer::renamingIsHeard)
                    || event.type == QAccessible::Focus)))
            texts << event.text;
    return texts.join(u"。"_s);
}

// What is announced: `parts`, then the line where the box renamed after it is not heard.
QStringList announcedWith(QStringList parts, const QString& line)
{
    if (!Announcer::renamingIsHeard)
        parts << line;
    return parts.isEmpty() ? QStringList() : QStringList{parts.join(u"。"_s)};
}

// Notes each announcement in the order of the events, as it goes out, from
// the window opened on; what it told before is forgotten.
void noteAnnouncements(const FormmainFixture& f)
{
    QCoreApplication::processEvents();
    told.clear();
    QObject::connect(f.window->findChild<Announcer*>(), &Announcer::announced, f.window.get(), [](const QString& text) {
        told.push_back({QAccessible::InvalidEvent, nullptr, -1, text, false, false, true});
    });
}

// A lesson chosen in the list, and what the learner hears of it.
struct LessonChoice {
    std::function<void(const FormmainFixture&)> choose;
    QString caption;
    QString line;
};

QStringList namesToldOf(QObject* object)
{
    QStringList names;
    for (const Told& event : told)
        if (event.type == QAccessible::NameChanged && event.object == object)
            names << event.text;
    return names;
}

} // namespace

class AccessibilityTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void eachJudgedChunkAndLessonIsAnnounced();
    void anotherWindowGoneTakesNoAnnouncementsWithIt();
    void tabToTheListTellsOfTheCaptionOnShow_data();
    void tabToTheListTellsOfTheCaptionOnShow();
    void theListHasEveryLessonAndMarksOnlyTheChosenOne();
    void aLessonChosenInTheListSaysItsLineOnce_data();
    void aLessonChosenInTheListSaysItsLineOnce();
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    void theBoxBackAfterAnAnnouncementHasItsOwnDescription();
#endif
    void theCompletionMessageIsAnAlertThatSaysItsTextOnce();
    void aStatisticIsRenamedOnlyWhenItsNumberChanges();
    void aScreenReaderHearsWhatTheLearnerSees();
    void theBoxIsNamedAfterTheLineOnShowAtEveryMoment();
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    void withoutQtsConnectionAnAnnouncementIsTheBoxsOwnDescription();
#endif

private:
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    BusListener busListener;
#endif
};

void AccessibilityTest::initTestCase()
{
    // Qt's bridge turns on once it has joined the accessibility bus.
    QTRY_VERIFY2(QAccessible::isActive(), "Qt's accessibility bridge is off: no session or accessibility bus?");
    QAccessible::installUpdateHandler(record);
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    QVERIFY(QDBusConnection(u"a11y"_s).connect(QString(), QString(), u"org.a11y.atspi.Event.Object"_s,
                                               u"PropertyChange"_s, &busListener, SLOT(propertyChanged(QDBusMessage))));
#endif
}

void AccessibilityTest::init()
{
    told.clear();
}

void AccessibilityTest::eachJudgedChunkAndLessonIsAnnounced()
{
    FormmainFixture f;
    noteAnnouncements(f);
    // Nothing while a chunk is typed, nor with the seconds.
    f.commit(u"一丁"_s);
    f.tick(61);
    QCoreApplication::processEvents();
    QCOMPARE(announcements(), QStringList());
    QCOMPARE(heardOfTheBox(f.input()), QString());

    // Each judged chunk: the error count when it changed, then the new line,
    // once, as the box is renamed after it.
    f.commit(u"×工丐功×正焉下"_s);
    QTRY_COMPARE(f.input()->accessibleName(), u"邪互巧上忐卡叔督止些"_s);
    f.typeLine();
    QTRY_COMPARE(announcements(),
                 announcedWith({u"错字数 2"_s}, u"邪互巧上忐卡叔督止些"_s)
                     + announcedWith({}, u"此龄此的年和作匕重使"_s));
    QTRY_COMPARE(heardOfTheBox(f.input()), u"错字数 2。邪互巧上忐卡叔督止些。此龄此的年和作匕重使"_s);

    // A lesson clicked while the box has the focus: its caption, then its first line.
    told.clear();
    f.clickLesson(6);
    QTRY_COMPARE(announcements(), announcedWith({u"五笔四区"_s}, u"方立水炎之说就变这六"_s));
    QTRY_COMPARE(heardOfTheBox(f.input()), u"五笔四区。方立水炎之说就变这六"_s);
}

void AccessibilityTest::anotherWindowGoneTakesNoAnnouncementsWithIt()
{
    FormmainFixture f;
    delete new Formmain;
    f.typeLine({3});
    QTRY_COMPARE(announcements(), announcedWith({u"错字数 1"_s}, u"邪互巧上忐卡叔督止些"_s));
}

void AccessibilityTest::tabToTheListTellsOfTheCaptionOnShow_data()
{
    QTest::addColumn<bool>("lastChosen"); // the last lesson chosen with End first
    QTest::addColumn<QString>("caption");
    QTest::newRow("nothing chosen") << false << u"简单一区"_s;
    QTest::newRow("the last lesson chosen") << true << u"文章练习"_s;
}

void AccessibilityTest::tabToTheListTellsOfTheCaptionOnShow()
{
    QFETCH(bool, lastChosen);
    QFETCH(QString, caption);
    FormmainFixture f;
    if (lastChosen) {
        QTest::keyClick(f.input(), Qt::Key_Tab);
        QTest::keyClick(f.list(), Qt::Key_End);
        QTRY_COMPARE(QApplication::focusWidget(), f.input());
    }
    told.clear();
    QTest::keyClick(f.input(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), f.list());
    // Told once: Qt tells of the list's focus, then the window of the item
    // on show, which a screen reader reads last.
    QTRY_COMPARE(itemsFocusedIn(f.list()), QStringList{caption});
    QTest::qWait(50);
    QCOMPARE(itemsFocusedIn(f.list()), QStringList{caption});
    QVERIFY(firstTold(focusIn(f.list(), false)) < firstTold(focusIn(f.list(), true)));
    QTest::keyClick(f.list(), Qt::Key_End);
    QTRY_COMPARE(QApplication::focusWidget(), f.input());
}

void AccessibilityTest::theListHasEveryLessonAndMarksOnlyTheChosenOne()
{
    FormmainFixture f;
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(f.list());
    QCOMPARE(list->role(), QAccessible::List);
    QStringList captions;
    for (int row = 0; row < list->childCount(); ++row) {
        QAccessibleInterface* caption = list->child(row);
        captions << caption->text(QAccessible::Name);
        QCOMPARE(caption->role(), QAccessible::ListItem);
        QCOMPARE(list->indexOfChild(caption), row);
        QCOMPARE(list->child(row), caption);
        // Nothing is chosen yet: no caption is marked, not even as not chosen.
        QVERIFY(!caption->state().selectable);
        // Only the caption on show is on screen.
        QCOMPARE(bool(caption->state().invisible), row != 0);
    }
    QCOMPARE(captions.size(), 9);
    QCOMPARE(captions.first(), u"简单一区"_s);
    QCOMPARE(captions.last(), u"文章练习"_s);
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    // Screen readers count the items on show unless told how many there are.
    QAccessibleAttributesInterface* attributes = list->attributesInterface();
    QVERIFY(attributes);
    const auto custom = attributes->attributeValue(QAccessible::Attribute::Custom).value<QHash<QString, QString>>();
    QCOMPARE(custom.value(u"setsize"_s), u"9"_s);
#endif

    f.clickLesson(6);
    QVERIFY(list->child(6)->state().selected);
    QVERIFY(list->child(6)->state().selectable);
    QVERIFY(!list->child(5)->state().selectable);
    QCOMPARE(list->child(6)->rect().center(), f.list()->viewport()->mapToGlobal(f.list()->viewport()->rect().center()));
    QCOMPARE(list->childAt(list->child(6)->rect().center().x(), list->child(6)->rect().center().y()), list->child(6));
    QTest::keyClick(f.input(), Qt::Key_Tab);
    QCOMPARE(list->focusChild(), list->child(6));
    QVERIFY(list->child(6)->state().focused);
}

void AccessibilityTest::aLessonChosenInTheListSaysItsLineOnce_data()
{
    // Each row chooses after the choices of the rows before it.
    QTest::addColumn<std::vector<LessonChoice>>("choices"); // the last one's is heard
    const LessonChoice choices[] = {
        {[](const FormmainFixture& f) { QTest::keyClick(f.list(), Qt::Key_End); }, u"文章练习"_s,
         u"清晨的小城很安静，街"_s},
        {[](const FormmainFixture& f) { QTest::keyClick(f.list(), Qt::Key_Up); }, u"五笔五区"_s,
         u"忆子妇双比敢恨怪尼也"_s},
        {[](const FormmainFixture& f) { f.clickLesson(3); }, u"五笔一区"_s, u"大三七开末左夺寺于基"_s},
    };
    const char* names[] = {"End", "Up", "a click"};
    for (std::size_t row = 0; row < std::size(choices); ++row)
        QTest::newRow(names[row]) << std::vector<LessonChoice>(choices, choices + row + 1);
}

void AccessibilityTest::aLessonChosenInTheListSaysItsLineOnce()
{
    // The box, taking the focus back, says its name, the new line; the
    // caption is announced after it.
    QFETCH(std::vector<LessonChoice>, choices);
    FormmainFixture f;
    noteAnnouncements(f);
    for (const LessonChoice& choice : choices) {
        QTest::keyClick(f.input(), Qt::Key_Tab);
        told.clear();
        choice.choose(f);
        QTRY_COMPARE(QApplication::focusWidget(), f.input());
        QTRY_COMPARE(announcements(), QStringList{choice.caption});
        QTest::qWait(50);
    }
    const LessonChoice& heard = choices.back();
    QCOMPARE(heardOfTheBox(f.input()), heard.line + u"。"_s + heard.caption);
    // Announcing the focus would cut the announcement short.
    QVERIFY(firstTold(focusIn(f.input(), false)) < firstTold(&Told::wentOut));
}

#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
void AccessibilityTest::theBoxBackAfterAnAnnouncementHasItsOwnDescription()
{
    FormmainFixture f;
    const QString ownDescription = f.input()->accessibleDescription();
    f.typeLine({3});
    QTRY_COMPARE(announcements(), announcedWith({u"错字数 1"_s}, u"邪互巧上忐卡叔督止些"_s));
    QTest::keyClick(f.input(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), f.list());
    QTest::qWait(50);
    told.clear();
    QTest::keyClick(f.list(), Qt::Key_Tab);
    QTRY_COMPARE(QApplication::focusWidget(), f.input());
    // Its own description once more: a screen reader says it with the box,
    // not the last announcement.
    const auto ownDescriptionOfTheBox = [&](const Told& event) {
        return event.type == QAccessible::DescriptionChanged && event.object == f.input()
            && event.text == ownDescription;
    };
    QTRY_VERIFY(firstTold(ownDescriptionOfTheBox) < told.size());
    QTest::qWait(50);
    QCOMPARE(announcements(), QStringList());
}
#endif

void AccessibilityTest::theCompletionMessageIsAnAlertThatSaysItsTextOnce()
{
    FormmainFixture f;
    f.clickLesson(7);
    f.typeLine();
    f.typeLine();
    QString name, description;
    QStringList unlabelledTexts;
    f.onCompletionMessage([&](QMessageBox* box) {
        QAccessibleInterface* message = QAccessible::queryAccessibleInterface(box);
        name = message->text(QAccessible::Name);
        description = message->text(QAccessible::Description);
        // A screen reader reads an alert's description, and the texts in it
        // that label nothing: the message's text must be only one of them.
        for (int i = 0; i < message->childCount(); ++i) {
            QAccessibleInterface* part = message->child(i);
            if (part->role() == QAccessible::StaticText && !part->text(QAccessible::Name).isEmpty()
                && part->relations(QAccessible::Labelled).isEmpty())
                unlabelledTexts << part->text(QAccessible::Name);
        }
        box->button(QMessageBox::Ok)->click();
    });
    f.commit(u"纪弛绿经"_s);
    QTRY_COMPARE(f.completion.count, 1);
    QCOMPARE(name, u"Kestrova"_s);
    QCOMPARE(description, u"练习完成！"_s);
    QCOMPARE(unlabelledTexts, QStringList());
    QTRY_COMPARE(f.shown("text"), defaultLine);
}

void AccessibilityTest::aStatisticIsRenamedOnlyWhenItsNumberChanges()
{
    FormmainFixture f;
    f.timer()->stop();
    auto* minutes = f.control("totletime");
    told.clear();
    // The minutes are shown every second.
    f.tick(30);
    QCOMPARE(namesToldOf(minutes), QStringList());
    f.tick();
    const QStringList renamed = namesToldOf(minutes);
    QVERIFY(!renamed.isEmpty());
    for (const QString& name : renamed)
        QCOMPARE(name, u"总练习时间 1 分钟"_s);
}

void AccessibilityTest::aScreenReaderHearsWhatTheLearnerSees()
{
    FormmainFixture f;
    QStringList announced;
    QObject::connect(f.window->findChild<Announcer*>(), &Announcer::announced,
                     [&announced](const QString& text) { announced << text; });
    auto name = [](QObject* control) {
        return QAccessible::queryAccessibleInterface(control)->text(QAccessible::Name);
    };

    // The box is named after the line; the statistics and the list say what they are.
    QCOMPARE(name(f.input()), defaultLine);
    QCOMPARE(name(f.list()), u"课程选择"_s);
    QCOMPARE(name(f.control("texterror")), u"错字数 0"_s);
    QCOMPARE(name(f.control("inputsd")), u"输入速度 每分钟 0 字"_s);
    QCOMPARE(name(f.control("totletime")), u"总练习时间 0 分钟"_s);
    QCOMPARE(name(f.control<QWidget>("Image1")), u"简单码左手键位图"_s);
    QCOMPARE(name(f.control<QWidget>("Image2")), u"五笔字根键盘图"_s);
    QVERIFY(f.control<QWidget>("Image1")->isVisible());

    // Nothing while a chunk is typed, nor with the seconds; each judged chunk
    // gives the error count when it changed, and the box is named after the
    // new line.
    f.commit(u"一丁"_s);
    f.tick(61);
    QCoreApplication::processEvents();
    QVERIFY(announced.isEmpty());
    f.commit(u"×工丐功×正焉下"_s);
    QTRY_COMPARE(name(f.input()), u"邪互巧上忐卡叔督止些"_s);
    f.typeLine();
    QTRY_COMPARE(name(f.input()), u"此龄此的年和作匕重使"_s);
    QCOMPARE(announced,
             announcedWith({u"错字数 2"_s}, u"邪互巧上忐卡叔督止些"_s) + announcedWith({}, u"此龄此的年和作匕重使"_s));
    QCOMPARE(name(f.control("texterror")), u"错字数 2"_s);
    QCOMPARE(name(f.control("totletime")), u"总练习时间 1 分钟"_s);

    // A lesson clicked: its caption, and the box named after its first line.
    announced.clear();
    f.clickLesson(6);
    QTRY_COMPARE(announced, announcedWith({u"五笔四区"_s}, u"方立水炎之说就变这六"_s));
    QTRY_COMPARE(name(f.input()), u"方立水炎之说就变这六"_s);

    // The completion message speaks for itself; after OK the box takes the
    // focus back, and its name, the new line, is said with it.
    f.typeLessonUpToItsLastCharacter();
    QCoreApplication::processEvents();
    announced.clear();
    f.dismissCompletionWithOk();
    f.commit(u"经"_s);
    QTRY_COMPARE(f.shown("text"), defaultLine);
    QTRY_COMPARE(QApplication::focusWidget(), f.input());
    QCOMPARE(name(f.input()), defaultLine);
    QCoreApplication::processEvents();
    QVERIFY(announced.isEmpty());
    QCOMPARE(f.completion.count, 1);
}

void AccessibilityTest::theBoxIsNamedAfterTheLineOnShowAtEveryMoment()
{
    // Whatever a screen reader reads again of the focused box (where am I)
    // gives the line on show. Orca 48 keeps the text of a control's label for
    // as long as it runs: the line is the box's own name, which a screen
    // reader reads afresh, and says as it changes.
    FormmainFixture f;
    noteAnnouncements(f);
    QAccessibleInterface* box = QAccessible::queryAccessibleInterface(f.input());
    QCOMPARE(box->relations(QAccessible::Label).size(), 0);
    QCOMPARE(box->text(QAccessible::Name), defaultLine);
    // The name the box had when it was last told to have the focus.
    const auto nameAtTheFocus = [&f] {
        const std::ptrdiff_t at = lastTold(focusIn(f.input(), false));
        return at < 0 ? QString() : told[static_cast<std::size_t>(at)].text;
    };

    // Renamed as the line changes under the focus: after the error count is
    // said, so that the line comes after it.
    f.typeLine({1});
    QCOMPARE(QApplication::focusWidget(), f.input());
    QTRY_COMPARE(box->text(QAccessible::Name), u"邪互巧上忐卡叔督止些"_s);
    QTRY_COMPARE(heardOfTheBox(f.input()), u"错字数 1。邪互巧上忐卡叔督止些"_s);
    told.clear();
    f.typeLine();
    QTRY_COMPARE(box->text(QAccessible::Name), u"此龄此的年和作匕重使"_s);
    QTRY_COMPARE(heardOfTheBox(f.input()), u"此龄此的年和作匕重使"_s);

    // Away and back, and after a lesson chosen while it is away.
    QTest::keyClick(f.input(), Qt::Key_Tab);
    QCOMPARE(box->text(QAccessible::Name), u"此龄此的年和作匕重使"_s);
    told.clear();
    QTest::keyClick(f.list(), Qt::Key_End);
    QCOMPARE(box->text(QAccessible::Name), u"清晨的小城很安静，街"_s);
    QTRY_COMPARE(QApplication::focusWidget(), f.input());
    QCOMPARE(nameAtTheFocus(), u"清晨的小城很安静，街"_s);

    // After the message the box has the default line for its name, whether
    // it took the focus back or never lost it (then the new name is said).
    f.typeLessonUpToItsLastCharacter();
    QTRY_COMPARE(box->text(QAccessible::Name), u"纪弛绿经"_s);
    f.dismissCompletionWithOk();
    f.commit(u"经"_s);
    QTRY_COMPARE(f.shown("text"), defaultLine);
    QTRY_COMPARE(QApplication::focusWidget(), f.input());
    QCOMPARE(box->text(QAccessible::Name), defaultLine);
}

#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
// Runs last: Qt's connection to the accessibility bus is gone for the rest of the run.
void AccessibilityTest::withoutQtsConnectionAnAnnouncementIsTheBoxsOwnDescription()
{
    QDBusConnection::disconnectFromBus(u"a11y"_s);
    FormmainFixture f;
    const QString ownDescription = f.input()->accessibleDescription();
    QStringList announced;
    QObject::connect(f.window->findChild<Announcer*>(), &Announcer::announced,
                     [&announced](const QString& text) { announced << text; });
    f.typeLine({3});
    QTRY_COMPARE(announced, QStringList{u"错字数 1。邪互巧上忐卡叔督止些"_s});
    const auto toldTheBoxTheErrors = [&](const Told& event) {
        return event.type == QAccessible::DescriptionChanged && event.object == f.input()
            && event.text == u"错字数 1。邪互巧上忐卡叔督止些"_s;
    };
    QVERIFY(firstTold(toldTheBoxTheErrors) < told.size());

    // The box has its own description back as it takes the focus back.
    QTest::keyClick(f.input(), Qt::Key_Tab);
    QTest::keyClick(f.list(), Qt::Key_Tab);
    QTRY_COMPARE(QApplication::focusWidget(), f.input());
    QCOMPARE(f.input()->accessibleDescription(), ownDescription);
}
#endif

QTEST_MAIN(AccessibilityTest)
#include "accessibility_test.moc"
