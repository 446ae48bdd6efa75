// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/CliIo.h"

#include "framework/core/CDocument.h"

// Reads a named file or the given input stream, writes bytes to the given output stream and words
// open failures on the error stream.
std::string CliIo::InputName(const std::string& path)
{
    return IsStandard(path) ? "(standard input)" : path;
}

std::string CliIo::OutputName(const std::string& path)
{
    return IsStandard(path) ? "(standard output)" : path;
}

ItemFileReader::Contents CliIo::Read(const std::string& path, std::size_t limit)
{
    return IsStandard(path) ? ItemFileReader::Read(m_in, limit) : ItemFileReader::Read(path, limit);
}

bool CliIo::WriteOut(const std::vector<std::uint8_t>& bytes)
{
    m_out.write(reinterpret_cast<const char*>(bytes.data()),
                static_cast<std::streamsize>(bytes.size()));
    // Buffered bytes may fail only when pushed out, so the state is tested after the flush.
    m_out.flush();
    return static_cast<bool>(m_out);
}

void CliIo::ReportOpenFailure(const std::string& path, const std::string& reason)
{
    std::string message = AFX_IDP_FAILED_TO_OPEN_DOC;
    // A closing full stop would end up in front of the colon and the reason.
    if (message.ends_with('.'))
        message.pop_back();
    m_err << InputName(path) << ": " << message << ": " << reason << '\n';
}
