// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Helpers that drive a real modal dialog from inside its own event loop with real key and
// mouse events, and find its controls by id.

#include "support/ModalDriver.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace dlgtest {

template <typename W>
W* Ctl(QWidget* dialog, int id)
{
    return dialog->findChild<W*>(QString::number(id));
}

// Under offscreen there is no window manager: the dialog is made active by hand.
inline void Activate(QWidget* dialog)
{
    QApplication::setActiveWindow(dialog);
    dialog->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(dialog));
}

// Replaces an edit's text the way a user does: select all, then type (or delete).
inline void TypeInto(QLineEdit* edit, const QString& text)
{
    ASSERT_NE(edit, nullptr);
    QTest::mouseClick(edit, Qt::LeftButton);
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    if (text.isEmpty())
        QTest::keyClick(edit, Qt::Key_Backspace);
    else
        QTest::keyClicks(edit, text);
}

inline void Click(QWidget* dialog, int id)
{
    auto* button = Ctl<QPushButton>(dialog, id);
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
}

inline QString FocusedId()
{
    return QApplication::focusWidget() != nullptr ? QApplication::focusWidget()->objectName()
                                                  : QString();
}

// Runs driver once the dialog is the active modal window other than outer. A driver that
// returns with the dialog still open (a failed assertion) has it cancelled, so no test hangs.
inline void WhenDialogOpens(std::function<void(QWidget*)> driver, QWidget* outer = nullptr,
                            int attempts = 200)
{
    QTimer::singleShot(0, [driver = std::move(driver), outer, attempts]() mutable {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal != nullptr && modal != outer && modal->isVisible()) {
            Activate(modal);
            driver(modal);
            if (modal->isVisible()) {
                ADD_FAILURE() << "the driver left dialog " << modal->objectName().toStdString()
                              << " open";
                static_cast<QDialog*>(modal)->reject();
            }
        } else if (attempts > 0) {
            WhenDialogOpens(std::move(driver), outer, attempts - 1);
        }
    });
}

template <typename Dlg>
int RunModal(Dlg& dlg, std::function<void(QWidget*)> driver)
{
    WhenDialogOpens(std::move(driver));
    return dlg.DoModal();
}

} // namespace dlgtest
