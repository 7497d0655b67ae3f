// SPDX-License-Identifier: GPL-3.0-or-later
// A long, hostile session through the real window: thousands of random
// events, with what the learner sees checked after every one of them against
// a drill fed the very same events.
#include "formmain_fixture.h"

#include "lesson_catalogue.h"

#include <QClipboard>
#include <QRegularExpression>

#include <cstdio>
#include <map>
#include <random>

#ifdef Q_OS_WIN
#include <windows.h>

#include <psapi.h>
#else
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;

namespace {

// Under AddressSanitizer resident memory is mostly the sanitizer's own
// quarantine and shadow, which grow as they please: there it says nothing of
// a leak, and LeakSanitizer looks for leaks as the program ends instead.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool residentMemoryTellsOfLeaks = false;
#elif defined(__has_feature)
constexpr bool residentMemoryTellsOfLeaks = !__has_feature(address_sanitizer);
#else
constexpr bool residentMemoryTellsOfLeaks = true;
#endif

// The program's resident memory: its working set, on Windows.
long residentBytes()
{
#ifdef Q_OS_WIN
    PROCESS_MEMORY_COUNTERS counters{};
    if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters))
        return 0;
    return static_cast<long>(counters.WorkingSetSize);
#else
    long pages = 0, resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return resident * sysconf(_SC_PAGESIZE);
#endif
}

std::u16string_view viewOf(const QString& text)
{
    return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())};
}

// What the window should show: the drill's answers applied as the window applies them.
struct ExpectedDisplay {
    QString line, errors = u"0"_s, speed = u"0"_s, minutes = u"0"_s;

    void apply(const DisplayState& state)
    {
        for (auto [field, text] : {std::pair{&errors, &state.errors}, std::pair{&speed, &state.speed},
                                   std::pair{&minutes, &state.minutes}, std::pair{&line, &state.line}})
            if (*text)
                *field = QString::fromStdU16String(**text);
    }
};

const QPoint chartMiddle(24 + 200, 152 + 120);

} // namespace

class SoakTest : public QObject {
    Q_OBJECT

private slots:
    void longHostileSession();
};

