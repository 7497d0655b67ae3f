// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart_shapes.h"

#include <QPainter>
#include <QPen>

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>

using namespace Qt::StringLiterals;

namespace {

QString quoted(QByteArrayView text)
{
    return u"\""_s + QString::fromUtf8(text) + u"\""_s;
}

// A number as the generator writes it, and nothing else: the whole of `text`
// must read as one, finite.
std::optional<qreal> numberIn(QByteArrayView text)
{
    // from_chars takes no notice of the locale and needs no terminating zero, so it can read in
    // the middle of the list. It stops at the first character that does not fit: "1.5.2" ends at
    // the second point, short of `last`, and is refused. It also reads "inf" and "nan", hence the
    // test for a finite value.
    double value = 0;
    const char* last = text.data() + text.size();
    const auto [end, error] = std::from_chars(text.data(), last, value);
    if (text.isEmpty() || error != std::errc() || end != last || !std::isfinite(value))
        return std::nullopt;
    return value;
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// How many numbers make one group of a command, 0 for Z. The largest answer, 6, is also the length
// of `values` in pathIn: a command with longer groups needs a longer array there.
std::size_t numbersOf(char command)
{
    switch (command) {
    case 'M':
    case 'L':
        return 2;
    case 'H':
    case 'V':
        return 1;
    case 'Q':
        return 4;
    case 'C':
        return 6;
    default:
        return 0;
    }
}

// SVG path data in absolute coordinates, with the commands the generator
// writes (M L H V C Q Z): each command's numbers in whole groups, further
// pairs after a move being lines, and after Z the pen back where its outline
// began, as SVG has it. What is wrong goes to `error`.
QPainterPath pathIn(QByteArrayView data, QString& error)
{
    QPainterPath path;
    // Qt's default is odd-even, which would leave a hole where two outlines wound the same way
    // overlap.
    path.setFillRule(Qt::WindingFill);
    // Stays 0 until the first command letter, which is how a path that does not begin with M is
    // noticed.
    char command = 0;
    std::array<qreal, 6> values{};
    std::size_t count = 0;
    int groups = 0; // since the last command letter
    QPointF at, start;
    // Checks the command being left, when another letter comes and once more at the end of the
    // data. Numbers still waiting in `values` mean a group cut short: "C1 2 3 4" is left with 4 of
    // its 6.
    const auto commandEnded = [&] {
        if (count != 0)
            error = u"%1 is left with %2 of its %3 numbers"_s.arg(QChar(command)).arg(count).arg(numbersOf(command));
        else if (command != 'Z' && groups == 0)
            error = u"%1 has no numbers"_s.arg(QChar(command));
        return error.isEmpty();
    };
    for (qsizetype i = 0; i < data.size() && error.isEmpty();) {
        const char c = data[i];
        if (c == ' ' || c == ',') {
            ++i;
            continue;
        }
        // An e can only belong to an exponent here, so a stray one goes on to the number branch
        // and is refused there as not a number.
        if (std::isalpha(static_cast<unsigned char>(c)) && c != 'e' && c != 'E') {
            if (command != 0 && !commandEnded())
                break;
            // strchr would also find the string's terminating zero, but a zero byte is no letter
            // and does not get this far.
            if (!std::strchr("MLHVCQZ", c)) {
                error = std::islower(static_cast<unsigned char>(c))
                    ? u"relative command %1: the list's paths are in absolute coordinates"_s.arg(QChar(c))
                    : u"unknown path command %1"_s.arg(QChar(c));
                break;
            }
            if (command == 0 && c != 'M') {
                error = u"a path begins with M, not %1"_s.arg(QChar(c));
                break;
            }
            command = c;
            groups = 0;
            ++i;
            if (command == 'Z') {
                path.closeSubpath();
                // H and V set one coordinate and take the other from `at`. In "M10 10 H50 V40 Z
                // H20" the last line runs to (20, 10); without this step it would run to (20, 40).
                at = start;
            }
            continue;
        }
        // The first character is taken whatever it is, a sign included, so the loop moves on and
        // an odd character is named in the error. Further on, a sign belongs to the number only
        // right after an e: "10-5" is 10 and -5, while "1e-5" is one number.
        qsizetype end = i + 1;
        while (end < data.size()
               && (isDigit(data[end]) || data[end] == '.' || data[end] == 'e' || data[end] == 'E'
                   || ((data[end] == '-' || data[end] == '+') && (data[end - 1] == 'e' || data[end - 1] == 'E'))))
            ++end;
        const QByteArrayView text = data.sliced(i, end - i);
        const std::optional<qreal> value = numberIn(text);
        if (!value)
            error = u"%1 is not a number"_s.arg(quoted(text));
        else if (command == 0)
            error = u"a path begins with M, not a number"_s;
        else if (command == 'Z')
            error = u"Z takes no numbers, and %1 follows it"_s.arg(quoted(text));
        if (!error.isEmpty())
            break;
        // `count` is below numbersOf(command) here, as a full group sets it back to 0 and a new
        // letter is refused while numbers are waiting; so the index stays inside the array.
        values[count++] = *value;
        i = end;
        if (count < numbersOf(command))
            continue;
        count = 0;
        ++groups;
        switch (command) {
        case 'M':
            at = start = {values[0], values[1]};
            path.moveTo(at);
            // Makes further pairs lines: "M0 0 10 0 10 10" is one move and two lines. `groups`
            // keeps the move's count, so a lone "M0 0" is not refused as an L without numbers.
            command = 'L';
            break;
        case 'L':
            at = {values[0], values[1]};
            path.lineTo(at);
            break;
        case 'H':
            at.setX(values[0]);
            path.lineTo(at);
            break;
        case 'V':
            at.setY(values[0]);
            path.lineTo(at);
            break;
        case 'Q':
            // The control points come first in the group and the end point last; the pen goes to
            // the end point.
            at = {values[2], values[3]};
            path.quadTo(values[0], values[1], at.x(), at.y());
            break;
        case 'C':
            at = {values[4], values[5]};
            path.cubicTo(values[0], values[1], values[2], values[3], at.x(), at.y());
            break;
        }
    }
    // No letter follows the last command, so it is checked here. `command` is still 0 only if the
    // data held nothing but spaces and commas.
    if (error.isEmpty() && command == 0)
        error = u"the path is empty"_s;
    else if (error.isEmpty())
        commandEnded();
    // After an error this holds what was drawn before the fault, so a caller has to look at
    // `error` before using it.
    return path;
}

// One line of a list, field by field. The first fault found is kept.
class LineReader {
public:
    explicit LineReader(QByteArrayView line)
        : rest(line)
    {
    }

    // Gives an empty view once the line is used up, which lets the callers tell a missing field
    // from a bad one. Only a space ends a field; a tab inside one stays part of it.
    QByteArrayView word()
    {
        rest = rest.trimmed();
        const qsizetype end = rest.indexOf(' ');
        const QByteArrayView found = rest.first(end < 0 ? rest.size() : end);
        rest = rest.sliced(found.size());
        return found;
    }
    qreal number(const char* what)
    {
        const QByteArrayView text = word();
        const std::optional<qreal> value = numberIn(text);
        if (!value)
            fail(text.isEmpty() ? u"no %1"_s.arg(QLatin1String(what))
                                : u"its %1 %2 is not a number"_s.arg(QLatin1String(what), quoted(text)));
        // A field that fails gives 0 and reading goes on: the caller looks at `error` once, after
        // the whole line, before it keeps anything.
        return value.value_or(0);
    }
    qreal positive(const char* what)
    {
        const qreal value = number(what);
        // A number that could not be read arrives here as 0 and fails a second time, but fail()
        // keeps the first reason, which is the telling one.
        if (value <= 0)
            fail(u"its %1 is not above 0"_s.arg(QLatin1String(what)));
        return value;
    }
    // #rrggbb.
    QColor colour(const char* what)
    {
        const QByteArrayView text = word();
        // Checked by hand because QColor::fromString also takes names such as "red" and other
        // lengths of hex. The size is tested first, so text[0] is not read from an empty field.
        const bool hex = text.size() == 7 && text[0] == '#' && std::all_of(text.begin() + 1, text.end(), [](char c) {
                             return std::isxdigit(static_cast<unsigned char>(c));
                         });
        if (!hex)
            fail(text.isEmpty() ? u"no %1"_s.arg(QLatin1String(what))
                                : u"its %1 %2 is not a colour #rrggbb"_s.arg(QLatin1String(what), quoted(text)));
        return hex ? QColor::fromString(QLatin1StringView(text)) : QColor();
    }
    // The rest of the line.
    QPainterPath path()
    {
        QString pathError;
        QPainterPath read = pathIn(rest.trimmed(), pathError);
        // The path takes all that is left of the line, so it has to be the last field, and no
        // end() is needed after it.
        rest = {};
        if (!pathError.isEmpty())
            fail(u"its path: "_s + pathError);
        return read;
    }
    void end()
    {
        if (!rest.trimmed().isEmpty())
            fail(u"%1 is left over"_s.arg(quoted(rest.trimmed())));
    }
    void fail(const QString& why)
    {
        if (error.isEmpty())
            error = why;
    }

    QString error;

private:
    // A view into the caller's line, cut from the front as fields are read: fields must be asked
    // for in the order they are written, and the line's bytes must outlive the reader.
    QByteArrayView rest;
};

bool isShape(QByteArrayView line)
{
    const QByteArrayView trimmed = line.trimmed();
    return !trimmed.isEmpty() && !trimmed.startsWith('#');
}

QSize sizeFrom(LineReader& read)
{
    // Declarators are evaluated from left to right, so the width is read before the height. As
    // arguments of one call, the two reads would have no set order.
    const qreal width = read.positive("width"), height = read.positive("height");
    if (read.error.isEmpty() && (width != std::trunc(width) || height != std::trunc(height)))
        read.fail(u"its width and height are not whole pixels"_s);
    read.end();
    return QSize(static_cast<int>(width), static_cast<int>(height));
}

// Hands over the lines that hold a shape or the size, until `each` returns false. Blank lines and
// # lines are passed over but counted, so the number is the line's place in the whole list, from
// 1.
template <typename Each>
void forEachLine(QByteArrayView list, Each each)
{
    int number = 0;
    for (QByteArrayView rest(list); !rest.isEmpty();) {
        const qsizetype end = rest.indexOf('\n');
        const QByteArrayView line = rest.first(end < 0 ? rest.size() : end);
        // Steps over the newline too; a last line without one uses up the rest and ends the loop.
        rest = rest.sliced(end < 0 ? rest.size() : end + 1);
        ++number;
        if (isShape(line) && !each(number, line))
            return;
    }
}

} // namespace

// Reads line by line and stops at the first fault. The size has to come before the shapes and only
// once; an empty `chart.size` stands for none read so far.
ChartShapes ChartShapes::read(QByteArrayView list)
{
    ChartShapes chart;
    forEachLine(list, [&chart](int number, QByteArrayView line) {
        LineReader read(line);
        const QByteArrayView kind = read.word();
        Shape shape;
        if (kind == "size") {
            if (!chart.size.isEmpty())
                read.fail(u"a second size"_s);
            chart.size = sizeFrom(read);
        } else if (chart.size.isEmpty() && (kind == "cell" || kind == "outline" || kind == "line")) {
            // The line's other fields stay unread, as the error already ends the reading. A word
            // that is no kind at all goes to the last branch instead and is reported as unknown.
            read.fail(u"a shape before the size"_s);
        } else if (kind == "cell") {
            shape.kind = Shape::Kind::Cell;
            const qreal x = read.number("x"), y = read.number("y");
            const qreal width = read.positive("width"), height = read.positive("height");
            shape.cell = QRectF(x, y, width, height);
            shape.radius = read.number("radius");
            shape.colour = read.colour("fill");
            shape.edge = read.colour("edge");
            read.end();
        } else if (kind == "outline") {
            shape.kind = Shape::Kind::Outline;
            shape.colour = read.colour("fill");
            // The characters that the outline draws must be there but are not kept: the path alone
            // is painted.
            if (read.word().isEmpty())
                read.fail(u"no characters"_s);
            shape.path = read.path();
        } else if (kind == "line") {
            shape.kind = Shape::Kind::Line;
            shape.colour = read.colour("colour");
            shape.width = read.positive("width");
            shape.path = read.path();
        } else {
            read.fail(u"no shape is called %1"_s.arg(quoted(kind)));
        }
        if (!read.error.isEmpty()) {
            chart.error = u"line %1: %2"_s.arg(number).arg(read.error);
            return false;
        }
        if (kind != "size")
            chart.shapes.push_back(std::move(shape));
        return true;
    });
    if (chart.error.isEmpty() && chart.size.isEmpty())
        chart.error = u"no size"_s;
    // Whole or not at all: shapes read before the fault are dropped with the size, so a caller
    // that paints regardless paints nothing.
    if (!chart.error.isEmpty()) {
        chart.size = {};
        chart.shapes.clear();
    }
    return chart;
}

// The callback always returns false, so only the first line that is neither blank nor a comment is
// looked at, and it must be the size. Faults further down go unnoticed here: a list can give its
// size and still be refused by read().
std::optional<QSize> ChartShapes::sizeOf(QByteArrayView list)
{
    std::optional<QSize> size;
    forEachLine(list, [&size](int, QByteArrayView line) {
        LineReader read(line);
        if (read.word() == "size") {
            const QSize found = sizeFrom(read);
            if (read.error.isEmpty())
                size = found;
        }
        return false;
    });
    return size;
}

void ChartShapes::paint(QPainter& painter) const
{
    // The list's order is the order of painting: a later shape covers an earlier one.
    for (const Shape& shape : shapes) {
        // The painter keeps its pen and brush from one shape to the next, so each case sets both,
        // even to none.
        switch (shape.kind) {
        case Shape::Kind::Cell: {
            // The fill, then the edge over it, the corners' radius in whole
            // percent of the cell's half sides: the way the charts were first
            // drawn, so that they look the same.
            const qreal across = std::trunc(shape.radius * 200 / shape.cell.width());
            const qreal down = std::trunc(shape.radius * 200 / shape.cell.height());
            painter.setPen(Qt::NoPen);
            painter.setBrush(shape.colour);
            painter.drawRoundedRect(shape.cell, across, down, Qt::RelativeSize);
            painter.setPen(QPen(shape.edge, 1, Qt::SolidLine, Qt::FlatCap, Qt::SvgMiterJoin));
            painter.setBrush(Qt::NoBrush);
            painter.drawRoundedRect(shape.cell, across, down, Qt::RelativeSize);
            break;
        }
        case Shape::Kind::Outline:
            painter.setPen(Qt::NoPen);
            painter.setBrush(shape.colour);
            painter.drawPath(shape.path);
            break;
        case Shape::Kind::Line:
            painter.setPen(QPen(shape.colour, shape.width, Qt::SolidLine, Qt::FlatCap, Qt::SvgMiterJoin));
            painter.setBrush(Qt::NoBrush);
            painter.drawPath(shape.path);
            break;
        }
    }
}
