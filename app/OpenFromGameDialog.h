// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "game/GameItemCatalog.h"

#include <QDialog>

#include <memory>

class GameItemListModel;
class QLineEdit;
class QPushButton;
class QTreeView;

// "Open from Game": the game's items in a list with their names, type, price and place, a
// filter box above it that narrows the list as the user types, and Open and Cancel. The last
// filter and sort are kept in the settings.
class OpenFromGameDialog : public QDialog {
    Q_OBJECT
public:
    OpenFromGameDialog(std::shared_ptr<const GameItemCatalog> catalog, QWidget* parent);
    ~OpenFromGameDialog() override;

    // The item of the current row, or null (after Cancel, or with no row).
    const GameItemCatalog::Entry* Chosen() const;

    QLineEdit* FilterBox() const { return m_filter; }
    QTreeView* List() const { return m_list; }
    GameItemListModel* Model() const { return m_model; }

    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnFilterChanged(const QString& text);
    // After the rows changed: the current row stays on its item where it is still shown, else
    // the first row becomes current, so that Enter opens what the user sees first.
    void KeepCurrent(const std::string& name);
    void UpdateOpenButton();

    GameItemListModel* m_model = nullptr;
    QLineEdit* m_filter = nullptr;
    QTreeView* m_list = nullptr;
    QPushButton* m_open = nullptr;
};
