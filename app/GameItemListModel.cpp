// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/GameItemListModel.h"

#include "game/GameFolder.h"
#include "names/GeneralTables.h"
#include "views/game/GameSession.h"

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QPalette>

#include <algorithm>
#include <map>
#include <numeric>

namespace {
constexpr const char* kHeaders[] = {"Name", "Identified name", "Type", "Price", "Where"};

QString nameText(const std::optional<std::string>& text)
{
    return text ? QString::fromStdString(*text) : QString();
}
} // namespace

GameItemListModel::GameItemListModel(std::shared_ptr<const GameItemCatalog> catalog,
                                     QObject* parent)
    : QAbstractTableModel(parent), m_catalog(std::move(catalog))
{
    const GameFolder* game = m_catalog->Game().get();
    const std::vector<GameItemCatalog::Entry>& entries = m_catalog->Entries();
    m_rows.reserve(entries.size());
    // The names' references of every row, for their texts in one go: read one at a time, the
    // texts would cost more than the rest of the list together.
    std::vector<std::int64_t> refs;
    std::vector<std::uint32_t> named; // the rows the references are of, two references each
    refs.reserve(2 * entries.size());
    named.reserve(entries.size());
    std::map<std::string, QString, std::less<>> places;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const GameItemCatalog::Entry& e = entries[i];
        Row row;
        row.name = QString::fromStdString(e.name);
        // Thousands of rows share a few places: one text each.
        auto place = places.find(e.where);
        if (place == places.end())
            place = places.emplace(e.where, QString::fromStdString(e.where)).first;
        row.where = place->second;
        row.entry = static_cast<std::uint32_t>(i);
        if (!e.reason.empty()) {
            row.problem = QString::fromStdString(e.reason);
        } else {
            const GameItemCatalog::Summary s = m_catalog->ReadSummary(e);
            if (!s.IsRead()) {
                row.problem = QString::fromStdString(s.reason);
            } else {
                refs.push_back(s.identifiedName);
                refs.push_back(s.unidentifiedName);
                named.push_back(static_cast<std::uint32_t>(i));
                row.icon = QString::fromStdString(s.inventoryIcon);
                row.price = s.price;
                row.itemType = s.itemType;
            }
        }
        m_rows.push_back(std::move(row));
    }
    if (game != nullptr) {
        const std::vector<std::optional<std::string>> texts = game->StringTexts(refs);
        for (std::size_t k = 0; k < named.size(); ++k) {
            Row& row = m_rows[named[k]];
            row.identified = nameText(texts[2 * k]);
            row.unidentified = nameText(texts[2 * k + 1]);
        }
    }
    m_sorted.resize(m_rows.size());
    std::iota(m_sorted.begin(), m_sorted.end(), 0U);
    m_shown = m_sorted; // the catalog is in name order
}

GameItemListModel::~GameItemListModel() = default;

int GameItemListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_shown.size());
}

int GameItemListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QString GameItemListModel::TypeName(std::uint16_t itemType)
{
    if (itemType < kItemTypeRows.size())
        return QString::fromLatin1(kItemTypeRows[itemType].text);
    return QStringLiteral("%1").arg(itemType, 2, 16, QLatin1Char('0')).toUpper();
}

QVariant GameItemListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 ||
        static_cast<std::size_t>(index.row()) >= m_shown.size())
        return {};
    const Row& row = m_rows[m_shown[static_cast<std::size_t>(index.row())]];
    const bool bRead = row.problem.isEmpty();
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case Name:
            return row.name;
        case IdentifiedName:
            return bRead ? row.identified : row.problem;
        case Type:
            return bRead ? TypeName(row.itemType) : QString();
        case Price:
            return bRead ? QString::number(row.price) : QString();
        case Where:
            return row.where;
        default:
            return {};
        }
    case Qt::DecorationRole: {
        if (index.column() != Name)
            return {};
        // Asked for by the view only for the rows it draws. An icon (not a picture) is drawn in
        // the view's icon size, scaled down when larger, as it is when smaller; a row without
        // one keeps the place empty, so that every row is as high and the names line up.
        QImage image;
        if (bRead && !row.icon.isEmpty()) {
            ++m_iconLookups;
            image = GameSession::Instance().GameIconPicture(row.icon).image;
        }
        if (image.isNull()) {
            image = QImage(1, 1, QImage::Format_ARGB32);
            image.fill(Qt::transparent);
        }
        return QIcon(QPixmap::fromImage(image));
    }
    case Qt::ToolTipRole:
        if (!bRead)
            return row.problem;
        if (index.column() == IdentifiedName && !row.unidentified.isEmpty())
            return QStringLiteral("Unidentified: %1").arg(row.unidentified);
        return {};
    case Qt::ForegroundRole:
        if (!bRead && index.column() == IdentifiedName)
            return QApplication::palette().brush(QPalette::Disabled, QPalette::Text);
        return {};
    case Qt::TextAlignmentRole:
        if (index.column() == Price)
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    default:
        return {};
    }
}

