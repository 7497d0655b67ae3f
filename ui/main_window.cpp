#include "main_window.h"

#include "announcer.h"
#include "completion_message.h"
#include "input_box_guard.h"
#include "lesson_catalogue.h"
#include "radical_chart_panel.h"

#include <QAccessible>
#include <QFont>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTimer>

namespace {

const QString applicationTitle = QStringLiteral("Kestrova");

enum class Face { Song, Sans };

// Simplified Chinese faces asked for by name: left to fontconfig's fallback, a
// C.UTF-8 locale draws the ideographs with Japanese glyph forms.
QFont chineseFont(Face face, qreal pointSize)
{
    QFont font;
    if (face == Face::Song) {
        font.setFamilies({QStringLiteral("Noto Serif CJK SC"), QStringLiteral("AR PL UMing CN")});
        font.setStyleHint(QFont::Serif);
    } else {
        font.setFamilies({QStringLiteral("Noto Sans CJK SC"), QStringLiteral("WenQuanYi Zen Hei")});
        font.setStyleHint(QFont::SansSerif);
    }
    font.setPointSizeF(pointSize);
    return font;
}

QString toQString(const std::u16string& text)
{
    return QString::fromStdU16String(text);
}

// A label that keeps its top-left corner and stays one line high while its
// width follows its text.
void showSelfSizing(QLabel* label, const QString& caption)
{
    label->setText(caption);
    label->resize(label->sizeHint());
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

QLabel* placeSelfSizing(QWidget* window, const char* name, const QString& caption, int x, int y, const QFont& font)
{
    auto* label = place<QLabel>(window, name, x, y, 0, 0);
    label->setFont(font);
    showSelfSizing(label, caption);
    return label;
}

// A screen reader reads a statistic by its name, which says what it counts
// ("%1" stands for the number): the caption beside it is a label of its own.
const char* const spokenAs = "spokenAs";

void showStatistic(QLabel* label, const QString& number)
{
    showSelfSizing(label, number);
    // The minutes are applied every second: a name set again tells assistive
    // technology of a change each time.
    const QString spoken = label->property(spokenAs).toString().arg(number);
    if (label->accessibleName() != spoken)
        label->setAccessibleName(spoken);
}

QLabel* placeStatistic(QWidget* window, const char* name, int x, int y, const QString& spokenPattern)
{
    auto* label = placeSelfSizing(window, name, QString(), x, y, chineseFont(Face::Sans, 18));
    label->setProperty(spokenAs, spokenPattern);
    showStatistic(label, QStringLiteral("0"));
    return label;
}

} // namespace

Formmain::Formmain(QWidget* parent)
    : QWidget(parent)
{
    setWindowTitle(applicationTitle);
    setWindowIcon(QIcon(QStringLiteral(":/kestrova-32.png")));
    setFont(chineseFont(Face::Sans, 9));
    resize(492, 502);

    // Created in tab order; only inputtext and List1 take the focus.
    text = placeSelfSizing(this, "text", QString(), 24, 24, chineseFont(Face::Song, 21.75));
    text->setAccessibleDescription(QStringLiteral("要照着输入的一行文字"));

    inputtext = place<QLineEdit>(this, "inputtext", 24, 80, 313, 33);
    inputtext->setFont(chineseFont(Face::Song, 21.75));
    centreIdeographs(inputtext);
    inputGuard = new InputBoxGuard(inputtext);
    inputtext->setAccessibleDescription(QStringLiteral("照上面一行的文字在此输入"));
    // The line to type is the box's label: a screen reader says it whenever the
    // box takes the focus.
    text->setBuddy(inputtext);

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

    List1 = place<QListWidget>(this, "List1", 96, 424, 113, 17);
    List1->setSelectionMode(QAbstractItemView::SingleSelection);
    List1->setFrameShape(QFrame::NoFrame);
    List1->setUniformItemSizes(true);
    List1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Reached with Tab only: a click picks a lesson without taking the focus
    // from the box, so a composition there is not committed by the click.
    List1->setFocusPolicy(Qt::TabFocus);
    List1->setAttribute(Qt::WA_InputMethodEnabled, false);
    List1->setAccessibleName(QStringLiteral("课程选择"));
    // Each caption is exactly one visible line high, whatever face draws it:
    // no bottom row cut off, and no top of the next caption peeping in.
    const QSize captionLine(1, List1->contentsRect().height());
    for (const Lesson& lesson : LessonCatalogue::lessons())
        (new QListWidgetItem(toQString(std::u16string(lesson.caption)), List1))->setSizeHint(captionLine);
    // The caption on show is the current item, though nothing is selected: a
    // screen reader coming to the list by Tab finds an item to read.
    List1->setCurrentRow(0, QItemSelectionModel::NoUpdate);
    for (QWidget* clickable : {List1->viewport(), static_cast<QWidget*>(List1->verticalScrollBar())})
        clickable->installEventFilter(this);
    List1->installEventFilter(this);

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

    completionMessage = new CompletionMessage(this);
    announcer = new Announcer(this);

    connect(inputtext, &QLineEdit::textChanged, this, &Formmain::inputtextChanged);
    connect(List1, &QListWidget::itemSelectionChanged, this, &Formmain::List1SelectionChanged);
    connect(Timer1, &QTimer::timeout, this, &Formmain::Timer1Tick);

    apply(drill.restart());
    Timer1->start();
    inputtext->setFocus();
}

void Formmain::inputtextChanged(const QString& content)
{
    const DisplayState state = drill.inputChanged(std::u16string_view(
        reinterpret_cast<const char16_t*>(content.utf16()), static_cast<std::size_t>(content.size())));
    apply(state);
    announce(state);
}

void Formmain::List1SelectionChanged()
{
    // A lesson picked in the same burst as the finishing keystroke would only
    // be replaced by the default drill after OK.
    if (completionOwed)
        return;
    // A composition open at the choice belongs to no lesson.
    inputGuard->dropComposition();
    const QList<QListWidgetItem*> selected = List1->selectedItems();
    returnFocusToInput();
    const DisplayState state = drill.selectLesson(selected.isEmpty() ? -1 : List1->row(selected.first()));
    apply(state);
    announce(state, selected.isEmpty() ? QString() : selected.first()->text());
}

void Formmain::Timer1Tick()
{
    apply(drill.tick());
}

void Formmain::announceCompletion()
{
    // Keys that were already on their way when the drill finished belong to no drill.
    emptyInput();
    completionMessage->ask();
    completionOwed = false;

    // As at start nothing is selected, so a click on any lesson, the one just
    // finished included, starts it. Clearing the selection starts nothing.
    {
        const QSignalBlocker quiet(List1);
        List1->clearSelection();
    }
    emptyInput();
    apply(drill.restart());
    // With no window manager to hand the keyboard back, the window takes it
    // itself; otherwise the next keys bypass the input method.
    activateWindow();
    inputtext->setFocus();
}

// setText rather than clear: a judged chunk must leave no undo step behind,
// or undoing would type it again into the next line (and the history would
// grow for as long as the window is open).
void Formmain::emptyInput()
{
    inputtext->setText(QString());
}

bool Formmain::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == List1 || watched == List1->viewport() || watched == List1->verticalScrollBar())
        return listTakes(event);
    return QWidget::eventFilter(watched, event);
}

