// SPDX-License-Identifier: GPL-3.0-or-later
#include "main_window.h"

#include "announcer.h"
#include "clock.h"
#include "completion_message.h"
#include "input_box_filter.h"
#include "lesson_list.h"
#include "line_label.h"
#include "radical_chart_panel.h"
#include "statistic_label.h"

#include <QFont>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTimer>

namespace {

const QString applicationTitle = QStringLiteral("Kestrova");

enum class Face { Song, Sans };

// Simplified Chinese faces asked for by name: left to fontconfig's fallback, a
// C.UTF-8 locale draws the ideographs with Japanese glyph forms. Windows has
// its own under its own names; Noto's serve where those are missing (Wine).
#ifdef Q_OS_WIN
const QStringList songFaces = {QStringLiteral("SimSun"), QStringLiteral("Noto Serif CJK SC")};
const QStringList sansFaces = {QStringLiteral("Microsoft YaHei"), QStringLiteral("Noto Sans CJK SC")};
#else
const QStringList songFaces = {QStringLiteral("Noto Serif CJK SC"), QStringLiteral("AR PL UMing CN")};
const QStringList sansFaces = {QStringLiteral("Noto Sans CJK SC"), QStringLiteral("WenQuanYi Zen Hei")};
#endif

QFont chineseFont(Face face, qreal pointSize)
{
    QFont font;
    if (face == Face::Song) {
        font.setFamilies(songFaces);
        font.setStyleHint(QFont::Serif);
    } else {
        font.setFamilies(sansFaces);
        font.setStyleHint(QFont::SansSerif);
    }
    font.setPointSizeF(pointSize);
    return font;
}

QString toQString(const std::u16string& text)
{
    return QString::fromStdU16String(text);
}

// The CJK faces' line is far taller than the 33-pixel box, and centring that
// line pushes the ideographs onto the lower frame. Top-align the text and move
// the baseline so that an ideograph's ink sits in the middle of the box.
void centreIdeographs(QLineEdit* box)
{
    const QFontMetricsF metrics(box->font());
    const QRectF ink = metrics.tightBoundingRect(QStringLiteral("国"));
    QStyleOptionFrame frame;
    frame.initFrom(box);
    frame.lineWidth = box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame, box);
    frame.state |= QStyle::State_Sunken;
    const int contentsTop = box->style()->subElementRect(QStyle::SE_LineEditContents, &frame, box).top();
    const int lineEditMargin = 1; // QLineEdit's own space above a top-aligned line
    const qreal wantedBaseline = box->height() / 2.0 - ink.center().y();
    box->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    box->setTextMargins(2, qRound(wantedBaseline - metrics.ascent()) - contentsTop - lineEditMargin, 0, 0);
}

template <typename Control>
Control* place(QWidget* window, const char* name, int x, int y, int width, int height)
{
    auto* control = new Control(window);
    control->setObjectName(QLatin1String(name));
    control->setGeometry(x, y, width, height);
    return control;
}

QLabel* placeLabel(QWidget* window, const char* name, const QString& caption, int x, int y, int width, int height)
{
    auto* label = place<QLabel>(window, name, x, y, width, height);
    label->setText(caption);
    return label;
}

StatisticLabel* placeStatistic(QWidget* window, const char* name, int x, int y, const QString& spokenPattern)
{
    auto* label = new StatisticLabel(window, spokenPattern);
    label->setObjectName(QLatin1String(name));
    label->move(x, y);
    label->setFont(chineseFont(Face::Sans, 18));
    label->showNumber(QStringLiteral("0"));
    return label;
}

} // namespace

