#include "formmain_fixture.h"

#include <QFile>
#include <QLabel>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace {

const QPoint chartMiddle(24 + 200, 152 + 120);
const QPoint footStrip(24 + 200, 152 + 256); // under the whole-keyboard chart, inside the left-hand one

// The chart alone, drawn at `ratio` on nothing: what the reference pictures hold.
QImage drawnAt(QWidget* chart, qreal ratio)
{
    QImage image((QSizeF(chart->size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    chart->render(&image, {}, {}, QWidget::DrawChildren);
    return image;
}

// How many device pixels of two pictures differ by more than a trace of
// antialiasing in any channel.
int pixelsApart(const QImage& drawn, const QImage& wanted)
{
    if (drawn.size() != wanted.size())
        return drawn.width() * drawn.height();
    const QImage a = drawn.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage b = wanted.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    int apart = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            apart += qAbs(qRed(p) - qRed(q)) > 8 || qAbs(qGreen(p) - qGreen(q)) > 8 || qAbs(qBlue(p) - qBlue(q)) > 8
                || qAbs(qAlpha(p) - qAlpha(q)) > 8;
        }
    return apart;
}

} // namespace

class RadicalChartPanelTest : public QObject {
    Q_OBJECT

private slots:
    void leftHandChartFirstAndEachClickSwaps();
    void clickMidLineLeavesTheDrillAndFocusAlone();
    void chartsSitAtTheirOwnSizeAndTheStripShowsTheWindow();
    void chartsAreDrawnAtTheDevicePixelRatio();
    void everyCharacterIsDrawnAsAnOutlineNotFromAFont();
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

    for (int click = 0; click < 3; ++click) {
        f.clickAt(chartMiddle);
        QCOMPARE(f.display(), before);
        QCOMPARE(QApplication::focusWidget(), f.input());
    }
    f.commit(u"上忐卡叔督止些"_s);
    QCOMPARE(f.shown("text"), u"此龄此的年和作匕重使"_s);
}

void RadicalChartPanelTest::chartsSitAtTheirOwnSizeAndTheStripShowsTheWindow()
{
    FormmainFixture f;
    auto* leftHand = f.control<QWidget>("Image1");
    auto* keyboard = f.control<QWidget>("Image2");
    QCOMPARE(QRect(leftHand->mapTo(f.window.get(), QPoint()), leftHand->size()), QRect(24, 152, 400, 258));
    QCOMPARE(QRect(keyboard->mapTo(f.window.get(), QPoint()), keyboard->size()), QRect(24, 152, 400, 254));

    f.clickAt(chartMiddle);
    const QImage window = f.window->grab().toImage();
    const qreal ratio = window.devicePixelRatio();
    const QColor background = f.window->palette().color(QPalette::Window);
    for (int x = 24; x < 424; x += 7)
        for (int y = 406; y < 410; ++y)
            QCOMPARE(window.pixelColor(QPointF(x, y).toPoint() * ratio), background);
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
        if (!chart->isVisible())
            f.clickAt(chartMiddle);
        QCOMPARE(chart->grab().size(), chart->size() * chart->devicePixelRatioF());
        for (const QString& ratio : {u"1"_s, u"1.25"_s, u"2"_s}) {
            const QImage wanted(QStringLiteral(KESTROVA_CHART_PICTURES "/%1@%2x.png").arg(picture, ratio));
            QVERIFY(!wanted.isNull());
            QCOMPARE(pixelsApart(drawnAt(chart, ratio.toDouble()), wanted), 0);
        }
    }

    // The measure tells a chart drawn from a bitmap of the usual scale.
    QLabel bitmap;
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
        for (const QString& character : chart.mustShow)
            QVERIFY2(drawn.contains(character), qPrintable(character));
    }
}

QTEST_MAIN(RadicalChartPanelTest)
#include "radical_chart_panel_test.moc"
