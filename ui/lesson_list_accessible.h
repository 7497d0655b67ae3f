// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAccessibleWidget>
#include <QHash>
#include <QtGlobal>

class LessonList;

// What a screen reader gets of the lesson list: a list of all the lessons,
// each caption an item, though it shows one caption at a time. A caption is
// marked selected once its lesson is chosen; until then none is marked at all,
// for nothing is chosen yet, which is nothing wrong.
class LessonListAccessible : public QAccessibleWidget
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    ,
                             public QAccessibleAttributesInterface
#endif
{
public:
    explicit LessonListAccessible(LessonList* list);
    ~LessonListAccessible() override;

    // Installed once for the program: Qt's factories serve every window.
    static void installFactory();

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* focusChild() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    // The number of lessons: screen readers count only the items on show.
    QList<QAccessible::Attribute> attributeKeys() const override;
    QVariant attributeValue(QAccessible::Attribute key) const override;
#endif

private:
    LessonList* list() const;

    // Each caption's interface, made when first asked for, kept as long as the list's.
    mutable QHash<int, QAccessible::Id> captions;
};
