// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <ostream>
#include <streambuf>
#include <string>

// A stream buffer that passes what is written on to another stream with a text put before each
// line: "FILE:" before each line of a dump of many files, or an indent before each line of a
// JSON document nested in another one.
class LinePrefixBuffer : public std::streambuf {
public:
    // With prefixFirst false, the first line goes out as it is (it continues a line of target).
    LinePrefixBuffer(std::ostream& target, std::string prefix, bool prefixFirst = true);

protected:
    int_type overflow(int_type ch) override;
    std::streamsize xsputn(const char* text, std::streamsize count) override;
    int sync() override;

private:
    std::ostream& m_target;
    std::string m_prefix;
    bool m_atLineStart;
};

// An output stream over a LinePrefixBuffer; it fails when the target does.
class LinePrefixStream : public std::ostream {
public:
    LinePrefixStream(std::ostream& target, std::string prefix, bool prefixFirst = true);

private:
    LinePrefixBuffer m_buffer;
};
