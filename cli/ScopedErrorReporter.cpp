#include "cli/ScopedErrorReporter.h"

#include "framework/core/CDocument.h"

#include <cstdio>

ScopedErrorReporter::ScopedErrorReporter(std::ostream& err, const std::string* prefix)
{
    CDocument::SetErrorReporter([&err, prefix](const std::string& message) {
        if (prefix != nullptr)
            err << *prefix << ": ";
        err << message << '\n';
    });
}

ScopedErrorReporter::~ScopedErrorReporter()
{
    CDocument::SetErrorReporter(
        [](const std::string& message) { std::fprintf(stderr, "%s\n", message.c_str()); });
}
