// SPDX-License-Identifier: GPL-3.0-or-later
#include "framework/widgets/ListViewWidget.h"

#include "framework/DialogTemplate.h"

#include <QAccessible>
#include <QHash>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QTimer>

namespace {
// The list inserting a row now, and the handler of accessibility events it stands in front of.
const QObject* insertingList = nullptr;
QAccessible::UpdateHandler handlerBehind = nullptr;

// Holds back the list's row events; passes every other event on as usual.
void holdBackRowEvents(QAccessibleEvent* event)
{
    if (event->object() == insertingList && event->type() == QAccessible::TableModelChanged)
        return;
    QAccessible::UpdateHandler self = QAccessible::installUpdateHandler(handlerBehind);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(self);
}
} // namespace

ListViewWidget::ListViewWidget(const ControlSite& s, unsigned style, QWidget* parent)
    : QTreeWidget(parent), site(s)
{
    setColumnCount(1);
    setHeaderHidden((style & LVS_NOCOLUMNHEADER) != 0);
    setRootIsDecorated(false);
    setIndentation(0);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setItemsExpandable(false);
    setSelectionMode((style & LVS_SINGLESEL) ? SingleSelection : ExtendedSelection);
    setSelectionBehavior(SelectRows);
    setEditTriggers(NoEditTriggers);
    header()->setStretchLastSection(false);
    header()->setSectionsClickable((style & LVS_NOSORTHEADER) == 0);
    setFrameShadow((style & WS_EX_CLIENTEDGE) ? QFrame::Sunken : QFrame::Plain);
    if ((style & LVS_SHOWSELALWAYS) == 0) {
        // Without the style the selection is not shown while the list has no focus.
        QPalette p = palette();
        p.setColor(QPalette::Inactive, QPalette::Highlight,
                   p.color(QPalette::Active, QPalette::Base));
        p.setColor(QPalette::Inactive, QPalette::HighlightedText,
                   p.color(QPalette::Active, QPalette::Text));
        setPalette(p);
    }

    connect(this, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int) {
        notifyItemChanged(indexOfTopLevelItem(item), LVIS_STATEIMAGEMASK);
    });
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this](const QItemSelection& selected, const QItemSelection& deselected) {
                for (const QModelIndex& i : deselected.indexes())
                    notifyItemChanged(i.row(), LVIS_SELECTED);
                for (const QModelIndex& i : selected.indexes())
                    notifyItemChanged(i.row(), LVIS_SELECTED);
            });
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current, const QModelIndex& previous) {
                if (previous.isValid())
                    notifyItemChanged(previous.row(), LVIS_FOCUSED);
                if (current.isValid())
                    notifyItemChanged(current.row(), LVIS_FOCUSED);
            });
}

namespace {
void drawFocusMark(QPainter& painter, const QRect& row, const QColor& colour)
{
    painter.save();
    painter.setPen(QPen(colour, 1, Qt::DotLine));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(row.adjusted(0, 0, -1, -1));
    painter.restore();
}
} // namespace

