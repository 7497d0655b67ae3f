// SPDX-License-Identifier: GPL-3.0-or-later
#include "formmain_fixture.h"

#include <QImageReader>
#include <QImageWriter>
#include <QLibraryInfo>

using namespace Qt::StringLiterals;

namespace {

// Where each named control of the window lies, one "name x y width height" a
// line, in the order the window holds them. Qt's own parts of a control
// (qt_scrollarea_viewport and the like) are left out: their size is the style's,
// which another Qt draws otherwise.
QString controlGeometry(const QWidget& window)
{
    QStringList lines;
    for (const QWidget* control : window.findChildren<QWidget*>()) {
        const QString name = control->objectName();
        if (name.isEmpty() || name.startsWith(u"qt_"_s) || !control->isVisible())
            continue;
        const QRect at(control->mapTo(&window, QPoint(0, 0)), control->size());
        lines
            << u"%1 %2 %3 %4 %5"_s.arg(control->objectName()).arg(at.x()).arg(at.y()).arg(at.width()).arg(at.height());
    }
    return lines.join(u'\n');
}

QMap<QString, QRect> parseGeometry(const QString& text)
{
    QMap<QString, QRect> controls;
    for (const QString& line : text.split(u'\n', Qt::SkipEmptyParts)) {
        const QStringList f = line.split(u' ');
        if (f.size() == 5)
            controls.insert(f[0], QRect(f[1].toInt(), f[2].toInt(), f[3].toInt(), f[4].toInt()));
    }
    return controls;
}

QString qtMinor()
{
    const QVersionNumber v = QLibraryInfo::version();
    return u"%1.%2"_s.arg(v.majorVersion()).arg(v.minorVersion());
}

// The mean grey of each square of `block` pixels: a glyph's antialiased edge
// moves a square's mean by a few levels, a control moved or redrawn by many.
QList<int> blockMeans(const QImage& picture, int block)
{
    const QImage grey = picture.convertToFormat(QImage::Format_Grayscale8);
    QList<int> means;
    for (int y = 0; y + block <= grey.height(); y += block)
        for (int x = 0; x + block <= grey.width(); x += block) {
            int sum = 0;
            for (int dy = 0; dy < block; ++dy) {
                const uchar* row = grey.constScanLine(y + dy);
                for (int dx = 0; dx < block; ++dx)
                    sum += row[x + dx];
            }
            means << sum / (block * block);
        }
    return means;
}

} // namespace

// The picture of the window in the README is the window as it is drawn now.
class WindowPictureTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // A steady cursor, so that the picture does not depend on when it is taken.
        QApplication::setCursorFlashTime(0);
    }

    void pictureShowsTheWindowAsDrawn()
    {
        FormmainFixture f;
        QImage drawn = f.window->grab().toImage();
        const QString geometry = controlGeometry(*f.window);
        drawn.setText(u"Controls"_s, geometry);
        drawn.setText(u"Qt"_s, qtMinor());

        const QString writeTo = qEnvironmentVariable("KESTROVA_WRITE_WINDOW_PICTURE");
        if (!writeTo.isEmpty()) {
            QImageWriter writer(writeTo, "png");
            QVERIFY2(writer.write(drawn), qPrintable(writer.errorString()));
            return;
        }

        QImageReader reader(QStringLiteral(KESTROVA_WINDOW_PICTURE));
        const QImage kept = reader.read();
        QVERIFY2(!kept.isNull(), qPrintable(reader.errorString()));
        const QString remake = u" (bash scripts/screenshot.sh makes it again)"_s;

        // The layout: every control where the picture shows it. The window
        // places its controls itself, so a position moves with no font; labels
        // are sized to their text, which another release of a font may widen
        // by a pixel or two.
        QCOMPARE(kept.size(), drawn.size());
        const QMap<QString, QRect> pictured = parseGeometry(kept.text(u"Controls"_s));
        const QMap<QString, QRect> now = parseGeometry(geometry);
        QCOMPARE(now.keys(), pictured.keys());
        for (auto at = now.cbegin(); at != now.cend(); ++at) {
            const QRect was = pictured.value(at.key());
            const QRect is = at.value();
            const bool same = qAbs(is.x() - was.x()) <= 2 && qAbs(is.y() - was.y()) <= 2
                && qAbs(is.width() - was.width()) <= 4 && qAbs(is.height() - was.height()) <= 4;
            QVERIFY2(same, qPrintable(at.key() + u" moved"_s + remake));
        }

        // The pixels, where the same Qt drew both: another Qt's style draws
        // frames and list rows otherwise, with the layout unchanged.
        if (kept.text(u"Qt"_s) != qtMinor()) {
            qInfo("pixels not compared: the picture was drawn by Qt %s", qPrintable(kept.text(u"Qt"_s)));
            return;
        }
        const QList<int> was = blockMeans(kept, 8);
        const QList<int> is = blockMeans(drawn, 8);
        qsizetype differing = 0;
        for (qsizetype i = 0; i < is.size(); ++i)
            differing += qAbs(is[i] - was[i]) > 32;
        qInfo("%lld of %lld squares of 8 x 8 differ", static_cast<long long>(differing),
              static_cast<long long>(is.size()));
        QVERIFY2(differing * 100 <= is.size(), qPrintable(u"the window looks otherwise"_s + remake));
    }
};

QTEST_MAIN(WindowPictureTest)
#include "window_picture_test.moc"
