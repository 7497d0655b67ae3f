// SPDX-License-Identifier: GPL-3.0-or-later
// What Kestrova for Windows tells a screen reader beyond its controls, on
// Qt's real Windows platform: each announcement on the window, which Qt
// raises as a UI Automation notification (Narrator and NVDA say those): from
// Qt 6.8 Qt's own announcement, before it a string value changed. Wine's UI
// Automation passes nothing on, so the events Qt would hand it are recorded
// here in its place.
#include "formmain_fixture.h"
#include "style_helper_window.h"

#include <QAccessible>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include <vector>

using namespace Qt::StringLiterals;

namespace {

struct Told {
    QAccessible::Event type;
    QObject* object;
    QVariant value;
};

// The update handler is a plain function: it records here.
std::vector<Told> told;

void record(QAccessibleEvent* event)
{
    QVariant value;
    if (event->type() == QAccessible::ValueChanged)
        value = static_cast<QAccessibleValueChangeEvent*>(event)->value();
#ifdef KESTROVA_ANNOUNCE_AS_ANNOUNCEMENT
    if (event->type() == QAccessible::Announcement)
        value = static_cast<QAccessibleAnnouncementEvent*>(event)->message();
#endif
    told.push_back({event->type(), event->object(), value});
}

// What went out as notifications on the window: the events Qt's UI
// Automation raises them for.
QStringList notifications(QObject* window)
{
#ifdef KESTROVA_ANNOUNCE_AS_ANNOUNCEMENT
    const QAccessible::Event notified = QAccessible::Announcement;
#else
    const QAccessible::Event notified = QAccessible::ValueChanged;
#endif
    QStringList texts;
    for (const Told& event : told)
        if (event.type == notified && event.object == window && event.value.typeId() == QMetaType::QString)
            texts << event.value.toString();
    return texts;
}

} // namespace

class AnnouncementTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void eachChangeOfTheLineIsNotifiedOnce();
};

void AnnouncementTest::initTestCase()
{
    makeTheStylesHelperWindow();
    // As when a screen reader listens: its first question through UI
    // Automation turns Qt's accessibility on.
    QPlatformAccessibility* automation = QGuiApplicationPrivate::platformIntegration()->accessibility();
    QVERIFY2(automation, "no accessibility on this platform");
    QAccessible::installUpdateHandler(record);
    automation->setActive(true);
    QVERIFY(QAccessible::isActive());
}

void AnnouncementTest::init()
{
    told.clear();
}

void AnnouncementTest::eachChangeOfTheLineIsNotifiedOnce()
{
    FormmainFixture f;
    // Nothing while a chunk is typed, nor with the seconds.
    f.commit(u"一丁"_s);
    f.tick(61);
    QCoreApplication::processEvents();
    QCOMPARE(notifications(f.window.get()), QStringList());

    // A judged chunk: the error count when it changed, then the new line.
    // UI Automation leaves a new name of the focused box to the screen
    // reader: the window says the line itself.
    f.commit(u"×工丐功×正焉下"_s);
    f.typeLine();
    QTRY_COMPARE(notifications(f.window.get()),
                 (QStringList{u"错字数 2。邪互巧上忐卡叔督止些"_s, u"此龄此的年和作匕重使"_s}));

    // A lesson clicked, the box keeping the focus: its caption, then its
    // first line. One chosen in the list: the box says its line as it takes
    // the focus back, named after it, and the caption is said after it.
    told.clear();
    f.clickLesson(6);
    QTRY_COMPARE(notifications(f.window.get()), QStringList{u"五笔四区。方立水炎之说就变这六"_s});
    told.clear();
    QTest::keyClick(f.input(), Qt::Key_Tab);
    QTest::keyClick(f.list(), Qt::Key_End);
    QTRY_COMPARE(QApplication::focusWidget(), f.input());
    QTRY_COMPARE(notifications(f.window.get()), QStringList{u"文章练习"_s});
    QCOMPARE(f.input()->accessibleName(), u"清晨的小城很安静，街"_s);
}

QTEST_MAIN(AnnouncementTest)
#include "announcement_test.moc"
