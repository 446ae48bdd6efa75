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