void SoakTest::longHostileSession()
{
    constexpr int events = 20000;
    FormmainFixture f;
    f.timer()->stop(); // the session ticks when the dice say so

    // The oracle: a drill fed what the box should hold, worked out from the
    // events the soak makes rather than read from the box, whose rules are
    // what is checked.
    PracticeDrill drill;
    ExpectedDisplay expected;
    expected.apply(drill.restart());
    QString inBox;
    // From the check that finishes a drill until its message is up.
    bool completionOwed = false;
    auto land = [&](const QString& text) {
        if (text.isEmpty())
            return;
        inBox += text;
        const DisplayState state = drill.inputChanged(viewOf(inBox));
        if (state.clearInput)
            inBox.clear();
        completionOwed = completionOwed || state.finished;
        expected.apply(state);
    };
    // What an input method commits lands without control characters.
    auto committed = [](QString text) {
        text.removeIf([](QChar c) { return c.category() == QChar::Other_Control; });
        return text;
    };
    // Backspace takes the last character: a surrogate pair whole.
    auto erase = [&] {
        const qsizetype size = inBox.size();
        const bool pair = size >= 2 && inBox[size - 1].isLowSurrogate() && inBox[size - 2].isHighSurrogate();
        inBox.chop(pair ? 2 : 1);
    };
    QObject::connect(f.list(), &QListWidget::itemSelectionChanged, f.window.get(), [&] {
        // A lesson picked once the drill is finished starts nothing.
        if (completionOwed)
            return;
        const auto selected = f.list()->selectedItems();
        const DisplayState state = drill.selectLesson(selected.isEmpty() ? -1 : f.list()->row(selected.first()));
        if (state.clearInput)
            inBox.clear();
        expected.apply(state);
    });
    QObject::connect(f.timer(), &QTimer::timeout, f.window.get(), [&] { expected.apply(drill.tick()); });

    int completions = 0;
    QObject::connect(f.completionMessage(), &CompletionMessage::shown, [&](QMessageBox* box) {
        // Noted first and checked after OK, so that a failed check ends the
        // soak rather than leaving the message up for ever.
        const QString message = box->text();
        const QString lineBehind = f.shown("text");
        const QString inputBehind = f.input()->text();
        const bool owed = completionOwed;
        completionOwed = false;
        ++completions;
        // What was on its way when the drill finished belongs to no drill.
        inBox.clear();
        expected.apply(drill.restart());
        box->button(QMessageBox::Ok)->click();
        QCOMPARE(message, u"练习完成！"_s);
        QVERIFY(owed);
        QCOMPARE(lineBehind, QString());
        QCOMPARE(inputBehind, QString());
    });

    std::mt19937 random(1213);
    auto chance = [&](int percent) { return std::uniform_int_distribution<int>(0, 99)(random) < percent; };
    auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    QString oddCharacters = u"×Ａ，。,a\t\u00A0\uFFFD一丁了"_s;
    oddCharacters += QChar(0xD800); // lone surrogates
    oddCharacters += QChar(0xDFFF);
    auto randomText = [&](int length) {
        QString text;
        text.reserve(length);
        for (int i = 0; i < length; ++i)
            text += oddCharacters[pick(0, int(oddCharacters.size()) - 1)];
        return text;
    };
    // Mostly what the line asks for next, now and then a slip.
    auto typedText = [&](int length) {
        const QString wanted = expected.line.mid(f.input()->text().size(), length);
        QString text = wanted + randomText(length - int(wanted.size()));
        for (auto& c : text)
            if (chance(8))
                c = oddCharacters[pick(0, int(oddCharacters.size()) - 1)];
        return text;
    };

    const QRegularExpression plainNumber(u"^(0|[1-9][0-9]{0,4})$"_s);
    std::map<QString, int> counts;
    long residentAfterFirstThousand = 0;

    // One random event, as the learner or the system makes it.
    auto makeEvent = [&](int event) {
        const int roll = pick(0, 999);
        if (event == 10 || roll < 10) {
            // A paste of up to 1 MB (half a million UTF-16 units), judged and emptied in the same event.
            const int length = event == 10 ? 512 * 1024 : pick(1, 512 * 1024);
            QApplication::clipboard()->setText(typedText(10) + randomText(qMax(0, length - 10)));
            QTest::keySequence(f.input(), QKeySequence::Paste);
            land(QApplication::clipboard()->text());
            if (!completionOwed) // a finished drill's box is emptied when the message comes up
                QCOMPARE(f.input()->text(), QString());
            ++counts[u"large pastes"_s];
        } else if (roll < 60) {
            QApplication::clipboard()->setText(typedText(pick(1, 40)));
            QTest::keySequence(f.input(), QKeySequence::Paste);
            land(QApplication::clipboard()->text());
            ++counts[u"small pastes"_s];
        } else if (roll < 600) {
            const QString text = typedText(pick(1, 12));
            f.commit(text);
            land(committed(text));
            ++counts[u"commits"_s];
        } else if (roll < 700) {
            QTest::keyClick(f.input(), Qt::Key_Backspace);
            erase();
            ++counts[u"deletions"_s];
        } else if (roll < 760) {
            const int index = pick(-3, 12);
            if (index >= 0 && index < LessonCatalogue::count())
                f.clickLesson(index);
            else
                f.list()->setCurrentRow(index); // outside the list: no lesson, or none selected
            ++counts[u"lesson picks"_s];
        } else if (roll < 800) {
            f.clickAt(chartMiddle);
            ++counts[u"chart clicks"_s];
        } else {
            f.tick();
            ++counts[u"ticks"_s];
        }
    };

    // Now and then several events arrive together, before the event loop runs:
    // a fast typist's keys, an input method committing at the end of a line.
    int bursts = 0;
    for (int event = 0; event < events;) {
        const int together = chance(10) ? pick(2, 5) : 1;
        bursts += together > 1;
        for (int i = 0; i < together && event < events; ++i, ++event)
            makeEvent(event);
        QCoreApplication::processEvents();
        QVERIFY2(!completionOwed, "the completion message did not come up");

        QCOMPARE(f.input()->text(), inBox);
        const QString line = f.shown("text");
        QCOMPARE(line, expected.line);
        QVERIFY(line.size() <= CHUNK_LENGTH);
        QVERIFY(QString::fromStdU16String(drill.article()).startsWith(line));
        QVERIFY(f.input()->text().size() < qMax<qsizetype>(drill.inputnum(), 1));
        for (const auto& [label, value] :
             {std::pair{"texterror", expected.errors}, std::pair{"inputsd", expected.speed},
              std::pair{"totletime", expected.minutes}}) {
            QCOMPARE(f.shown(label), value);
            QVERIFY2(plainNumber.match(value).hasMatch(), qPrintable(value));
        }
        if (event >= 1000 && residentAfterFirstThousand == 0)
            residentAfterFirstThousand = residentBytes();
        if (QTest::currentTestFailed())
            return;
    }
    const long residentAtEnd = residentBytes();
    counts[u"completion messages dismissed"_s] = completions;
    counts[u"bursts of events arriving together"_s] = bursts;

    std::printf("soak: %d events:", events);
    for (const auto& [kind, count] : counts)
        std::printf(" %d %s;", count, qPrintable(kind));
    std::printf("\nsoak: resident %.1f MiB after 1000 events, %.1f MiB at the end\n",
                residentAfterFirstThousand / 1048576.0, residentAtEnd / 1048576.0);
    QVERIFY(completions > 0);
    if (residentMemoryTellsOfLeaks)
        QVERIFY2(residentAtEnd <= residentAfterFirstThousand * 11 / 10, "memory grew during the session");
    else
        std::printf("soak: resident memory not judged under AddressSanitizer; LeakSanitizer looks for leaks\n");
}

QTEST_MAIN(SoakTest)
#include "soak_test.moc"
