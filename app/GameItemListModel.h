// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "game/GameItemCatalog.h"

#include <QAbstractTableModel>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

// The rows of the list of the game's items: every item of a catalog with the fields its columns
// show, read once when the model is made, shown filtered by a text and sorted by a column. Icons
// are looked up only for the rows a view draws.
class GameItemListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column : std::uint8_t { Name, IdentifiedName, Type, Price, Where, ColumnCount };

    explicit GameItemListModel(std::shared_ptr<const GameItemCatalog> catalog,
                               QObject* parent = nullptr);
    ~GameItemListModel() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    void sort(int column, Qt::SortOrder order) override;

    // Shows only the items whose resource name or one of whose two names holds text, in any case.
    void SetFilter(const QString& text);
    const QString& Filter() const { return m_filter; }
    int SortColumn() const { return m_sortColumn; }
    Qt::SortOrder SortOrder() const { return m_sortOrder; }

    const GameItemCatalog& Catalog() const { return *m_catalog; }
    // The item a shown row stands for, or null.
    const GameItemCatalog::Entry* EntryAt(int row) const;
    // The shown row of the item of this catalog name, or -1.
    int RowOf(const std::string& name) const;

    // How often a row's icon was looked up since the model was made: only the rows a view
    // draws ask for theirs.
    std::size_t IconLookups() const { return m_iconLookups; }

    // The type column's text of a stored item type: the "General" page's name of it, or the
    // number in two hex digits for a type the page does not name.
    static QString TypeName(std::uint16_t itemType);

private:
    struct Row {
        QString name;
        QString identified;
        QString unidentified;
        QString where;
        QString problem; // why the item's header could not be read; empty when it was
        QString icon;    // the inventory icon's resource name
        std::int32_t price = 0;
        std::uint16_t itemType = 0;
        std::uint32_t entry = 0; // in the catalog's entries
    };
    bool Less(const Row& a, const Row& b) const;
    bool Matches(const Row& row) const;
    void Refilter();

    std::shared_ptr<const GameItemCatalog> m_catalog;
    std::vector<Row> m_rows;
    std::vector<std::uint32_t> m_sorted; // every row, in the sort order
    std::vector<std::uint32_t> m_shown;  // the rows the filter lets through, in the sort order
    QString m_filter;
    int m_sortColumn = Name;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    mutable std::size_t m_iconLookups = 0;
};
