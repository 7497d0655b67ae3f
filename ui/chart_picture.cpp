/*
 * Paints a chart from a text list in which each line is one shape: a kind, then its fields,
 * separated by spaces. At each paint the widget splits the resource into lines and hands them on
 * in order, so a later shape lies over an earlier one. A reader uses up what it reads, so the
 * fields have to be asked for in the order they are written, path data last.
 */
#include "chart_picture.h"

#include <QByteArrayView>
#include <QColor>
#include <QPainter>
#include <QPainterPath>
#include <QResource>

#include <array>
#include <charconv>
#include <cmath>

namespace {

// Reads a chart's list field by field: words, numbers, colours and paths.
class ShapeReader {
public:
    explicit ShapeReader(QByteArrayView line)
        : rest(line)
    {
    }

    // Takes the next word off the front. At the end of the line it gives an empty view, which
    // number() turns into 0.
    QByteArrayView word()
    {
        rest = rest.trimmed();
        const qsizetype end = rest.indexOf(' ');
        const QByteArrayView found = rest.first(end < 0 ? rest.size() : end);
        rest = rest.sliced(found.size());
        return found;
    }
    qreal number() { return numberFrom(word()); }
    QColor colour() { return QColor::fromString(QLatin1StringView(word())); }

    // The rest of the line, as SVG path data in absolute coordinates.
    QPainterPath path()
    {
        QPainterPath path;
        // Subpaths that overlap and turn the same way stay filled; the default odd-even rule would
        // leave holes there.
        path.setFillRule(Qt::WindingFill);
        char command = 0;
        std::array<qreal, 6> values{};
        std::size_t count = 0;
        QPointF at;
        for (qsizetype i = 0; i < rest.size();) {
            const char c = rest[i];
            if (c == ' ' || c == ',') {
                ++i;
                continue;
            }
            if (QChar::isLetter(uchar(c))) {
                command = c;
                count = 0;
                ++i;
                if (command == 'Z')
                    path.closeSubpath();
                continue;
            }
            // The first character is taken whatever it is, so a leading minus belongs to the
            // number: "10-5" gives 10, then -5.
            qsizetype end = i + 1;
            while (end < rest.size() && (QChar::isDigit(uchar(rest[end])) || rest[end] == '.'))
                ++end;
            values[count++] = numberFrom(rest.sliced(i, end - i));
            i = end;
            // A command waits until its values are complete, draws, and sets the count back to 0,
            // so its letter need not be repeated: "L 1 2 3 4" draws two lines.
            switch (command) {
            case 'M':
            case 'L':
                if (count == 2) {
                    at = {values[0], values[1]};
                    command == 'M' ? path.moveTo(at) : path.lineTo(at);
                    // Further pairs after a move are lines.
                    command = 'L';
                    count = 0;
                }
                break;
            // `at` keeps the coordinate that the command leaves out: from (3, 4), "H 9" draws to
            // (9, 4).
            case 'H':
                at.setX(values[0]);
                path.lineTo(at);
                count = 0;
                break;
            case 'V':
                at.setY(values[0]);
                path.lineTo(at);
                count = 0;
                break;
            case 'Q':
                if (count == 4) {
                    at = {values[2], values[3]};
                    path.quadTo(values[0], values[1], at.x(), at.y());
                    count = 0;
                }
                break;
            case 'C':
                if (count == 6) {
                    at = {values[4], values[5]};
                    path.cubicTo(values[0], values[1], values[2], values[3], at.x(), at.y());
                    count = 0;
                }
                break;
            default:
                count = 0;
            }
        }
        return path;
    }

private:
    static qreal numberFrom(QByteArrayView text)
    {
        double value = 0;
        // Text that is not a number leaves the 0. The locale has no say in the decimal point.
        std::from_chars(text.data(), text.data() + text.size(), value);
        return value;
    }

    QByteArrayView rest;
};

void paintShape(QPainter& painter, QByteArrayView line)
{
    ShapeReader read(line);
    const QByteArrayView kind = read.word();
    if (kind == "cell") {
        const qreal x = read.number(), y = read.number(), width = read.number(), height = read.number();
        const qreal radius = read.number();
        const QColor fill = read.colour();
        const QColor edge = read.colour();
        // The fill, then the edge over it, the corners' radius in whole
        // percent of the cell's half sides: the way the charts were first
        // drawn, so that they look the same.
        const QRectF cell(x, y, width, height);
        // A radius of 4 in a cell 30 wide and 50 high gives 800 / 30 = 26.67, cut to 26 percent of
        // 15, or 3.9 across, and 16 percent of 25, or 4 down.
        const qreal across = std::trunc(radius * 200 / width), down = std::trunc(radius * 200 / height);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRoundedRect(cell, across, down, Qt::RelativeSize);
        painter.setPen(QPen(edge, 1, Qt::SolidLine, Qt::FlatCap, Qt::SvgMiterJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(cell, across, down, Qt::RelativeSize);
    } else if (kind == "outline") {
        painter.setPen(Qt::NoPen);
        painter.setBrush(read.colour());
        read.word(); // the characters the outline draws
        painter.drawPath(read.path());
    } else if (kind == "line") {
        // Read in a statement of its own: the colour stands before the width, and the order in
        // which a call's arguments are evaluated is not fixed.
        const QColor colour = read.colour();
        painter.setPen(QPen(colour, read.number(), Qt::SolidLine, Qt::FlatCap, Qt::SvgMiterJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(read.path());
    }
}

} // namespace

ChartPicture::ChartPicture(QWidget* panel, const QString& shapes, QSize size)
    : QWidget(panel)
    , shapes(shapes)
{
    resize(size);
}

void ChartPicture::paintEvent(QPaintEvent*)
{
    // Uncompressed in the program: read where it lies, with no copy.
    const QByteArray list = QResource(shapes).uncompressedData();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The last line may lack its newline: then all that remains is painted and the view becomes
    // empty, which ends the loop.
    for (QByteArrayView rest(list); !rest.isEmpty();) {
        const qsizetype end = rest.indexOf('\n');
        paintShape(painter, rest.first(end < 0 ? rest.size() : end));
        rest = rest.sliced(end < 0 ? rest.size() : end + 1);
    }
}
