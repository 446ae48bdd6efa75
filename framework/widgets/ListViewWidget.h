// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "framework/widgets/ControlSite.h"

#include <QTreeWidget>

// A report-view list with one column: single selection, optional check boxes. NM_CLICK comes
// after a mouse click has moved the selection (also when it leaves no row selected), NM_DBLCLK
// on a double click, LVN_ITEMCHANGED for check, selection and focus changes. The keyboard moves
// the selection without NM_CLICK; the mouse and the space bar toggle check boxes. A screen
// reader hears of rows inserted one by one, as the pages fill their lists, once per fill.
// With the focus, a dotted frame marks the focused row, in the colour of the row's text so
// that it shows on a selected row too, or the first row's place in an empty list.
class ListViewWidget : public QTreeWidget {
    Q_OBJECT
public:
    ListViewWidget(const ControlSite& site, unsigned style, QWidget* parent);

    ControlSite site;

    int columnCount() const { return m_columns; }
    void insertColumn(const QString& heading);
    void deleteColumn();
    unsigned extendedStyle() const { return m_extendedStyle; }
    void setExtendedStyle(unsigned style);
    bool hasCheckBoxes() const;
    // Inserts a text-only row at index (clamped to the row count); returns its index.
    int insertRow(int index, const QString& text);
    // Fits the column to its widest text from the font's metrics alone: laying out every row,
    // as the view's own sizing does, is slow on lists of thousands of rows.
    void fitColumnToTexts();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option,
                 const QModelIndex& index) const override;
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void notifyItemChanged(int row, unsigned changed);
    // Inserts item without its own accessibility event; one for all of them follows.
    void insertQuietly(int index, QTreeWidgetItem* item);

    int m_columns = 0;
    unsigned m_extendedStyle = 0;
    bool m_bAnnouncePending = false;
};
