// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "completion_message.h"
#include "main_window.h"
#include "test_clock.h"
#include "test_input_context.h"

#include <QApplication>
#include <QFontInfo>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QtGui/private/qguiapplication_p.h>
#include <QtWidgets/private/qlineedit_p.h>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

// What the completion message showed, and what the window showed behind it.
struct CompletionSeen {
    int count = 0;
    QString message;
    QString title;
    QMessageBox::Icon icon = QMessageBox::Information;
    int buttons = 0;
    QString lineBehind;
    QString inputBehind;
    QStringList families; // of the label showing the message's text, and of its button
};

// Drives the real window the way a learner does and reads back what it
// shows. Its short waits read the fixture's clock, and the fixture stands in
// for the input method.
class FormmainFixture {
public:
    FormmainFixture()
        : window(std::make_unique<Formmain>(&clock))
    {
        window->show();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }

    template <typename Control = QLabel>
    Control* control(const char* name) const
    {
        auto* found = window->findChild<Control*>(QLatin1String(name));
        // A missing control fails the test at hand; a stand-in lets that test
        // end without a crash, so that the others still run.
        if (!QTest::qVerify(found != nullptr, name, "no control of that name and kind", __FILE__, __LINE__)) {
            standIns.push_back(std::make_unique<Control>());
            return static_cast<Control*>(standIns.back().get());
        }
        return found;
    }

    ~FormmainFixture() { holdModifiers({}); }

    // The modifiers that the window system says are down, whatever key events
    // the box heard: the offscreen platform tells Qt's own record of them.
    static void holdModifiers(Qt::KeyboardModifiers modifiers) { QGuiApplicationPrivate::modifier_buttons = modifiers; }

    QString shown(const char* label) const { return control<QLabel>(label)->text(); }
    // The composition the box shows, not yet its text.
    QString composing() const { return QLineEditPrivate::get(input())->control->preeditAreaText(); }
    // Everything the drill shows, in one look: line, input box, errors, speed, minutes.
    QStringList display() const
    {
        return {shown("text"), input()->text(), shown("texterror"), shown("inputsd"), shown("totletime")};
    }
    QLineEdit* input() const { return control<QLineEdit>("inputtext"); }
    QListWidget* list() const { return control<QListWidget>("List1"); }
    QTimer* timer() const { return control<QTimer>("Timer1"); }

    // An input method's uncommitted composition, shown in the box but not its text.
    void preedit(const QString& composing) const
    {
        QInputMethodEvent event(composing, {});
        QApplication::sendEvent(input(), &event);
    }
    // An input method committing one or several characters at once.
    void commit(const QString& characters) const
    {
        QInputMethodEvent event;
        event.setCommitString(characters);
        QApplication::sendEvent(input(), &event);
    }
    // The current line as the learner sees it, typed right but for the given positions (from 1).
    void typeLine(std::initializer_list<int> wrongPositions = {}) const
    {
        QString typed = shown("text");
        for (const int position : wrongPositions)
            typed[position - 1] = QChar(u'×');
        commit(typed);
    }
    // Time passes for the window's short waits, and what was waiting for it happens.
    void wait(std::chrono::milliseconds time)
    {
        clock.advance(time);
        QCoreApplication::processEvents();
    }
    // 五笔五区, picked with the mouse and typed right up to its very last character, 经.
    void typeLessonUpToItsLastCharacter() const
    {
        clickLesson(7);
        typeLine();
        typeLine();
        commit(QStringLiteral("纪弛绿"));
        QCOMPARE(shown("text"), QStringLiteral("纪弛绿经"));
    }
    void tick(int times = 1) const
    {
        for (int i = 0; i < times; ++i)
            QMetaObject::invokeMethod(timer(), "timeout");
    }
    // Picks a lesson the way a mouse does: scroll it into the one-line list and click it.
    void clickLesson(int row) const
    {
        QListWidget* lessons = list();
        lessons->scrollToItem(lessons->item(row));
        QTest::mouseClick(lessons->viewport(), Qt::LeftButton, {},
                          lessons->visualItemRect(lessons->item(row)).center());
    }

    // A left click at a point of the window, received by whatever the learner sees there.
    void clickAt(QPoint windowPoint) const
    {
        QWidget* target = window->childAt(windowPoint);
        if (!target)
            target = window.get();
        QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(window.get(), windowPoint));
    }

    CompletionMessage* completionMessage() const { return window->findChild<CompletionMessage*>(); }

    // Calls `answer` when the completion message comes up next, noting what it and the window showed.
    void onCompletionMessage(std::function<void(QMessageBox*)> answer)
    {
        QObject::connect(
            completionMessage(), &CompletionMessage::shown, window.get(),
            [this, answer](QMessageBox* box) {
                ++completion.count;
                completion.message = box->text();
                completion.title = box->windowTitle();
                completion.icon = box->icon();
                completion.buttons = box->buttons().size();
                completion.lineBehind = shown("text");
                completion.inputBehind = input()->text();
                for (const QLabel* label : box->findChildren<QLabel*>())
                    if (label->text() == box->text())
                        completion.families << QFontInfo(label->font()).family();
                completion.families << QFontInfo(box->button(QMessageBox::Ok)->font()).family();
                answer(box);
            },
            Qt::SingleShotConnection);
    }

    // Answers the completion message with OK as soon as it comes up, after
    // `meanwhile` has done what it does while the message is up.
    void dismissCompletionWithOk(std::function<void()> meanwhile = {})
    {
        onCompletionMessage([meanwhile](QMessageBox* box) {
            if (meanwhile)
                meanwhile();
            box->button(QMessageBox::Ok)->click();
        });
    }

    TestClock clock;
    TestInputContext inputMethod;
    std::unique_ptr<Formmain> window;
    CompletionSeen completion;

private:
    mutable std::vector<std::unique_ptr<QObject>> standIns;
};
