// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QGuiApplication>
#include <QInputMethod>
#include <QStringList>
#include <QtGui/private/qinputmethod_p.h>
#include <qpa/qplatforminputcontext.h>

#include <functional>

// Stands in for the system's input method while it lives: it hears every
// reset and commit that the window, or Qt on its behalf, asks of the input
// method, and answers them as the test says.
class TestInputContext : public QPlatformInputContext {
public:
    TestInputContext() { QInputMethodPrivate::get(QGuiApplication::inputMethod())->testContext = this; }
    ~TestInputContext() override { QInputMethodPrivate::get(QGuiApplication::inputMethod())->testContext = nullptr; }

    bool isValid() const override { return true; }
    void reset() override
    {
        asked << QStringLiteral("reset");
        if (answerReset)
            answerReset();
    }
    void commit() override
    {
        asked << QStringLiteral("commit");
        if (answerCommit)
            answerCommit();
    }
    // A click in the composition, or beside it.
    void invokeAction(QInputMethod::Action action, int cursorPosition) override
    {
        if (action != QInputMethod::Click)
            return;
        asked << QStringLiteral("click");
        if (answerClick)
            answerClick(cursorPosition);
    }

    // What was asked, in order: "reset", "commit", "click".
    QStringList asked;
    std::function<void()> answerReset;
    std::function<void()> answerCommit;
    std::function<void(int cursorPosition)> answerClick;
};
