// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>

// Drives a modal dialog from inside its own event loop: call before the code that opens it.
// The driver runs once the dialog is the active modal widget; it must close it.
inline void WhenModalOpens(std::function<void(QWidget* dialog)> driver, int attempts = 200)
{
    QTimer::singleShot(0, [driver = std::move(driver), attempts]() mutable {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal != nullptr && modal->isVisible()) {
            driver(modal);
        } else if (attempts > 0) {
            WhenModalOpens(std::move(driver), attempts - 1);
        }
    });
}
