// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart_shapes.h"
#include "formmain_fixture.h"

#include <QFile>
#include <QLabel>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace {

// Checks two charts in the real window and the text lists they are painted from. The window tests
// click through to swap the charts, measure where they lie, and compare their rendering pixel by
// pixel with stored pictures at several scales. The list tests need no window: they pass text to
// ChartShapes::read and look at the error, size, shapes and pen position that come back. The two
// halves meet in the chart resources, whose lines are matched against a strict pattern and then
// read whole.
const QPoint chartMiddle(24 + 200, 152 + 120);
// Window coordinates: both charts start at (24, 152), the left-hand one 258 high and the other
// 254. This point's y is 408, so it lies inside rows 152 to 409 of the first but below row 405,
// the last of the second.
const QPoint footStrip(24 + 200, 152 + 256); // under the whole-keyboard chart, inside the left-hand one

// The chart alone, drawn at `ratio` on nothing: what the reference pictures hold.
QImage drawnAt(QWidget* chart, qreal ratio)
{
    // At 1.25 a height of 258 gives 322.5, which toSize() rounds to 323. The reference picture
    // must have that same rounded size, or the comparison fails as a whole.
    QImage image((QSizeF(chart->size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    // DrawChildren alone leaves out the window background, so untouched pixels stay transparent
    // and alpha can be compared too.
    chart->render(&image, {}, {}, QWidget::DrawChildren);
    return image;
}

// How many device pixels of two pictures differ by more than a trace of
// antialiasing in any channel.
int pixelsApart(const QImage& drawn, const QImage& wanted)
{
    // Pictures of unlike size count as wholly different. This also keeps the loop below from
    // reading outside the smaller one.
    if (drawn.size() != wanted.size())
        return drawn.width() * drawn.height();
    // One common format makes the channel values comparable, whatever format the reference was
    // loaded in.
    const QImage a = drawn.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage b = wanted.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    int apart = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            // The whole condition adds 0 or 1, so a pixel counts once however many channels
            // differ. A difference of 8 passes and 9 counts.
            apart += qAbs(qRed(p) - qRed(q)) > 8 || qAbs(qGreen(p) - qGreen(q)) > 8 || qAbs(qBlue(p) - qBlue(q)) > 8
                || qAbs(qAlpha(p) - qAlpha(q)) > 8;
        }
    return apart;
}

} // namespace

// Qt Test runs the private slots in the order declared, except that the one ending in _data
// supplies the rows for the test of the same name. Tests that need a window build their own
// fixture, so no chart or drill state carries over between them.
class RadicalChartPanelTest : public QObject {
    Q_OBJECT

private slots:
    void leftHandChartFirstAndEachClickSwaps();
    void clickMidLineLeavesTheDrillAndFocusAlone();
    void chartsSitAtTheirOwnSizeAndTheStripShowsTheWindow();
    void chartsAreDrawnAtTheDevicePixelRatio();
    void everyCharacterIsDrawnAsAnOutlineNotFromAFont();
    void theChartsListsReadWhole();
    void aBrokenListIsRefusedWithItsFault_data();
    void aBrokenListIsRefusedWithItsFault();
    void aPathClosedGoesOnFromWhereItBegan();
};

void RadicalChartPanelTest::leftHandChartFirstAndEachClickSwaps()
{
    FormmainFixture f;
    auto* leftHand = f.control<QWidget>("Image1");
    auto* keyboard = f.control<QWidget>("Image2");
    QVERIFY(leftHand->isVisible());
    QVERIFY(!keyboard->isVisible());

    f.clickAt(chartMiddle);
    QVERIFY(!leftHand->isVisible());
    QVERIFY(keyboard->isVisible());

    // The strip under the shorter chart belongs to neither picture.
    f.clickAt(footStrip);
    QVERIFY(keyboard->isVisible());

    f.clickAt(chartMiddle);
    QVERIFY(leftHand->isVisible());
    QVERIFY(!keyboard->isVisible());

    // A right click or a press that slides off the chart is no click.
    QTest::mouseClick(leftHand, Qt::RightButton, {}, {200, 120});
    // Press and release go straight to the chart in its own coordinates. The release at y 300 is
    // below its height of 258, so the button comes up outside.
    QTest::mousePress(leftHand, Qt::LeftButton, {}, {200, 120});
    QTest::mouseRelease(leftHand, Qt::LeftButton, {}, {200, 300});
    QVERIFY(leftHand->isVisible());
}

void RadicalChartPanelTest::clickMidLineLeavesTheDrillAndFocusAlone()
{
    FormmainFixture f;
    f.tick(31);
    f.typeLine({5});
    f.commit(u"邪互巧"_s);
    const QStringList before = f.display();
    QCOMPARE(before, (QStringList{u"邪互巧上忐卡叔督止些"_s, u"邪互巧"_s, u"1"_s, u"19"_s, u"1"_s}));

    // Three clicks swap the charts in both directions and end on the one not shown at first. The
    // drill is compared after each, so a disturbance cannot be undone by the next click.
    for (int click = 0; click < 3; ++click) {
        f.clickAt(chartMiddle);
        QCOMPARE(f.display(), before);
        QCOMPARE(QApplication::focusWidget(), f.input());
    }
    // The line has ten characters and three are already typed. These seven complete it only if the
    // clicks left the first three in the box, and the next line coming up shows that they did.
    f.commit(u"上忐卡叔督止些"_s);
    QCOMPARE(f.shown("text"), u"此龄此的年和作匕重使"_s);
}

void RadicalChartPanelTest::chartsSitAtTheirOwnSizeAndTheStripShowsTheWindow()
{
    FormmainFixture f;
    auto* leftHand = f.control<QWidget>("Image1");
    auto* keyboard = f.control<QWidget>("Image2");
    // mapTo gives the position within the window however deeply the chart is nested, and it works
    // for the hidden chart as well.
    QCOMPARE(QRect(leftHand->mapTo(f.window.get(), QPoint()), leftHand->size()), QRect(24, 152, 400, 258));
    QCOMPARE(QRect(keyboard->mapTo(f.window.get(), QPoint()), keyboard->size()), QRect(24, 152, 400, 254));

    f.clickAt(chartMiddle);
    const QImage window = f.window->grab().toImage();
    const qreal ratio = window.devicePixelRatio();
    const QColor background = f.window->palette().color(QPalette::Window);
    // The 254-high chart ends at row 405, while the taller one reached row 409. Rows 406 to 409
    // must therefore show plain window, sampled at every seventh column. The grab is in device
    // pixels, hence the multiplication by the ratio.
    for (int x = 24; x < 424; x += 7)
        for (int y = 406; y < 410; ++y)
            QCOMPARE(window.pixelColor(QPointF(x, y).toPoint() * ratio), background);
    // A point inside the chart must differ from the background, or a window that drew no chart at
    // all would pass the loop above.
    QVERIFY(window.pixelColor(QPoint(224, 300) * ratio) != background);
}

void RadicalChartPanelTest::chartsAreDrawnAtTheDevicePixelRatio()
{
    // The reference pictures are the charts as they were drawn, from SVG,
    // before they were painted from their shapes: the look is kept, at the
    // usual scale and at the scales of high-density screens. Tolerance: no
    // channel of any pixel further than 8 of 255 from the reference.
    FormmainFixture f;
    for (const auto& [name, picture] :
         {std::pair{"Image1", u"left_hand_chart"_s}, std::pair{"Image2", u"keyboard_chart"_s}}) {
        auto* chart = f.control<QWidget>(name);
        // The left-hand chart is visible at the start and needs no click. The second is hidden
        // when its turn comes, and one click brings it up.
        if (!chart->isVisible())
            f.clickAt(chartMiddle);
        QCOMPARE(chart->grab().size(), chart->size() * chart->devicePixelRatioF());
        for (const QString& ratio : {u"1"_s, u"1.25"_s, u"2"_s}) {
            const QImage wanted(QStringLiteral(KESTROVA_CHART_PICTURES "/%1@%2x.png").arg(picture, ratio));
            // A picture that cannot be loaded is reported here, rather than as a puzzling count of
            // differing pixels.
            QVERIFY(!wanted.isNull());
            QCOMPARE(pixelsApart(drawnAt(chart, ratio.toDouble()), wanted), 0);
        }
    }

    // The measure tells a chart drawn from a bitmap of the usual scale.
    QLabel bitmap;
    // A counter-example: the chart is drawn at scale 1 into a pixmap, then enlarged to scale 2.
    // The label is given the chart's own 400 x 258, so the result is 800 x 516 like the reference.
    // With another size pixelsApart would return the full area, and the check would pass without
    // measuring any blur.
    bitmap.setPixmap(QPixmap::fromImage(drawnAt(f.control<QWidget>("Image1"), 1)));
    bitmap.resize(400, 258);
    const int apart =
        pixelsApart(drawnAt(&bitmap, 2), QImage(QStringLiteral(KESTROVA_CHART_PICTURES "/left_hand_chart@2x.png")));
    QVERIFY2(apart > 1000, qPrintable(QString::number(apart)));
}

void RadicalChartPanelTest::everyCharacterIsDrawnAsAnOutlineNotFromAFont()
{
    // Outlines look the same on every machine: no font can be missing, substituted
    // or drawn with another region's glyph forms. A chart's shapes are cells,
    // outlines and lines; there is no text among them to draw with a font.
    const struct {
        const char* shapes;
        QStringList mustShow;
    } charts[] = {
        {":/left_hand_chart.shapes",
         {u"一"_s, u"丨"_s, u"丿"_s, u"丶"_s, u"乙"_s, u"口"_s, u"木"_s, u"大"_s, u"米"_s, u"小"_s, u"水"_s, u"心"_s,
          u"Q"_s, u"B"_s}},
        {":/keyboard_chart.shapes",
         {u"金"_s, u"王"_s, u"𠂇"_s, u"𧘇"_s, u"〢"_s, u"35"_s, u"11"_s, u"25"_s, u"我"_s, u"Z"_s, u"M"_s}},
    };
    // Anchored at both ends, so an unforeseen kind of line fails the test. Group 3 is the
    // character field of an outline; groups are numbered by their opening brackets, so adding one
    // before it means changing the captures below.
    const QRegularExpression shape(
        u"^(# .*|size \\d+ \\d+|cell( \\S+){7}|outline #\\S+ (\\S+) M[ MLHVCQZ0-9.-]+Z|line #\\S+ \\d+ M[ MLHV0-9.]+)$"_s);
    for (const auto& chart : charts) {
        QFile file(QString::fromLatin1(chart.shapes));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QStringList drawn;
        for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts)) {
            const QRegularExpressionMatch match = shape.match(line);
            QVERIFY2(match.hasMatch(), qPrintable(line.left(80)));
            if (match.hasCaptured(3))
                drawn << match.captured(3);
        }
        // The names are a sample, compared as whole fields: "35" must be one outline's field and
        // is not found by a "3" and a "5" apart.
        for (const QString& character : chart.mustShow)
            QVERIFY2(drawn.contains(character), qPrintable(character));
    }
}

