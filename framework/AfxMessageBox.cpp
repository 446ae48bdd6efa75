// SPDX-License-Identifier: GPL-3.0-or-later
#include "framework/AfxMessageBox.h"

#include "framework/AfxRes.h"
#include "framework/Resources.h"

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>

#include <cstdio>

namespace {
MessageBoxHandler& handler()
{
    static MessageBoxHandler h;
    return h;
}
bool& toStandardError()
{
    static bool b = false;
    return b;
}
} // namespace

void AfxSetMessageBoxHandler(MessageBoxHandler h) { handler() = std::move(h); }

void AfxSetMessagesToStandardError(bool b) { toStandardError() = b; }

int AfxMessageBox(const QString& text, unsigned nType)
{
    if (handler())
        return handler()(text, nType);
    if (toStandardError()) {
        const QString program = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
        std::fprintf(stderr, "%s: %s\n", qUtf8Printable(program), qUtf8Printable(text));
        switch (nType & 0x0F) {
        case MB_YESNOCANCEL:
        case MB_OKCANCEL:
            return IDCANCEL;
        case MB_YESNO:
            return IDNO;
        default:
            return IDOK;
        }
    }

    QMessageBox box(QApplication::activeWindow());
    // The application's title, as the platform's message box shows it.
    QString title = AfxLoadString(AFX_IDS_APP_TITLE);
    box.setWindowTitle(title.isEmpty() ? QApplication::applicationName() : title);
    box.setText(text);
    switch (nType & 0xF0) {
    case MB_ICONQUESTION:
        box.setIcon(QMessageBox::Question);
        break;
    case MB_ICONINFORMATION:
        box.setIcon(QMessageBox::Information);
        break;
    default:
        box.setIcon(QMessageBox::Warning);
        break;
    }
    switch (nType & 0x0F) {
    case MB_YESNOCANCEL:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Yes);
        box.setEscapeButton(QMessageBox::Cancel);
        break;
    case MB_YESNO:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        break;
    case MB_OKCANCEL:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        break;
    default:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    }
    switch (box.exec()) {
    case QMessageBox::Yes:
        return IDYES;
    case QMessageBox::No:
        return IDNO;
    case QMessageBox::Cancel:
        return IDCANCEL;
    default:
        return IDOK;
    }
}
