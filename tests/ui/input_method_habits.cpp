// SPDX-License-Identifier: GPL-3.0-or-later
#include "input_method_habits.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <initializer_list>

namespace {

// One input method's or Qt module's entry in the file.
class Entry {
public:
    Entry(const QJsonObject& file, const char* section, const QString& name)
        : habits(file.value(QLatin1String(section)).toObject().value(name).toObject())
        , name(name)
    {
        // A missing section, a missing name, a value that is not an object and an entry with
        // nothing in it all read as an empty object, since toObject() gives one for whatever it
        // cannot convert. This one check catches all four.
        if (habits.isEmpty())
            qFatal("%s names no %s %s", KESTROVA_INPUT_METHOD_HABITS, section, qPrintable(name));
    }

    // Which of `values` the habit has, by its place among them.
    int oneOf(const char* habit, std::initializer_list<const char*> values) const
    {
        // A value that is not a string reads as an empty one, matches none of the known values and
        // ends in the qFatal below, which does not return.
        const QString value = valueOf(habit).toString();
        int index = 0;
        for (const char* known : values) {
            if (value == QLatin1String(known))
                return index;
            ++index;
        }
        qFatal("%s: %s's %s is \"%s\", which the simulation cannot play", KESTROVA_INPUT_METHOD_HABITS,
               qPrintable(name), habit, qPrintable(value));
    }
    // The names the habit lists; none if the entry does not name it.
    QStringList listed(const char* habit) const
    {
        // Read here rather than through valueOf, which ends the program when the habit is absent;
        // for a list, absence is allowed.
        const QJsonValue value = habits.value(QLatin1String(habit)).toObject().value(u"value");
        if (value.isUndefined())
            return {};
        // Comes after the check for an absent value, which is no array either and would end the
        // program here.
        if (!value.isArray())
            qFatal("%s: %s's %s is not a list", KESTROVA_INPUT_METHOD_HABITS, qPrintable(name), habit);
        QStringList names;
        for (const QJsonValue& listedName : value.toArray())
            names.append(listedName.toString());
        return names;
    }
    bool has(const char* habit) const
    {
        const QJsonValue value = valueOf(habit);
        // Without this check toBool() would quietly turn a value such as "yes" into false.
        if (!value.isBool())
            qFatal("%s: %s's %s is not true or false", KESTROVA_INPUT_METHOD_HABITS, qPrintable(name), habit);
        return value.toBool();
    }

private:
    QJsonValue valueOf(const char* habit) const
    {
        // Each habit is an object whose "value" member holds the answer; a habit written as a bare
        // value reads as undefined here, just like a missing one.
        const QJsonValue value = habits.value(QLatin1String(habit)).toObject().value(u"value");
        if (value.isUndefined())
            qFatal("%s gives %s no %s", KESTROVA_INPUT_METHOD_HABITS, qPrintable(name), habit);
        return value;
    }

    QJsonObject habits;
    QString name;
};

} // namespace

InputMethodHabits InputMethodHabits::read(const QString& inputMethod, const QString& qtModule)
{
    QFile file(QStringLiteral(KESTROVA_INPUT_METHOD_HABITS));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("%s cannot be read: %s", KESTROVA_INPUT_METHOD_HABITS, qPrintable(file.errorString()));
    QJsonParseError error;
    const QJsonObject all = QJsonDocument::fromJson(file.readAll(), &error).object();
    // Checked before any entry is looked up: a file that fails to parse gives an empty object,
    // which would be reported as a missing name instead.
    if (error.error != QJsonParseError::NoError)
        qFatal("%s: %s at %d", KESTROVA_INPUT_METHOD_HABITS, qPrintable(error.errorString()), error.offset);

    const Entry table(all, "inputMethods", inputMethod);
    const Entry module(all, "qtModules", qtModule);
    // The simulation plays Return's letters alone.
    table.oneOf("returnCommits", {"letters"});
    InputMethodHabits habits;
    // oneOf gives the place in the list, so "the letters" is 1 and sets the flag, and "the
    // candidate" is 0 and leaves it false. Swapping the two would invert the habit.
    habits.showsLetters = table.oneOf("shows", {"the candidate", "the letters"}) == 1;
    habits.commitsAUniqueFourKeyCode = table.has("commitsAUniqueFourKeyCode");
    // The place is cast straight to the enum, so these texts must keep the order of KeyPassedOn:
    // "keeps the code on show" is 2, KeepsTheCodeOnShow.
    habits.keyPassedOnMidCode = static_cast<KeyPassedOn>(
        table.oneOf("keyPassedOnMidCode", {"hides the code", "commits the letters", "keeps the code on show"}));
    habits.switchedOffPassesCtrlThenCommitsTheLetters =
        table.oneOf("switchedOff", {"drops the code", "passes Ctrl on, then commits the letters"}) == 1;
    habits.commitsACutCodeAgainLate = table.has("commitsACutCodeAgainLate");
    habits.shiftAfterAResetSwitchesToLatin = table.has("shiftAfterAResetSwitchesToLatin");
    habits.keysItTakes = table.listed("keysItTakes");
    habits.keysThatCommitTheCandidate = table.listed("keysThatCommitTheCandidate");
    habits.answersAtOnce = module.oneOf("answers", {"in its turn", "at once"}) == 1;
    habits.resetCommitsThePreedit = module.oneOf("onReset", {"commits nothing", "commits the preedit"}) == 1;
    habits.commitCommitsThePreedit = module.oneOf("onCommit", {"nothing", "commits the preedit"}) == 1;
    habits.clickBesideCommits = module.oneOf("onClickBeside", {"resets", "commits"}) == 1;
    // The same tie holds with FocusLeaving: "resets" is 2, Resets. A new enumerator needs its text
    // at the same place.
    habits.focusLeaving = static_cast<FocusLeaving>(
        module.oneOf("onFocusLeaving", {"nothing", "commits the preedit to the control left", "resets"}));
    return habits;
}
