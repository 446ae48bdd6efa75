// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/ScopedErrorReporter.h"

#include "framework/core/CDocument.h"

#include <cstdio>

ScopedErrorReporter::ScopedErrorReporter(std::ostream& err, const std::string* prefix)
{
    // A save that failed for a known reason says "OUT: cannot be saved: REASON".
    CDocument::SetErrorReporter([&err, prefix](const CDocument::FileMessage& message) {
        if (!message.reason.empty() && !message.path.empty()) {
            err << message.path << ": cannot be saved: " << message.reason << '\n';
            return;
        }
        if (prefix != nullptr)
            err << *prefix << ": ";
        err << message.text << '\n';
    });
}

ScopedErrorReporter::~ScopedErrorReporter()
{
    CDocument::SetErrorReporter([](const CDocument::FileMessage& message) {
        std::fprintf(stderr, "%s\n", message.Describe().c_str());
    });
}
