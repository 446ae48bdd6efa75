// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Helpers shared by the page tests: real mouse and key events on list rows, check boxes, edits,
// up-down arrows and combo lists, dialogs caught or driven from inside their modal loops, and
// item files written and read byte for byte.

#include "framework/widgets/ListViewWidget.h"
#include "framework/widgets/UpDownButton.h"
#include "item/ItemRecords.h"
#include "support/ModalDriver.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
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

template <typename Record>
ByteVec BytesOf(const Record& r)
{
    return ByteVec(RecordBytes(r), RecordBytes(r) + sizeof(Record));
}

inline ByteVec HeaderBytes(const ItemHeader& h) { return BytesOf(h); }

inline void WriteFile(const std::string& path, const ByteVec& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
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

// Replaces an edit's text as a user does: backspaces to empty it, or select all and type (one
// change per key).
inline void Retype(QLineEdit* edit, const QString& text)
{
    ASSERT_NE(edit, nullptr);
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_End);
    if (text.isEmpty()) {
        while (!edit->text().isEmpty())
            QTest::keyClick(edit, Qt::Key_Backspace);
    } else {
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

// A click below the last row, where no row is.
inline void ClickEmptySpace(ListViewWidget* list)
{
    QRect last = list->visualItemRect(list->topLevelItem(list->topLevelItemCount() - 1));
    QPoint p(last.left() + 5, last.bottom() + 5);
    ASSERT_LT(p.y(), list->viewport()->height()) << "the list has no empty space";
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, p);
}

// Cancels and counts every modal dialog that opens while it lives, so that a test of "does
// nothing" fails instead of hanging when a dialog opens after all.
class ModalCatcher {
public:
    ModalCatcher()
    {
        m_timer.setInterval(0);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                ++opened;
                dialog->reject();
            }
        });
        m_timer.start();
    }
    int opened = 0;

private:
    QTimer m_timer;
};

// The control id'd id inside a dialog (objectName is the control id).
template <typename W>
W* DialogControl(QWidget* dialog, int id)
{
    return dialog->findChild<W*>(QString::number(id));
}

// Presses the dialog's OK (1) or Cancel (2) button with the mouse.
inline void PressDialogButton(QWidget* dialog, int id)
{
    auto* button = DialogControl<QPushButton>(dialog, id);
    ASSERT_NE(button, nullptr) << "no button " << id;
    QTest::mouseClick(button, Qt::LeftButton);
}

// Opens the combo's list and clicks item index, as a user picks a choice.
inline void ChooseComboItem(QComboBox* combo, int index)
{
    combo->showPopup();
    QAbstractItemView* view = combo->view();
    ASSERT_TRUE(QTest::qWaitFor([view] { return view->isVisible(); }));
    const QModelIndex item = view->model()->index(index, 0);
    view->scrollTo(item);
    const QRect rect = view->visualRect(item);
    if (view->viewport()->rect().contains(rect.center())) {
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rect.center());
    } else {
        // Beyond what the open list shows: highlight it and accept with Return.
        view->setCurrentIndex(item);
        QTest::keyClick(view, Qt::Key_Return);
    }
    ASSERT_TRUE(QTest::qWaitFor([view] { return !view->isVisible(); }));
}

inline void ClickButton(QWidget* button)
{
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
}

inline void DoubleClickRow(ListViewWidget* list, int row)
{
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, RowTextPoint(list, row));
}

} // namespace pagetest
