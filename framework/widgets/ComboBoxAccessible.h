// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAccessibleWidget>

class QComboBox;

// What a screen reader learns of a drop-down list: its label as its name (also while nothing
// is chosen) and the chosen text as its value. Qt's own interface on this platform gives the
// chosen text as the name, so a box without a choice has none and the label is never heard.
// The label is the box's accessible name, else the text of the label whose buddy it is, else
// of the label laid out before it (as in Qt's own dialogs). The choice is also the box's
// read-only text, the way the accessibility bus hands a shown text to a reader.
class ComboBoxAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit ComboBoxAccessible(QComboBox* combo);

    // Makes every drop-down list of the application (also those of Qt's file dialog) answer
    // through this interface; calling it again changes nothing.
    static void Install();

    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
    void* interface_cast(QAccessible::InterfaceType t) override;

    // The text interface: the chosen text, which cannot be edited or selected.
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

private:
    static QAccessibleInterface* Factory(const QString& className, QObject* object);
    QComboBox* combo() const;
};