void RadicalChartPanelTest::theChartsListsReadWhole()
{
    for (const auto& [resource, size] : {std::pair{":/left_hand_chart.shapes", QSize(400, 258)},
                                         std::pair{":/keyboard_chart.shapes", QSize(400, 254)}}) {
        QFile file{QString::fromLatin1(resource)};
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray list = file.readAll();
        const ChartShapes chart = ChartShapes::read(list);
        QVERIFY2(chart.error.isEmpty(), qPrintable(chart.error));
        QCOMPARE(chart.size, size);
        // sizeOf must agree with the full read on the same bytes.
        QCOMPARE(ChartShapes::sizeOf(list), std::optional<QSize>(size));
        // A floor rather than an exact count: a list cut short at a line end could still read
        // without error.
        QVERIFY(chart.shapes.size() > 40);
    }
}

void RadicalChartPanelTest::aBrokenListIsRefusedWithItsFault_data()
{
    QTest::addColumn<QByteArray>("list");
    QTest::addColumn<QString>("fault");
    const QByteArray head = "# a chart\nsize 40 30\n";
    const auto row = [&](const char* name, const QByteArray& list, const char* fault) {
        QTest::newRow(name) << list << QString::fromUtf8(fault);
    };
    row("no size", "# nothing\ncell 1 1 10 10 2 #ffffff #000000\n", "line 2: a shape before the size");
    row("empty", "", "no size");
    row("a second size", head + "size 10 10\n", "line 3: a second size");
    row("size in fractions", "size 40.5 30\n", "line 1: its width and height are not whole pixels");
    row("size of nothing", "size 0 30\n", "line 1: its width is not above 0");
    row("size left over", "size 40 30 2\n", "line 1: \"2\" is left over");
    row("a number with two points", head + "cell 1 1.5.5 10 10 2 #ffffff #000000\n",
        "line 3: its y \"1.5.5\" is not a number");
    row("a word for a number", head + "cell 1 one 10 10 2 #ffffff #000000\n", "line 3: its y \"one\" is not a number");
    row("a field missing", head + "cell 1 1 10 10 2 #ffffff\n", "line 3: no edge");
    row("a field left over", head + "cell 1 1 10 10 2 #ffffff #000000 9\n", "line 3: \"9\" is left over");
    row("a colour by name", head + "cell 1 1 10 10 2 white #000000\n",
        "line 3: its fill \"white\" is not a colour #rrggbb");
    row("a colour too short", head + "line #fff 3 M0 0 H10\n", "line 3: its colour \"#fff\" is not a colour #rrggbb");
    row("a line of no width", head + "line #202020 0 M0 0 H10\n", "line 3: its width is not above 0");
    row("an unknown shape", head + "circle 1 1 4\n", "line 3: no shape is called \"circle\"");
    row("an outline of no characters", head + "outline #000000\n", "line 3: no characters");
    row("an empty path", head + "outline #000000 一\n", "line 3: its path: the path is empty");
    row("a relative command", head + "outline #000000 一 M1 1l5 0Z\n",
        "line 3: its path: relative command l: the list's paths are in absolute coordinates");
    row("a relative move", head + "outline #000000 一 m1 1H5Z\n",
        "line 3: its path: relative command m: the list's paths are in absolute coordinates");
    row("an unknown command", head + "outline #000000 一 M1 1A2 2 0 0 1 5 5Z\n",
        "line 3: its path: unknown path command A");
    row("a path not begun with M", head + "outline #000000 一 L1 1H5Z\n",
        "line 3: its path: a path begins with M, not L");
    row("a sign alone in a path", head + "outline #000000 一 M1 1L5 -\n", "line 3: its path: \"-\" is not a number");
    // SVG's own grammar would split "2.2.2" into 2.2 and .2. Here it is refused as one malformed
    // number.
    row("a malformed number in a path", head + "outline #000000 一 M1 1L5 2.2.2Z\n",
        "line 3: its path: \"2.2.2\" is not a number");
    row("a curve cut short", head + "outline #000000 一 M1 1C2 2 3 3 4Z\n",
        "line 3: its path: C is left with 5 of its 6 numbers");
    row("a command with no numbers", head + "outline #000000 一 M1 1LZ\n", "line 3: its path: L has no numbers");
    row("numbers after Z", head + "outline #000000 一 M1 1H5Z 3\n",
        "line 3: its path: Z takes no numbers, and \"3\" follows it");
    // 1e999 is well formed but too large for a double, so it must be refused rather than reach the
    // path as infinity.
    row("a number out of range", head + "line #202020 3 M0 0 H1e999\n", "line 3: its path: \"1e999\" is not a number");
}

