// SPDX-License-Identifier: GPL-3.0-or-later
// Composition through Qt's own Windows input context, on a real window that
// Wine draws on an X server: the test plays the input method through IMM32,
// as a Windows input method does (the code's letters composing, then the
// character committed), and reads back what lands in the box. Qt's context
// commits the code's letters whenever it is reset mid-code (the focus
// leaving, the box emptied): none of them may land. While the box takes no
// typing (the completion message up), the program's window has no input
// context: a Windows input method has nowhere to compose.
#include "main_window.h"
#include "style_helper_window.h"
#include "test_clock.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <windows.h>

#include <imm.h>

#include <functional>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

const QString defaultLine = u"一丁万工丐功鄢正焉下"_s;

// A Windows input method: it composes in the window that has the keyboard.
void setComposition(const QString& text)
{
    const HWND focus = GetFocus();
    QVERIFY2(focus, "no window of the program has the keyboard");
    const HIMC context = ImmGetContext(focus);
    QVERIFY2(context, "the window with the keyboard has no input context");
    const auto* units = reinterpret_cast<const wchar_t*>(text.utf16());
    QVERIFY(ImmSetCompositionStringW(context, SCS_SETSTR, const_cast<wchar_t*>(units),
                                     DWORD(text.size() * sizeof(wchar_t)), nullptr, 0));
    ImmReleaseContext(focus, context);
    QCoreApplication::processEvents();
}

void compose(const QString& code)
{
    for (qsizetype keys = 1; keys <= code.size(); ++keys)
        setComposition(code.left(keys));
}

// The learner picks the character: it replaces the code and is committed.
void commit(const QString& character)
{
    setComposition(character);
    const HWND focus = GetFocus();
    const HIMC context = ImmGetContext(focus);
    QVERIFY(ImmNotifyIME(context, NI_COMPOSITIONSTR, CPS_COMPLETE, 0));
    ImmReleaseContext(focus, context);
    QCoreApplication::processEvents();
}

void type(const QString& code, const QString& character)
{
    compose(code);
    commit(character);
}

} // namespace

class ImmCompositionTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { makeTheStylesHelperWindow(); }
    void init();
    void cleanup();
    void aFinishedCodeLandsOnce();
    void aCutCodeLandsNothingAndTheNextCodeLandsAtOnce_data();
    void aCutCodeLandsNothingAndTheNextCodeLandsAtOnce();
    void afterTheCompletionMessageTheLearnerTypesOn();

private:
    QString shown(const char* label) const { return window->findChild<QLabel*>(QLatin1String(label))->text(); }
    QLineEdit* box() const { return window->findChild<QLineEdit*>(u"inputtext"_s); }
    QListWidget* lessons() const { return window->findChild<QListWidget*>(u"List1"_s); }
    // Long past any of the window's short waits.
    void outwaitTheShortWaits()
    {
        clock.advance(1s);
        QTest::qWait(50);
    }

    TestClock clock;
    std::unique_ptr<Formmain> window;
};

void ImmCompositionTest::init()
{
    window = std::make_unique<Formmain>(&clock);
    window->show();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    QTRY_COMPARE(QApplication::focusWidget(), box());
}

void ImmCompositionTest::cleanup()
{
    window.reset();
}

void ImmCompositionTest::aFinishedCodeLandsOnce()
{
    type(u"ggll"_s, u"一"_s);
    QCOMPARE(box()->text(), u"一"_s);
    outwaitTheShortWaits();
    QCOMPARE(box()->text(), u"一"_s);
    // The rest of the line, and the line is judged right.
    for (const QChar character : defaultLine.mid(1))
        type(u"sgh"_s, character);
    outwaitTheShortWaits();
    QCOMPARE(shown("text"), u"邪互巧上忐卡叔督止些"_s);
    QCOMPARE(shown("texterror"), u"0"_s);
    QCOMPARE(box()->text(), QString());
}

