// SPDX-License-Identifier: GPL-3.0-or-later
#include "record/JsonArrayStream.h"

void JsonArrayStream::Add(const ItemDump::Json& element)
{
    m_out << (m_any ? ",\n  " : "[\n  ");
    m_any = true;
    // dump escapes every newline inside strings, so each raw newline starts a line to indent.
    // Names from files and archives are bytes; what is not UTF-8 is shown as U+FFFD.
    const std::string text = element.dump(2, ' ', false, ItemDump::Json::error_handler_t::replace);
    std::size_t start = 0;
    for (std::size_t nl = text.find('\n'); nl != std::string::npos; nl = text.find('\n', start)) {
        m_out.write(text.data() + start, static_cast<std::streamsize>(nl + 1 - start));
        m_out << "  ";
        start = nl + 1;
    }
    m_out.write(text.data() + start, static_cast<std::streamsize>(text.size() - start));
}

void JsonArrayStream::Finish() { m_out << (m_any ? "\n]\n" : "[]\n"); }
