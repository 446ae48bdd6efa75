#include "framework/AfxMessageBox.h"

#include "framework/AfxRes.h"
#include "framework/Resources.h"

#include <QApplication>
#include <QMessageBox>

namespace {
MessageBoxHandler& handler()
{
    static MessageBoxHandler h;
    return h;
}
} // namespace

void AfxSetMessageBoxHandler(MessageBoxHandler h) { handler() = std::move(h); }

int AfxMessageBox(const QString& text, unsigned nType)
{
    if (handler())
        return handler()(text, nType);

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