void ImmCompositionTest::aCutCodeLandsNothingAndTheNextCodeLandsAtOnce_data()
{
    QTest::addColumn<std::function<void(ImmCompositionTest*)>>("cut");
    QTest::addColumn<QString>("lineAfter");
    // The input method keeps Tab mid-code: the focus goes as a shortcut or a
    // click elsewhere sends it, and comes back by Tab.
    QTest::newRow("the focus leaving, and back") << std::function([](ImmCompositionTest* test) {
        test->lessons()->setFocus(Qt::ShortcutFocusReason);
        QCOMPARE(QApplication::focusWidget(), test->lessons());
        QTest::keyClick(test->lessons(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), test->box());
    }) << defaultLine;
    QTest::newRow("a lesson picked with the mouse") << std::function([](ImmCompositionTest* test) {
        QListWidget* list = test->lessons();
        list->scrollToItem(list->item(6));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(6)).center());
    }) << u"方立水炎之说就变这六"_s;
    QTest::newRow("a click in the box") << std::function([](ImmCompositionTest* test) {
        QTest::mouseClick(test->box(), Qt::LeftButton);
    }) << defaultLine;
}

void ImmCompositionTest::aCutCodeLandsNothingAndTheNextCodeLandsAtOnce()
{
    QFETCH(std::function<void(ImmCompositionTest*)>, cut);
    QFETCH(QString, lineAfter);
    compose(u"ggl"_s);
    cut(this);
    if (QTest::currentTestFailed())
        return;
    outwaitTheShortWaits();
    QCOMPARE(shown("text"), lineAfter);
    // The code's letters, committed by Qt's context as it was reset, never land.
    QVERIFY2(!box()->text().contains(u'g') && !box()->text().contains(u'l'), qPrintable(box()->text()));
    // The character lands once at most: the input method may go on with the code.
    QVERIFY2(box()->text().isEmpty() || box()->text() == u"一"_s, qPrintable(box()->text()));
    const QString before = box()->text();
    type(u"gs"_s, lineAfter.at(0));
    outwaitTheShortWaits();
    QCOMPARE(box()->text(), before + lineAfter.at(0));
}

void ImmCompositionTest::afterTheCompletionMessageTheLearnerTypesOn()
{
    // 五笔五区, typed right to its end; the last code's character finishes the drill.
    QListWidget* list = lessons();
    list->scrollToItem(list->item(7));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(7)).center());
    QCOMPARE(shown("text"), u"忆子妇双比敢恨怪尼也"_s);
    for (int line = 0; line < 2; ++line)
        for (const QChar character : shown("text"))
            type(u"nn"_s, character);
    QCOMPARE(shown("text"), u"纪弛绿经"_s);
    for (const QChar character : u"纪弛绿"_s)
        type(u"xn"_s, character);

    // The message waits for OK; it ignores keys for a moment once on screen.
    QString message;
    bool readOnlyWhileUp = false;
    bool contextWhileUp = true;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, this, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        message = box->text();
        readOnlyWhileUp = this->box()->isReadOnly();
        // What Windows hands an input method for the program's window.
        const auto programWindow = reinterpret_cast<HWND>(window->winId());
        const HIMC context = ImmGetContext(programWindow);
        contextWhileUp = context != nullptr;
        ImmReleaseContext(programWindow, context);
        clock.advance(1s);
        box->button(QMessageBox::Ok)->click();
    });
    answer.start(100);
    type(u"xca"_s, u"经"_s);
    QTRY_COMPARE(shown("text"), defaultLine);
    answer.stop();
    QCOMPARE(message, u"练习完成！"_s);
    QVERIFY(readOnlyWhileUp);
    QVERIFY2(!contextWhileUp, "the program's window kept its input context while the box took no typing");

    QTRY_COMPARE(QApplication::focusWidget(), box());
    type(u"ggll"_s, u"一"_s);
    outwaitTheShortWaits();
    QCOMPARE(box()->text(), u"一"_s);
}

QTEST_MAIN(ImmCompositionTest)
#include "imm_composition_test.moc"