Formmain::Formmain(Clock* clock)
    : clock(clock ? clock : new Clock(this))
{
    setWindowTitle(applicationTitle);
    setWindowIcon(QIcon(QStringLiteral(":/kestrova-32.png")));
    setFont(chineseFont(Face::Sans, 9));
    resize(492, 502);

    // Created in tab order; only inputtext and List1 take the focus.
    text = place<LineLabel>(this, "text", 24, 24, 0, 0);
    text->setFont(chineseFont(Face::Song, 21.75));
    text->setAccessibleDescription(QStringLiteral("要照着输入的一行文字"));

    inputtext = place<QLineEdit>(this, "inputtext", 24, 80, 313, 33);
    inputtext->setFont(chineseFont(Face::Song, 21.75));
    centreIdeographs(inputtext);
    inputFilter = new InputBoxFilter(inputtext, *this->clock);
    inputtext->setAccessibleDescription(QStringLiteral("照上面一行的文字在此输入"));

    placeLabel(this, "Label3", QStringLiteral("错字数："), 360, 72, 49, 17);
    placeLabel(this, "label4", QStringLiteral("课程选择："), 24, 424, 65, 17);

    texterror = placeStatistic(this, "texterror", 432, 64, QStringLiteral("错字数 %1"));
    texterror->setAccessibleDescription(QStringLiteral("本次练习的错字数"));

    placeLabel(this, "Label1", QStringLiteral("输入速度："), 360, 8, 65, 17);

    inputsd = placeStatistic(this, "inputsd", 400, 32, QStringLiteral("输入速度 每分钟 %1 字"));
    inputsd->setAccessibleDescription(QStringLiteral("输入速度，每分钟字数"));

    // The units keep clear of a number that grows into them: the speed and the
    // minutes have three digits soon enough.
    QLabel* speedUnit = placeLabel(this, "Label6", QStringLiteral("/分钟"), 432, 40, 57, 17);
    speedUnit->setFont(chineseFont(Face::Song, 9.75));
    speedUnit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    placeLabel(this, "Label2", QStringLiteral("Orlavine"), 256, 464, 193, 25);

    List1 = new LessonList(this, QRect(96, 424, 113, 17));
    List1->setObjectName(QStringLiteral("List1"));

    placeLabel(this, "Label5", QStringLiteral("总练习时间："), 360, 104, 81, 17);

    totletime = placeStatistic(this, "totletime", 400, 120, QStringLiteral("总练习时间 %1 分钟"));
    totletime->setAccessibleDescription(QStringLiteral("总练习时间，单位分钟"));

    QLabel* minutesUnit = placeLabel(this, "Label8", QStringLiteral("分钟"), 432, 128, 33, 17);
    minutesUnit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    new RadicalChartPanel(this);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // A coarse timer may share its wake-up with the cursor's blink; it is kept
    // aligned to whole seconds, so the minutes do not drift.
    Timer1->setTimerType(Qt::CoarseTimer);
    Timer1->setInterval(1000);

    completionMessage = new CompletionMessage(this, *this->clock);
    announcer = new Announcer(this, inputtext, text, texterror);

    connect(inputtext, &QLineEdit::textChanged, this, &Formmain::inputtextChanged);
    connect(List1, &LessonList::lessonChosen, this, &Formmain::List1SelectionChanged);
    connect(List1, &LessonList::finished, announcer, &Announcer::listDone);
    connect(Timer1, &QTimer::timeout, this, &Formmain::Timer1Tick);

    apply(drill.restart());
    Timer1->start();
    announcer->drillRestarted();
}

void Formmain::inputtextChanged(const QString& content)
{
    switch (phase) {
    case Phase::typing: {
        const DisplayState state = drill.inputChanged(std::u16string_view(
            reinterpret_cast<const char16_t*>(content.utf16()), static_cast<std::size_t>(content.size())));
        apply(state);
        announcer->inputJudged(state);
        return;
    }
    case Phase::awaitingOk:
        // What lands in the box belongs to no drill: keys already on their
        // way, say.
        if (!content.isEmpty())
            emptyInput();
        return;
    }
}

void Formmain::List1SelectionChanged(int row)
{
    switch (phase) {
    case Phase::typing: {
        // A composition open at the choice belongs to no lesson.
        inputFilter->dropComposition();
        const DisplayState state = drill.selectLesson(row);
        apply(state);
        announcer->lessonChosen(state, row >= 0 ? List1->item(row)->text() : QString());
        return;
    }
    case Phase::awaitingOk:
        // A lesson picked in the same burst as the finishing keystroke would
        // only be replaced by the default drill after OK.
        return;
    }
}

void Formmain::Timer1Tick()
{
    apply(drill.tick());
}

// The completion message, then the default drill.
void Formmain::completeDrill()
{
    completionMessage->ask();

    // As at start nothing is selected, so a click on any lesson, the one just
    // finished included, starts it. Clearing the selection starts nothing.
    {
        const QSignalBlocker quiet(List1);
        List1->clearSelection();
    }
    apply(drill.restart());
    phase = Phase::typing;
    inputtext->setReadOnly(false);
    // With no window manager to hand the keyboard back, the window takes it
    // itself; otherwise the next keys bypass the input method.
    activateWindow();
    announcer->drillRestarted();
}

// A code composing as the chunk is judged is the next line's first, unless
// the drill is over.
void Formmain::emptyInput()
{
    inputFilter->emptyBox(phase == Phase::typing);
}

void Formmain::apply(const DisplayState& state)
{
    // Over from the check that finishes it, the box emptied of its last chunk included.
    if (state.finished)
        phase = Phase::awaitingOk;
    if (state.errors)
        texterror->showNumber(toQString(*state.errors));
    if (state.speed)
        inputsd->showNumber(toQString(*state.speed));
    if (state.minutes)
        totletime->showNumber(toQString(*state.minutes));
    if (state.clearInput)
        emptyInput();
    if (state.line)
        text->showLine(toQString(*state.line));
    if (state.finished) {
        // Until the default drill is back the box takes no typing: keys on
        // their way belong to no drill, and the input method is asked to
        // commit nothing as the message takes the keyboard. (Qt 6.8 tells
        // the compositor of such commits on Wayland: sway would then count
        // the box's input method as still on after the message, and never
        // switch it on again for the box.)
        inputtext->setReadOnly(true);
        // The message's own event loop runs once the input box has finished
        // handling the change that completed the drill, not inside it.
        QMetaObject::invokeMethod(this, &Formmain::completeDrill, Qt::QueuedConnection);
    }
}
