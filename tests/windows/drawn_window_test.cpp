// SPDX-License-Identifier: GPL-3.0-or-later
// The window as Windows draws it: on the real Windows platform, which Wine
// draws on an X server, with the fonts that platform finds. The line is in a
// Song face, every character on show has its glyph (no empty boxes), and what
// is on the screen is what the window painted: the line, the statistics and
// the chart. The window is in the style of the Windows it runs on: Windows
// 11's own from Windows 11 on.
#include "main_window.h"
#include "test_clock.h"

#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRawFont>
#include <QScreen>
#include <QStyle>
#include <QTest>

#include <windows.h>

using namespace Qt::StringLiterals;

namespace {

// How many pixels of `image` inside `area` are darker than the window's background.
int inkIn(const QImage& image, const QRect& area)
{
    int ink = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            ink += qGray(image.pixel(x, y)) < 128;
    return ink;
}

// The build of Windows, as Windows itself reports it (GetVersionEx lies to a
// program without a manifest; RtlGetVersion never does).
DWORD windowsBuild()
{
    using RtlGetVersion = LONG(WINAPI*)(OSVERSIONINFOW*);
    const auto getVersion =
        reinterpret_cast<RtlGetVersion>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "RtlGetVersion"));
    OSVERSIONINFOW version{};
    version.dwOSVersionInfoSize = sizeof version;
    return getVersion && getVersion(&version) == 0 ? version.dwBuildNumber : 0;
}

} // namespace

class DrawnWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void theLineIsInASongFace();
    void everyCharacterOnShowHasItsGlyph();
    void theScreenShowsWhatTheWindowPainted();
    void theStyleIsTheSystemsOwn();

private:
    QLabel* label(const char* name) const { return window->findChild<QLabel*>(QLatin1String(name)); }

    TestClock clock;
    std::unique_ptr<Formmain> window;
};

void DrawnWindowTest::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), u"windows"_s);
    window = std::make_unique<Formmain>(&clock);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
}

void DrawnWindowTest::theLineIsInASongFace()
{
    // Windows' own Song face, or the Noto one that stands in for it under Wine.
    const QStringList songFaces{u"SimSun"_s, u"Noto Serif CJK SC"_s};
    for (const QWidget* control : {static_cast<QWidget*>(label("text")), window->findChild<QWidget*>(u"inputtext"_s)})
        QVERIFY2(songFaces.contains(QFontInfo(control->font()).family()),
                 qPrintable(control->objectName() + u": "_s + QFontInfo(control->font()).family()));
}

void DrawnWindowTest::everyCharacterOnShowHasItsGlyph()
{
    QStringList checked;
    for (const QLabel* shown : window->findChildren<QLabel*>()) {
        const QRawFont font = QRawFont::fromFont(shown->font(), QFontDatabase::SimplifiedChinese);
        for (const QChar character : shown->text())
            if (!character.isSpace())
                QVERIFY2(font.supportsCharacter(character),
                         qPrintable(u"%1 of %2 in %3"_s.arg(character).arg(shown->objectName(), font.familyName())));
        checked << shown->text();
    }
    const auto* lessons = window->findChild<QListWidget*>(u"List1"_s);
    const QRawFont listFont = QRawFont::fromFont(lessons->font(), QFontDatabase::SimplifiedChinese);
    for (int row = 0; row < lessons->count(); ++row)
        for (const QChar character : lessons->item(row)->text())
            QVERIFY2(listFont.supportsCharacter(character), qPrintable(lessons->item(row)->text()));
    QVERIFY2(checked.contains(u"一丁万工丐功鄢正焉下"_s), qPrintable(checked.join(u' ')));
}

void DrawnWindowTest::theScreenShowsWhatTheWindowPainted()
{
    QTest::qWait(200);
    const QImage painted = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QImage onScreen;
    // The window system may take a moment to show the last of it.
    QTRY_VERIFY_WITH_TIMEOUT(
        (onScreen = window->screen()->grabWindow(window->winId()).toImage().convertToFormat(QImage::Format_RGB32))
            == painted,
        5000);
    onScreen.save(QDir::temp().filePath(u"kestrova-drawn-window.png"_s));
    // The line, each statistic and the chart carry ink where they stand.
    for (const char* name : {"text", "texterror", "inputsd", "totletime", "Label1", "Label3", "Label5"}) {
        const QRect area = label(name)->geometry();
        QVERIFY2(inkIn(onScreen, area) > area.width() * area.height() / 50, name);
    }
    const QRect chart(24, 152, 400, 258);
    QVERIFY(inkIn(onScreen, chart) > chart.width() * chart.height() / 100);
}

void DrawnWindowTest::theStyleIsTheSystemsOwn()
{
    const DWORD build = windowsBuild();
    QVERIFY(build > 0);
    // Windows 11 is Windows 10.0 from build 22000 on.
    const QString expected = build >= 22000 ? u"windows11"_s : u"windowsvista"_s;
    QCOMPARE(window->style()->name(), expected);
    qInfo("Windows build %lu, style %s", build, qPrintable(window->style()->name()));
}

QTEST_MAIN(DrawnWindowTest)
#include "drawn_window_test.moc"
