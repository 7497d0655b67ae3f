// SPDX-License-Identifier: GPL-3.0-or-later
#include "lesson_list_accessible.h"

#include "lesson_list.h"

#include <QPointer>
#include <QWindow>

namespace {

// One caption of the list, at its row.
class LessonCaptionAccessible : public QAccessibleInterface {
public:
    LessonCaptionAccessible(LessonList* list, int row)
        : list(list)
        , row(row)
    {
    }

    // A caption can outlast its list or its row; text, rect and state then answer empty.
    bool isValid() const override { return list && row < list->count(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return list ? list->window()->windowHandle() : nullptr; }
    // Qt keeps one interface per object, so this yields the list's own, the one indexOfChild
    // compares with itself.
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(list); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    void setText(QAccessible::Text, const QString&) override { }

    QString text(QAccessible::Text kind) const override
    {
        return kind == QAccessible::Name && isValid() ? list->item(row)->text() : QString();
    }

    QRect rect() const override
    {
        if (!isValid())
            return {};
        const QRect onViewport = list->visualItemRect(list->item(row));
        return {list->viewport()->mapToGlobal(onViewport.topLeft()), onViewport.size()};
    }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!isValid())
            return state;
        state.focusable = true;
        state.focused = list->hasFocus() && list->currentRow() == row;
        state.selected = list->item(row)->isSelected();
        // Selectable is told only along with selected: an item selectable but not selected could
        // be read out as not selected.
        state.selectable = state.selected;
        // Each caption is as high as the viewport: with 17 pixels and the list at its top, row 0
        // covers 0 to 16, and row 1, starting at 17, counts as invisible.
        if (!list->viewport()->rect().intersects(list->visualItemRect(list->item(row)))) {
            state.invisible = true;
            state.offscreen = true;
        }
        return state;
    }

    int rowInList() const { return row; }

private:
    QPointer<LessonList> list;
    int row;
};

// Qt asks with the class names up the object's hierarchy in turn; null for another name lets it
// look further. The name match is what permits the static cast.
QAccessibleInterface* lessonListAccessible(const QString& className, QObject* object)
{
    if (className == QLatin1String(LessonList::staticMetaObject.className()) && object && object->isWidgetType())
        return new LessonListAccessible(static_cast<LessonList*>(object));
    return nullptr;
}

} // namespace

LessonListAccessible::LessonListAccessible(LessonList* list)
    : QAccessibleWidget(list, QAccessible::List)
{
}

LessonListAccessible::~LessonListAccessible()
{
    // Registered interfaces belong to Qt's accessibility cache, so they are deleted there by id,
    // not through a pointer.
    for (const QAccessible::Id id : std::as_const(captions))
        QAccessible::deleteAccessibleInterface(id);
}

void LessonListAccessible::installFactory()
{
    // A static's initializer runs once, however many lists are made; the comma gives the void call
    // a value to store.
    static const bool installed = (QAccessible::installFactory(lessonListAccessible), true);
    Q_UNUSED(installed)
}

LessonList* LessonListAccessible::list() const
{
    return static_cast<LessonList*>(widget());
}

int LessonListAccessible::childCount() const
{
    return list()->count();
}

QAccessibleInterface* LessonListAccessible::child(int index) const
{
    if (index < 0 || index >= childCount())
        return nullptr;
    auto found = captions.constFind(index);
    // Registered on first demand and found by id afterwards, so asking twice for row 3 gives the
    // same interface.
    if (found == captions.constEnd())
        found = captions.insert(index,
                                QAccessible::registerAccessibleInterface(new LessonCaptionAccessible(list(), index)));
    return QAccessible::accessibleInterface(*found);
}

int LessonListAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    const auto* caption = dynamic_cast<const LessonCaptionAccessible*>(child);
    // A caption of another list fails the parent test and gets -1, as does an interface of another
    // kind.
    return caption && caption->parent() == this ? caption->rowInList() : -1;
}

QAccessibleInterface* LessonListAccessible::childAt(int x, int y) const
{
    const QModelIndex at = list()->indexAt(list()->viewport()->mapFromGlobal(QPoint(x, y)));
    return at.isValid() ? child(at.row()) : nullptr;
}

QAccessibleInterface* LessonListAccessible::focusChild() const
{
    // The current row, not the selected one: a caption can have the focus while nothing is
    // selected. With no current row, -1 makes child return null.
    return list()->hasFocus() ? child(list()->currentRow()) : nullptr;
}

void* LessonListAccessible::interface_cast(QAccessible::InterfaceType type)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    // The cast must pick the attributes base before the pointer becomes untyped.
    if (type == QAccessible::AttributesInterface)
        return static_cast<QAccessibleAttributesInterface*>(this);
#endif
    return QAccessibleWidget::interface_cast(type);
}

#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
QList<QAccessible::Attribute> LessonListAccessible::attributeKeys() const
{
    return {QAccessible::Attribute::Custom};
}

QVariant LessonListAccessible::attributeValue(QAccessible::Attribute key) const
{
    if (key != QAccessible::Attribute::Custom)
        return {};
    // Custom attributes travel as a hash of strings: 12 lessons give setsize the value "12".
    return QVariant::fromValue(QHash<QString, QString>{{QStringLiteral("setsize"), QString::number(childCount())}});
}
#endif
