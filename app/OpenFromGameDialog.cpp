// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/OpenFromGameDialog.h"

#include "app/GameItemListModel.h"
#include "framework/AppSettings.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace {
// The inventory icons' usual size; a larger icon is drawn smaller, a smaller one as it is.
constexpr int kIconSize = 32;

// A column's starting width, counted in characters so that it follows the list's font. With an
// average character of 7 pixels, the 21 characters of Type become 147 pixels.
struct ColumnWidth {
    int column;
    int characters; // in average character widths
};
// Where has no entry because it is the last column, which the header stretches over the space that
// is left.
constexpr ColumnWidth kColumnWidths[] = {
    {GameItemListModel::Name, 13},
    {GameItemListModel::IdentifiedName, 30},
    {GameItemListModel::Type, 21},
    {GameItemListModel::Price, 8},
};
} // namespace

// Builds the widgets first, then restores the stored sort and filter, and connects the change
// signals only after that. KeepCurrent comes near the end because it needs the rows in their final
// order and number.
OpenFromGameDialog::OpenFromGameDialog(std::shared_ptr<const GameItemCatalog> catalog,
                                       QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Open from Game"));
    setObjectName(QStringLiteral("OpenFromGameDialog"));
    // The dialog is the model's parent and deletes it; setModel does not make the view its owner.
    m_model = new GameItemListModel(std::move(catalog), this);

    auto* label = new QLabel(QStringLiteral("&Find:"), this);
    m_filter = new QLineEdit(this);
    m_filter->setObjectName(QStringLiteral("filter"));
    m_filter->setClearButtonEnabled(true);
    // The buddy makes the label's shortcut, Alt+F, move the focus into the filter box.
    label->setBuddy(m_filter);
    // Lets eventFilter see the box's key presses before the box does.
    m_filter->installEventFilter(this);

    m_list = new QTreeView(this);
    m_list->setObjectName(QStringLiteral("items"));
    m_list->setRootIsDecorated(false);
    m_list->setItemsExpandable(false);
    m_list->setAllColumnsShowFocus(true);
    // One row height for all: the view then measures one row, not thousands.
    m_list->setUniformRowHeights(true);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setIconSize(QSize(kIconSize, kIconSize));
    m_list->setModel(m_model);
    m_list->header()->setSectionsMovable(false);
    m_list->header()->setStretchLastSection(true);
    const int average = m_list->fontMetrics().averageCharWidth();
    // Name also gets the icon's room: 13 characters of 7 pixels plus 32 make 123 pixels.
    for (const ColumnWidth& w : kColumnWidths)
        m_list->setColumnWidth(w.column, w.characters * average +
                                             (w.column == GameItemListModel::Name ? kIconSize : 0));

    auto* buttons = new QDialogButtonBox(this);
    m_open = buttons->addButton(QStringLiteral("Open"), QDialogButtonBox::AcceptRole);
    m_open->setDefault(true);
    buttons->addButton(QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* findRow = new QHBoxLayout;
    findRow->addWidget(label);
    findRow->addWidget(m_filter, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(findRow);
    layout->addWidget(m_list, 1);
    layout->addWidget(buttons);
    resize(average * 110, average * 70);

    // The last filter and sort, as the dialog was closed.
    const int column = AppSettings::GameItemSortColumn();
    const Qt::SortOrder order =
        AppSettings::GameItemSortDescending() ? Qt::DescendingOrder : Qt::AscendingOrder;
    // A stored column outside 0 to 4 falls back to column 0, Name. The indicator must be set
    // before sorting is enabled, since that call sorts by whatever the indicator says.
    m_list->header()->setSortIndicator(
        column >= 0 && column < GameItemListModel::ColumnCount ? column : 0, order);
    m_list->setSortingEnabled(true); // sorts by the indicator
    m_filter->setText(AppSettings::GameItemFilter());
    m_model->SetFilter(m_filter->text());
    m_filter->selectAll();
    // Connected only after the stored text is in the box, so restoring it does not run
    // OnFilterChanged; the model was given the filter directly instead.
    connect(m_filter, &QLineEdit::textChanged, this, &OpenFromGameDialog::OnFilterChanged);
    connect(m_list, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.isValid())
            accept();
    });
    // A new order can carry the current item out of sight, so the list scrolls after it.
    connect(m_model, &QAbstractItemModel::layoutChanged, this, [this] {
        if (m_list->currentIndex().isValid())
            m_list->scrollTo(m_list->currentIndex());
    });
    // No name to keep yet, so the first row becomes current if there is one.
    KeepCurrent({});
    m_filter->setFocus();
}

OpenFromGameDialog::~OpenFromGameDialog() = default;

const GameItemCatalog::Entry* OpenFromGameDialog::Chosen() const
{
    // The list still has a current row after Cancel, so the result has to decide, not the row.
    if (result() != Accepted)
        return nullptr;
    return m_model->EntryAt(m_list->currentIndex().row());
}

// Both accept() and reject() end up here, so the filter and sort are stored after Cancel as well.
// An accept without a current row returns before anything is stored.
void OpenFromGameDialog::done(int result)
{
    if (result == Accepted && !m_list->currentIndex().isValid())
        return; // nothing to open: the dialog stays
    AppSettings::SetGameItemFilter(m_filter->text());
    AppSettings::SetGameItemSort(m_model->SortColumn(),
                                 m_model->SortOrder() == Qt::DescendingOrder);
    QDialog::done(result);
}

void OpenFromGameDialog::OnFilterChanged(const QString& text)
{
    const GameItemCatalog::Entry* current = m_model->EntryAt(m_list->currentIndex().row());
    // The name is copied before the filter changes, because afterwards the same row number may
    // stand for another item.
    const std::string name = current != nullptr ? current->name : std::string();
    m_model->SetFilter(text);
    KeepCurrent(name);
}

void OpenFromGameDialog::KeepCurrent(const std::string& name)
{
    // RowOf gives -1 for an item the filter has hidden, and row 0 then steps in. With no rows at
    // all the selection is left alone and only the button is updated.
    int row = name.empty() ? -1 : m_model->RowOf(name);
    if (row < 0 && m_model->rowCount() > 0)
        row = 0;
    if (row >= 0) {
        const QModelIndex index = m_model->index(row, 0);
        // ClearAndSelect with Rows drops the old selection and marks the whole new row, so the
        // highlighted row and the current one, which Chosen() reads, stay the same.
        m_list->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                             QItemSelectionModel::Rows);
        m_list->scrollTo(index);
    }
    UpdateOpenButton();
}

void OpenFromGameDialog::UpdateOpenButton() { m_open->setEnabled(m_model->rowCount() > 0); }

// Installed on the filter box by the constructor; other keys and events go on to QDialog.
bool OpenFromGameDialog::eventFilter(QObject* watched, QEvent* event)
{
    // Down (and Page Down) in the filter box go on in the list, at its current row.
    if (watched == m_filter && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Down || key == Qt::Key_PageDown) {
            if (m_model->rowCount() > 0) {
                m_list->setFocus(Qt::TabFocusReason);
                if (!m_list->currentIndex().isValid())
                    KeepCurrent({});
            }
            // Swallows the key even when the list is empty, so the box itself never handles it.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