void RadicalChartPanelTest::aBrokenListIsRefusedWithItsFault()
{
    QFETCH(QByteArray, list);
    QFETCH(QString, fault);
    const ChartShapes chart = ChartShapes::read(list);
    QCOMPARE(chart.error, fault);
    // A refused list must hand over no shapes, not even those read before the fault.
    QVERIFY(chart.shapes.empty());
}

void RadicalChartPanelTest::aPathClosedGoesOnFromWhereItBegan()
{
    // A square closed at its corner, then a line straight down from that
    // corner: after Z the pen is where the outline began, not where it ended.
    const ChartShapes chart = ChartShapes::read("size 40 40\nline #000000 1 M10 10 H20 V20 Z V30\n");
    QVERIFY2(chart.error.isEmpty(), qPrintable(chart.error));
    // Checked before front(), which is undefined on an empty container.
    QCOMPARE(chart.shapes.size(), std::size_t(1));
    const QPainterPath& path = chart.shapes.front().path;
    QCOMPARE(path.currentPosition(), QPointF(10, 30));
    // Several pairs after a move are lines, several groups after a command more of the same.
    const ChartShapes repeated = ChartShapes::read("size 40 40\nline #000000 1 M0 0 5 5 C1 1 2 2 3 3 4 4 5 5 6 6\n");
    QVERIFY2(repeated.error.isEmpty(), qPrintable(repeated.error));
    QCOMPARE(repeated.shapes.front().path.currentPosition(), QPointF(6, 6));
    // The move and its implied line are two elements, and each of the two cubic curves adds three.
    // If the second group were dropped, the path would end at (3,3) with five.
    QCOMPARE(repeated.shapes.front().path.elementCount(), 2 + 6);
}

// Supplies main() with a QApplication, which the widgets need. The moc include follows because the
// Q_OBJECT class is defined in this source file, not in a header.
QTEST_MAIN(RadicalChartPanelTest)
#include "radical_chart_panel_test.moc"