QVariant GameItemListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount)
        return {};
    if (role == Qt::DisplayRole)
        return QString::fromLatin1(kHeaders[section]);
    // A column sorts ascending on its first click, whatever the one before was.
    if (role == Qt::InitialSortOrderRole)
        return QVariant::fromValue(Qt::AscendingOrder);
    if (role == Qt::TextAlignmentRole && section == Price)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

bool GameItemListModel::Less(const Row& a, const Row& b) const
{
    // Equal keys keep the name order, so every sort is the same for the same rows.
    const auto byText = [&](const QString& x, const QString& y) {
        const int c = x.compare(y, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a.name < b.name;
    };
    switch (m_sortColumn) {
    case IdentifiedName:
        return byText(a.problem.isEmpty() ? a.identified : QString(),
                      b.problem.isEmpty() ? b.identified : QString());
    case Type:
        return a.itemType != b.itemType ? a.itemType < b.itemType : a.name < b.name;
    case Price:
        return a.price != b.price ? a.price < b.price : a.name < b.name;
    case Where:
        return byText(a.where, b.where);
    default:
        return a.name < b.name;
    }
}

void GameItemListModel::sort(int column, Qt::SortOrder order)
{
    if (column < 0 || column >= ColumnCount)
        return;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    std::vector<std::uint32_t> rowsBefore;
    rowsBefore.reserve(static_cast<std::size_t>(before.size()));
    for (const QModelIndex& i : before)
        rowsBefore.push_back(m_shown[static_cast<std::size_t>(i.row())]);

    m_sortColumn = column;
    m_sortOrder = order;
    const bool bDescending = order == Qt::DescendingOrder;
    const auto inOrder = [&](std::uint32_t x, std::uint32_t y) {
        return bDescending ? Less(m_rows[y], m_rows[x]) : Less(m_rows[x], m_rows[y]);
    };
    // The rows come in name order, which is what the dialog asks for first.
    if (!std::is_sorted(m_sorted.begin(), m_sorted.end(), inOrder))
        std::sort(m_sorted.begin(), m_sorted.end(), inOrder);
    Refilter();

    // The views keep their current row on the item it stood for.
    std::vector<std::uint32_t> positions(m_rows.size(), UINT32_MAX);
    for (std::size_t i = 0; i < m_shown.size(); ++i)
        positions[m_shown[i]] = static_cast<std::uint32_t>(i);
    QModelIndexList after;
    after.reserve(before.size());
    for (qsizetype i = 0; i < before.size(); ++i) {
        const std::uint32_t at = positions[rowsBefore[static_cast<std::size_t>(i)]];
        after << (at == UINT32_MAX ? QModelIndex()
                                   : index(static_cast<int>(at), before.at(i).column()));
    }
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

bool GameItemListModel::Matches(const Row& row) const
{
    return m_filter.isEmpty() || row.name.contains(m_filter, Qt::CaseInsensitive) ||
           row.identified.contains(m_filter, Qt::CaseInsensitive) ||
           row.unidentified.contains(m_filter, Qt::CaseInsensitive);
}

void GameItemListModel::Refilter()
{
    m_shown.clear();
    for (std::uint32_t r : m_sorted)
        if (Matches(m_rows[r]))
            m_shown.push_back(r);
}

void GameItemListModel::SetFilter(const QString& text)
{
    if (text == m_filter)
        return;
    beginResetModel();
    m_filter = text;
    Refilter();
    endResetModel();
}

const GameItemCatalog::Entry* GameItemListModel::EntryAt(int row) const
{
    if (row < 0 || static_cast<std::size_t>(row) >= m_shown.size())
        return nullptr;
    return &m_catalog->Entries()[m_rows[m_shown[static_cast<std::size_t>(row)]].entry];
}

int GameItemListModel::RowOf(const std::string& name) const
{
    for (std::size_t i = 0; i < m_shown.size(); ++i)
        if (m_catalog->Entries()[m_rows[m_shown[i]].entry].name == name)
            return static_cast<int>(i);
    return -1;
}
