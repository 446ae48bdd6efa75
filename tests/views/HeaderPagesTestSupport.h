#pragma once

// Helpers shared by the tests of the three header pages: real mouse and key events on list
// rows, check boxes, edits and up-down arrows, and item files written and read byte for byte.

#include "framework/widgets/ListViewWidget.h"
#include "framework/widgets/UpDownButton.h"
#include "item/ItemRecords.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace pagetest {

using ByteVec = std::vector<std::uint8_t>;

// An empty item's header as the editor creates it, with the offsets the writer stores.
inline ItemHeader NewHeader()
{
    ItemHeader h{};
    std::memcpy(h.signature.bytes, "ITM ", 4);
    std::memcpy(h.version.bytes, "V1  ", 4);
    h.abilityOffset = 114;
    h.effectOffset = 114;
    return h;
}

inline ByteVec HeaderBytes(const ItemHeader& h)
{
    const std::uint8_t* p = RecordBytes(h);
    return ByteVec(p, p + sizeof h);
}

inline void WriteFile(const std::string& path, const ByteVec& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline ByteVec ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return ByteVec(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The centre of a row's text, right of its check box: a click there only selects.
inline QPoint RowTextPoint(ListViewWidget* list, int row)
{
    QRect r = list->visualItemRect(list->topLevelItem(row));
    return QPoint(r.left() + std::min(r.width() - 2, 3 * r.height()), r.center().y());
}

// The centre of a row's check box, as the list's style places it.
inline QPoint RowCheckPoint(ListViewWidget* list, int row)
{
    QTreeWidgetItem* item = list->topLevelItem(row);
    QStyleOptionViewItem opt;
    opt.initFrom(list->viewport());
    opt.rect = list->visualItemRect(item);
    opt.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
    opt.text = item->text(0);
    opt.checkState = item->checkState(0);
    opt.showDecorationSelected = true;
    QRect box = list->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opt, list);
    return box.center();
}

inline void ClickRowText(ListViewWidget* list, int row)
{
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, RowTextPoint(list, row));
}

inline void ClickRowCheck(ListViewWidget* list, int row)
{
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, RowCheckPoint(list, row));
}

inline int SelectedRow(ListViewWidget* list)
{
    const QList<QTreeWidgetItem*> selected = list->selectedItems();
    return selected.size() == 1 ? list->indexOfTopLevelItem(selected.front()) : -1;
}

inline std::vector<bool> Checks(ListViewWidget* list)
{
    std::vector<bool> checks;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        checks.push_back(list->topLevelItem(i)->checkState(0) == Qt::Checked);
    return checks;
}

inline QStringList RowTexts(ListViewWidget* list)
{
    QStringList texts;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        texts << list->topLevelItem(i)->text(0);
    return texts;
}

// Replaces an edit's text as a user does: select all, then type (one change per key).
inline void Retype(QLineEdit* edit, const QString& text)
{
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_End);
    while (!edit->text().isEmpty() && text.isEmpty())
        QTest::keyClick(edit, Qt::Key_Backspace);
    if (!text.isEmpty()) {
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
}

inline QToolButton* Arrow(UpDownButton* spin, bool up)
{
    for (QToolButton* b : spin->findChildren<QToolButton*>())
        if (b->arrowType() == (up ? Qt::UpArrow : Qt::DownArrow))
            return b;
    return nullptr;
}

inline void ClickArrow(UpDownButton* spin, bool up)
{
    QToolButton* b = Arrow(spin, up);
    ASSERT_NE(b, nullptr);
    QTest::mouseClick(b, Qt::LeftButton);
}

// Shows the window that holds w and makes it active, as a window manager would.
inline void Activate(QWidget* w)
{
    QWidget* top = w->window();
    top->show();
    QApplication::setActiveWindow(top);
    top->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(top));
}

// Saves a picture of the page as docs/screenshots/<name> under the folder named by
// ORVANDEL_SCREENSHOT_DIR; skips the test when the variable is not set.
inline void SaveScreenshot(QWidget* page, const QString& name)
{
    const QString dir = qEnvironmentVariable("ORVANDEL_SCREENSHOT_DIR");
    if (dir.isEmpty())
        GTEST_SKIP() << "set ORVANDEL_SCREENSHOT_DIR to write " << name.toStdString();
    ASSERT_TRUE(QDir().mkpath(dir));
    // Deferred layouts (scroll bars of the lists) settle as they would on screen.
    QApplication::sendPostedEvents();
    QApplication::processEvents();
    ASSERT_TRUE(page->grab().save(QDir(dir).filePath(name)));
}

} // namespace pagetest
