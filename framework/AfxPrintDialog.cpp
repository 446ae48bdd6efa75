// SPDX-License-Identifier: GPL-3.0-or-later
#include "framework/AfxPrintDialog.h"

#include <QDialogButtonBox>
#include <QPrintDialog>
#include <QPushButton>
#include <QPrinter>

namespace {
PrintDialogHandler& handler()
{
    static PrintDialogHandler h;
    return h;
}

PrintJobHandler& jobHandler()
{
    static PrintJobHandler h;
    return h;
}
} // namespace

void AfxSetPrintDialogHandler(PrintDialogHandler h) { handler() = std::move(h); }

void AfxSetPrintJobHandler(PrintJobHandler h) { jobHandler() = std::move(h); }

void AfxPreparePrintJob(QPrinter& printer)
{
    if (jobHandler())
        jobHandler()(printer);
}

bool AfxRunPrintDialog(QPrinter& printer, QWidget* parent, bool bSetupOnly)
{
    if (handler())
        return handler()(printer, bSetupOnly);
    QPrintDialog dlg(&printer, parent);
    dlg.setWindowTitle(bSetupOnly ? QStringLiteral("Print Setup") : QStringLiteral("Print"));
    dlg.setOption(QAbstractPrintDialog::PrintToFile, true);
    dlg.setOption(QAbstractPrintDialog::PrintPageRange, !bSetupOnly);
    if (bSetupOnly) {
        // A setup dialog prints nothing: its accept button says OK, and accepting it leaves
        // the choices on the printer the next print job uses.
        for (QDialogButtonBox* box : dlg.findChildren<QDialogButtonBox*>())
            if (QPushButton* ok = box->button(QDialogButtonBox::Ok))
                ok->setText(QStringLiteral("OK"));
    }
    return dlg.exec() == QDialog::Accepted;
}