// The list is only where a lesson is picked: after a step or a click there,
// typing goes on in the box, even when the list moved nowhere.
bool Formmain::listTakes(QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease || event->type() == QEvent::MouseButtonDblClick) {
        returnFocusToInput();
    } else if (event->type() == QEvent::FocusIn) {
        // Once the view has told of its own focus.
        QMetaObject::invokeMethod(this, &Formmain::reportCurrentLesson, Qt::QueuedConnection);
    } else if (event->type() == QEvent::InputMethod) {
        return true;
    } else if (event->type() == QEvent::KeyPress) {
        const auto* press = static_cast<QKeyEvent*>(event);
        const int key = press->key();
        if (key == Qt::Key_Tab || key == Qt::Key_Backtab)
            return false;
        // A key that types reached the list behind the input method's back:
        // sending the focus to the box would leave the rest of its code to
        // compose a different character there. It does nothing.
        if (!press->text().isEmpty() && press->text().front().isPrint())
            return true;
        // From no selection the first arrow step starts the caption on show:
        // at start, the first lesson.
        if ((key == Qt::Key_Down || key == Qt::Key_Up) && List1->selectedItems().isEmpty()) {
            List1->setCurrentRow(List1->indexAt(QPoint(0, 0)).row());
            return true;
        }
        returnFocusToInput();
    }
    return false;
}

// An item view tells screen readers of its current item when that changes,
// not when the view takes the focus: they would name the list and not the
// caption on show.
void Formmain::reportCurrentLesson()
{
    if (!QAccessible::isActive() || !List1->hasFocus() || List1->currentRow() < 0)
        return;
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(List1);
    QAccessibleTableInterface* rows = list ? list->tableInterface() : nullptr;
    QAccessibleInterface* caption = rows ? rows->cellAt(List1->currentRow(), 0) : nullptr;
    if (!caption)
        return;
    QAccessibleEvent focus(List1, QAccessible::Focus);
    focus.setChild(list->indexOfChild(caption));
    QAccessible::updateAccessibility(&focus);
}

// Once the list has finished with the key or click at hand: a focus change
// made in the middle of it leaves a screen reader on the list.
void Formmain::returnFocusToInput()
{
    QMetaObject::invokeMethod(inputtext, qOverload<>(&QWidget::setFocus), Qt::QueuedConnection);
}

void Formmain::apply(const DisplayState& state)
{
    if (state.errors)
        showStatistic(texterror, toQString(*state.errors));
    if (state.speed)
        showStatistic(inputsd, toQString(*state.speed));
    if (state.minutes)
        showStatistic(totletime, toQString(*state.minutes));
    if (state.clearInput)
        emptyInput();
    if (state.line)
        showSelfSizing(text, toQString(*state.line));
    // The message's own event loop runs once the input box has finished
    // handling the change that completed the drill, not inside it.
    if (state.finished) {
        completionOwed = true;
        QMetaObject::invokeMethod(this, &Formmain::announceCompletion, Qt::QueuedConnection);
    }
}

// What a learner who cannot see the line needs to hear once it changes: a
// heading such as the lesson's caption, the error count if a check changed it,
// then the new line. Announced after the focus has settled, so that
// announcing the focus does not cut it short. (At start and after the
// completion message the focus comes back to the box, which is labelled by
// the line: that says it.)
void Formmain::announce(const DisplayState& state, const QString& heading)
{
    if (!state.line || state.line->empty())
        return;
    QStringList parts;
    if (!heading.isEmpty())
        parts << heading;
    if (state.errors)
        parts << texterror->accessibleName();
    parts << text->text();
    QMetaObject::invokeMethod(
        announcer, [this, spoken = parts.join(QStringLiteral("。"))] { announcer->announce(spoken); },
        Qt::QueuedConnection);
}
