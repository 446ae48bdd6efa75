// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

class QPrinter;
class QWidget;

// The framework's print dialog (Print and Print Setup) on printer; true when accepted.
bool AfxRunPrintDialog(QPrinter& printer, QWidget* parent, bool bSetupOnly);

// Replaces the dialog, so tests choose the printer (or a PDF file) without a person. An empty
// handler restores the real dialog.
using PrintDialogHandler = std::function<bool(QPrinter& printer, bool bSetupOnly)>;
void AfxSetPrintDialogHandler(PrintDialogHandler handler);

// Called on the printer of every print job (not a preview) just before the job starts, so
// tests send jobs to a PDF file, or somewhere they fail, without a person or a real printer.
// An empty handler leaves the printer as it is.
using PrintJobHandler = std::function<void(QPrinter& printer)>;
void AfxSetPrintJobHandler(PrintJobHandler handler);
void AfxPreparePrintJob(QPrinter& printer);
