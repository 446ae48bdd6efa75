// SPDX-License-Identifier: GPL-3.0-or-later
#include "framework/widgets/ComboBoxAccessible.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QBoxLayout>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QStyle>
#include <QStyleOptionComboBox>

#include <algorithm>

namespace {
// A label's text as a name: without its mnemonic and its closing colon.
QString nameOf(const QLabel* label)
{
    QString name = label->text().remove(u'&').trimmed();
    if (name.endsWith(u':'))
        name.chop(1);
    return name;
}

// The item laid out just before item index of layout: to its left in a grid's row, its label
// in a form, the one before it in a row or column of boxes; nullptr when there is none.
QLayoutItem* itemBefore(QLayout* layout, int index)
{
    if (auto* grid = qobject_cast<QGridLayout*>(layout)) {
        int row = 0;
        int column = 0;
        int rowSpan = 0;
        int columnSpan = 0;
        grid->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
        return column > 0 ? grid->itemAtPosition(row, column - 1) : nullptr;
    }
    if (auto* form = qobject_cast<QFormLayout*>(layout)) {
        int row = 0;
        QFormLayout::ItemRole role = QFormLayout::LabelRole;
        form->getItemPosition(index, &row, &role);
        return role == QFormLayout::FieldRole ? form->itemAt(row, QFormLayout::LabelRole) : nullptr;
    }
    return index > 0 ? layout->itemAt(index - 1) : nullptr;
}

// Looks for w in layout and the layouts inside it; false when it is not there. Otherwise
// before is what is laid out before w, looked for outside the inner layouts that w begins.
bool findItemBefore(QLayout* layout, const QWidget* w, QLayoutItem*& before)
{
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (item->widget() != w &&
            (item->layout() == nullptr || !findItemBefore(item->layout(), w, before)))
            continue;
        if (before == nullptr)
            before = itemBefore(layout, i);
        return true;
    }
    return false;
}

// The label laid out just before w, or nullptr.
const QLabel* labelInLayout(QLayout* layout, const QWidget* w)
{
    QLayoutItem* before = nullptr;
    if (layout == nullptr || !findItemBefore(layout, w, before) || before == nullptr)
        return nullptr;
    return qobject_cast<const QLabel*>(before->widget());
}
} // namespace

ComboBoxAccessible::ComboBoxAccessible(QComboBox* combo)
    : QAccessibleWidget(combo, QAccessible::ComboBox)
{
}

void ComboBoxAccessible::Install() { QAccessible::installFactory(&ComboBoxAccessible::Factory); }

QAccessibleInterface* ComboBoxAccessible::Factory(const QString&, QObject* object)
{
    // An editable box keeps Qt's interface, whose text is the typed text.
    if (auto* combo = qobject_cast<QComboBox*>(object); combo != nullptr && !combo->isEditable())
        return new ComboBoxAccessible(combo);
    return nullptr;
}

QComboBox* ComboBoxAccessible::combo() const { return static_cast<QComboBox*>(widget()); }

QString ComboBoxAccessible::text(QAccessible::Text t) const
{
    switch (t) {
    case QAccessible::Name: {
        if (!combo()->accessibleName().isEmpty())
            return combo()->accessibleName();
        for (const QLabel* label : combo()->window()->findChildren<QLabel*>())
            if (label->buddy() == combo())
                return nameOf(label);
        if (QWidget* parent = combo()->parentWidget(); parent != nullptr)
            if (const QLabel* label = labelInLayout(parent->layout(), combo()))
                return nameOf(label);
        return {};
    }
    case QAccessible::Value:
        return combo()->currentText();
    default:
        return QAccessibleWidget::text(t);
    }
}

QAccessible::State ComboBoxAccessible::state() const
{
    QAccessible::State s = QAccessibleWidget::state();
    s.expandable = true;
    const bool open = combo()->view() != nullptr && combo()->view()->isVisible();
    s.expanded = open;
    s.collapsed = !open;
    return s;
}

// The open list is the one child, as in Qt's own interface: readers announce its rows.
int ComboBoxAccessible::childCount() const { return combo()->view() != nullptr ? 1 : 0; }

QAccessibleInterface* ComboBoxAccessible::child(int index) const
{
    if (index != 0 || combo()->view() == nullptr)
        return nullptr;
    return QAccessible::queryAccessibleInterface(combo()->view());
}

int ComboBoxAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    return child != nullptr && combo()->view() != nullptr && child->object() == combo()->view()
               ? 0
               : -1;
}

QStringList ComboBoxAccessible::actionNames() const
{
    return QStringList{showMenuAction()} + QAccessibleWidget::actionNames();
}

void ComboBoxAccessible::doAction(const QString& actionName)
{
    if (actionName == showMenuAction() || actionName == pressAction())
        combo()->showPopup();
    else
        QAccessibleWidget::doAction(actionName);
}

void* ComboBoxAccessible::interface_cast(QAccessible::InterfaceType t)
{
    if (t == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(t);
}

void ComboBoxAccessible::selection(int, int* startOffset, int* endOffset) const
{
    *startOffset = 0;
    *endOffset = 0;
}

int ComboBoxAccessible::selectionCount() const { return 0; }

void ComboBoxAccessible::addSelection(int, int) {}

void ComboBoxAccessible::removeSelection(int) {}

void ComboBoxAccessible::setSelection(int, int, int) {}

int ComboBoxAccessible::cursorPosition() const { return 0; }

void ComboBoxAccessible::setCursorPosition(int) {}

QString ComboBoxAccessible::text(int startOffset, int endOffset) const
{
    const QString shown = combo()->currentText();
    const qsizetype start = std::clamp<qsizetype>(startOffset, 0, shown.size());
    const qsizetype end =
        endOffset < 0 ? shown.size() : std::clamp<qsizetype>(endOffset, start, shown.size());
    return shown.mid(start, end - start);
}

int ComboBoxAccessible::characterCount() const
{
    return static_cast<int>(combo()->currentText().size());
}

QRect ComboBoxAccessible::characterRect(int offset) const
{
    const QString shown = combo()->currentText();
    if (offset < 0 || offset >= shown.size())
        return {};
    QStyleOptionComboBox option;
    option.initFrom(combo());
    const QRect field = combo()->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                         QStyle::SC_ComboBoxEditField, combo());
    const QFontMetrics metrics = combo()->fontMetrics();
    const int x = metrics.horizontalAdvance(shown.left(offset));
    const QRect local(field.left() + x, field.top(), metrics.horizontalAdvance(shown[offset]),
                      field.height());
    return {combo()->mapToGlobal(local.topLeft()), local.size()};
}

int ComboBoxAccessible::offsetAtPoint(const QPoint&) const { return -1; }

void ComboBoxAccessible::scrollToSubstring(int, int) {}

QString ComboBoxAccessible::attributes(int, int* startOffset, int* endOffset) const
{
    *startOffset = 0;
    *endOffset = characterCount();
    return {};
}