void ListViewWidget::drawRow(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const
{
    QTreeWidget::drawRow(painter, option, index);
    // The style's own mark on a selected row is drawn in nearly the selection's colour.
    if (hasFocus() && index.row() == currentIndex().row() && currentIndex().isValid()) {
        const bool selected = selectionModel()->isSelected(index);
        drawFocusMark(*painter, option.rect,
                      palette().color(selected ? QPalette::HighlightedText : QPalette::Text));
    }
}

void ListViewWidget::paintEvent(QPaintEvent* event)
{
    QTreeWidget::paintEvent(event);
    if (!hasFocus() || topLevelItemCount() > 0)
        return;
    QPainter painter(viewport());
    const int rowHeight = fontMetrics().height() + 2;
    drawFocusMark(painter, QRect(0, 0, viewport()->width(), rowHeight),
                  palette().color(QPalette::Text));
}

// The mark comes and goes with the focus, also where no row is there to repaint.
void ListViewWidget::focusInEvent(QFocusEvent* event)
{
    QTreeWidget::focusInEvent(event);
    viewport()->update();
}

void ListViewWidget::focusOutEvent(QFocusEvent* event)
{
    QTreeWidget::focusOutEvent(event);
    viewport()->update();
}

void ListViewWidget::notifyItemChanged(int row, unsigned changed)
{
    NMLISTVIEW nm;
    nm.iItem = row;
    nm.uChanged = LVIF_STATE;
    nm.uNewState = changed;
    site.Notify(MsgKind::Notify, LVN_ITEMCHANGED, &nm.hdr);
}

void ListViewWidget::insertColumn(const QString& heading)
{
    ++m_columns;
    setHeaderLabels({heading});
}

void ListViewWidget::deleteColumn()
{
    if (m_columns > 0)
        --m_columns;
    if (m_columns == 0)
        setHeaderLabels({QString()});
}

bool ListViewWidget::hasCheckBoxes() const { return (m_extendedStyle & LVS_EX_CHECKBOXES) != 0; }

void ListViewWidget::setExtendedStyle(unsigned style)
{
    bool hadChecks = hasCheckBoxes();
    m_extendedStyle = style;
    if (hasCheckBoxes() != hadChecks) {
        for (int i = 0; i < topLevelItemCount(); ++i) {
            QTreeWidgetItem* item = topLevelItem(i);
            if (hasCheckBoxes()) {
                item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
                item->setCheckState(0, Qt::Unchecked);
            } else {
                item->setFlags(item->flags() & ~Qt::ItemIsUserCheckable);
                item->setData(0, Qt::CheckStateRole, QVariant());
            }
        }
    }
}

int ListViewWidget::insertRow(int index, const QString& text)
{
    index = std::clamp(index, 0, topLevelItemCount());
    auto* item = new QTreeWidgetItem(QStringList{text});
    Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    if (hasCheckBoxes()) {
        flags |= Qt::ItemIsUserCheckable;
        item->setCheckState(0, Qt::Unchecked);
    }
    item->setFlags(flags);
    insertQuietly(index, item);
    return index;
}

void ListViewWidget::insertQuietly(int index, QTreeWidgetItem* item)
{
    // With a screen reader listening, one event per row of a list of thousands makes filling
    // it take minutes.
    if (!QAccessible::isActive() || insertingList != nullptr) {
        insertTopLevelItem(index, item);
        return;
    }
    insertingList = this;
    handlerBehind = QAccessible::installUpdateHandler(&holdBackRowEvents);
    insertTopLevelItem(index, item);
    QAccessible::installUpdateHandler(handlerBehind);
    insertingList = nullptr;
    if (m_bAnnouncePending)
        return;
    m_bAnnouncePending = true;
    // Once the fill is over: the list's rows have changed, all of them.
    QTimer::singleShot(0, this, [this] {
        m_bAnnouncePending = false;
        if (QAccessible::isActive()) {
            QAccessibleTableModelChangeEvent reset(this,
                                                   QAccessibleTableModelChangeEvent::ModelReset);
            QAccessible::updateAccessibility(&reset);
        }
    });
}

void ListViewWidget::fitColumnToTexts()
{
    // Sum cached character advances per row (shaping thousands of rows is slow), then measure
    // the widest row exactly; kerning makes the sum differ by a pixel or two at most.
    const QFontMetrics fm(font());
    QHash<char16_t, int> advances;
    int widest = 0;
    int widestRow = -1;
    for (int i = 0; i < topLevelItemCount(); ++i) {
        const QString text = topLevelItem(i)->text(0);
        int w = 0;
        for (QChar c : text) {
            auto it = advances.find(c.unicode());
            if (it == advances.end())
                it = advances.insert(c.unicode(), fm.horizontalAdvance(c));
            w += *it;
        }
        if (w > widest) {
            widest = w;
            widestRow = i;
        }
    }
    if (widestRow >= 0)
        widest = std::max(widest, fm.horizontalAdvance(topLevelItem(widestRow)->text(0))) + 2;
    const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
    int width = widest + 2 * margin + 2;
    if (hasCheckBoxes())
        width += style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, this) +
                 style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, this) + margin;
    setColumnWidth(0, width);
}

void ListViewWidget::mousePressEvent(QMouseEvent* event)
{
    // A click on empty space leaves no row selected.
    if (itemAt(event->position().toPoint()) == nullptr)
        clearSelection();
    QTreeWidget::mousePressEvent(event);
}

void ListViewWidget::mouseReleaseEvent(QMouseEvent* event)
{
    QTreeWidget::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton) {
        NMLISTVIEW nm;
        QTreeWidgetItem* item = itemAt(event->position().toPoint());
        nm.iItem = item != nullptr ? indexOfTopLevelItem(item) : -1;
        site.Notify(MsgKind::Notify, NM_CLICK, &nm.hdr);
    }
}

void ListViewWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    QTreeWidget::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton) {
        NMLISTVIEW nm;
        QTreeWidgetItem* item = itemAt(event->position().toPoint());
        nm.iItem = item != nullptr ? indexOfTopLevelItem(item) : -1;
        site.Notify(MsgKind::Notify, NM_DBLCLK, &nm.hdr);
    }
}
