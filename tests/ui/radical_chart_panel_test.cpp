#include "formmain_fixture.h"

#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QSvgRenderer>
#include <QXmlStreamReader>

using namespace Qt::StringLiterals;

namespace {

const QPoint chartMiddle(24 + 200, 152 + 120);
const QPoint footStrip(24 + 200, 152 + 256); // under the whole-keyboard chart, inside the left-hand one

QImage drawnAt(QWidget* widget, qreal ratio)
{
    QImage image(widget->size() * ratio, QImage::Format_ARGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    widget->render(&image);
    return image;
}

// How many device pixels of `widget` drawn at `ratio` differ clearly from its
// vector picture drawn straight at that ratio. A picture that went through a
// bitmap of the usual scale on its way loses its sharp edges and fine strokes.
int pixelsAwayFromThePicture(QWidget* widget, const QString& picture, qreal ratio)
{
    const QImage drawn = drawnAt(widget, ratio);
    QImage straight(drawn.size(), QImage::Format_ARGB32);
    straight.setDevicePixelRatio(ratio);
    straight.fill(Qt::white);
    QPainter painter(&straight);
    QSvgRenderer(picture).render(&painter, QRectF(QPointF(), widget->size()));
    painter.end();
    int differing = 0;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            differing += qAbs(qGray(drawn.pixel(x, y)) - qGray(straight.pixel(x, y))) > 64;
    return differing;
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
    FormmainFixture f;
    for (const auto& [name, picture] :
         {std::pair{"Image1", u":/left_hand_chart.svg"_s}, std::pair{"Image2", u":/keyboard_chart.svg"_s}}) {
        auto* chart = f.control<QWidget>(name);
        if (!chart->isVisible())
            f.clickAt(chartMiddle);
        QCOMPARE(chart->grab().size(), chart->size() * chart->devicePixelRatioF());
        for (const qreal ratio : {chart->devicePixelRatioF(), 2.0, 3.0})
            QCOMPARE(pixelsAwayFromThePicture(chart, picture, ratio), 0);
    }

    // The measure tells a chart drawn from a bitmap at the usual scale.
    QLabel bitmap;
    bitmap.setPixmap(QPixmap::fromImage(drawnAt(f.control<QWidget>("Image1"), 1)));
    bitmap.resize(400, 258);
    const int away = pixelsAwayFromThePicture(&bitmap, u":/left_hand_chart.svg"_s, 2);
    QVERIFY2(away > 1000, qPrintable(QString::number(away)));
}

void RadicalChartPanelTest::everyCharacterIsDrawnAsAnOutlineNotFromAFont()
{
    // Outlines look the same on every machine: no font can be missing, substituted
    // or drawn with another region's glyph forms.
    const struct {
        const char* picture;
        QStringList mustShow;
    } charts[] = {
        {":/left_hand_chart.svg",
         {u"一"_s, u"丨"_s, u"丿"_s, u"丶"_s, u"乙"_s, u"口"_s, u"木"_s, u"大"_s, u"米"_s, u"小"_s, u"水"_s, u"心"_s,
          u"Q"_s, u"B"_s}},
        {":/keyboard_chart.svg",
         {u"金"_s, u"王"_s, u"𠂇"_s, u"𧘇"_s, u"〢"_s, u"35"_s, u"11"_s, u"25"_s, u"我"_s, u"Z"_s, u"M"_s}},
    };
    for (const auto& chart : charts) {
        QFile file(QString::fromLatin1(chart.picture));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QXmlStreamReader svg(&file);
        QStringList drawn;
        while (!svg.atEnd()) {
            if (svg.readNext() != QXmlStreamReader::StartElement)
                continue;
            QVERIFY2(svg.name() != u"text"_s, chart.picture);
            if (svg.name() == u"path"_s && svg.attributes().hasAttribute(u"fill"_s)) {
                const bool hasOutline = svg.attributes().value(u"d"_s).size() > 10;
                svg.readNextStartElement();
                if (svg.name() == u"title"_s) {
                    drawn << svg.readElementText();
                    QVERIFY2(hasOutline, qPrintable(drawn.last()));
                }
            }
        }
        QVERIFY(!svg.hasError());
        for (const QString& character : chart.mustShow)
            QVERIFY2(drawn.contains(character), qPrintable(character));
        QVERIFY(QSvgRenderer(QString::fromLatin1(chart.picture)).isValid());
    }
}

QTEST_MAIN(RadicalChartPanelTest)
#include "radical_chart_panel_test.moc"
