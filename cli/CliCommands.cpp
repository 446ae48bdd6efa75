#include "cli/CliCommands.h"

#include "cli/ItemDump.h"
#include "framework/core/CDocument.h"
#include "item/COrvandelDoc.h"

#include <cstdio>

namespace {
// Sends the framework's file messages to err while a command runs, then back to stderr.
class ScopedErrorReporter {
public:
    explicit ScopedErrorReporter(std::ostream& err)
    {
        CDocument::SetErrorReporter([&err](const std::string& message) { err << message << '\n'; });
    }
    ~ScopedErrorReporter()
    {
        CDocument::SetErrorReporter(
            [](const std::string& message) { std::fprintf(stderr, "%s\n", message.c_str()); });
    }
    ScopedErrorReporter(const ScopedErrorReporter&) = delete;
    ScopedErrorReporter& operator=(const ScopedErrorReporter&) = delete;
};

int UsageError(std::ostream& err)
{
    err << CliCommands::Usage();
    return CliCommands::BadUsage;
}
} // namespace

const char* CliCommands::Usage()
{
    return "Usage: orvandel-cli COMMAND ARGUMENTS\n"
           "\n"
           "Commands:\n"
           "  roundtrip IN OUT    open the item file IN and save it as OUT, as Open and\n"
           "                      Save As in the editor do\n"
           "  dump [--json] FILE  print every field of every record of the item file FILE:\n"
           "                      one 'name = value' line per field, or with --json one\n"
           "                      JSON document that keeps every byte\n"
           "  --help              print this text\n"
           "\n"
           "Exit status: 0 success, 2 bad usage, 3 a file could not be opened, read or\n"
           "written.\n";
}

int CliCommands::Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    for (const std::string& a : args) {
        if (a == "--help" || a == "-h") {
            out << Usage();
            return Success;
        }
    }
    if (args.empty())
        return UsageError(err);

    const std::string& command = args[0];
    if (command == "roundtrip") {
        if (args.size() != 3)
            return UsageError(err);
        return RoundTrip(args[1], args[2], err);
    }
    if (command == "dump") {
        bool json = false;
        std::vector<std::string> files;
        for (std::size_t i = 1; i < args.size(); ++i) {
            if (args[i] == "--json")
                json = true;
            else if (!args[i].empty() && args[i][0] == '-')
                return UsageError(err);
            else
                files.push_back(args[i]);
        }
        if (files.size() != 1)
            return UsageError(err);
        return Dump(files[0], json, out, err);
    }
    return UsageError(err);
}

int CliCommands::RoundTrip(const std::string& in, const std::string& outPath, std::ostream& err)
{
    ScopedErrorReporter reporter(err);
    COrvandelDoc doc;
    if (!doc.OnOpenDocument(in))
        return FileError;
    if (!doc.OnSaveDocument(outPath))
        return FileError;
    return Success;
}

int CliCommands::Dump(const std::string& path, bool json, std::ostream& out, std::ostream& err)
{
    ScopedErrorReporter reporter(err);
    COrvandelDoc doc;
    if (!doc.OnOpenDocument(path))
        return FileError;
    if (json)
        out << ItemDump::ToJson(doc).dump(2, ' ', false) << '\n';
    else
        ItemDump::WriteText(doc, out);
    out.flush();
    if (!out) {
        err << "Failed to write the output.\n";
        return FileError;
    }
    return Success;
}
