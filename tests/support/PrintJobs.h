// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "framework/AfxPrintDialog.h"

#include <QPrinter>
#include <QString>

// Sends every print job to a PDF file at path while it lives.
class JobsTo {
public:
    explicit JobsTo(const QString& path)
    {
        AfxSetPrintJobHandler([path](QPrinter& printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(path);
        });
    }
    ~JobsTo() { AfxSetPrintJobHandler({}); }
    JobsTo(const JobsTo&) = delete;
    JobsTo& operator=(const JobsTo&) = delete;
};
