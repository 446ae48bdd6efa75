// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

// Case folding of resource and file names: ASCII letters only, as the game compares them; other
// bytes (Latin-1, UTF-8) compare as they are.
class AsciiCase {
public:
    static char Lower(char c)
    {
        return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    static std::string Lower(std::string_view s)
    {
        std::string r(s);
        for (char& c : r)
            c = Lower(c);
        return r;
    }
    static bool Equal(std::string_view a, std::string_view b)
    {
        if (a.size() != b.size())
            return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (Lower(a[i]) != Lower(b[i]))
                return false;
        return true;
    }
};
