// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <ostream>
#include <string>

// Sends the framework's file messages to err while a command runs, then back to stderr; with a
// file name, each message is prefixed by it (for commands over several files); a save that
// failed for a known reason says which file and why.
class ScopedErrorReporter {
public:
    explicit ScopedErrorReporter(std::ostream& err, const std::string* prefix = nullptr);
    ~ScopedErrorReporter();
    ScopedErrorReporter(const ScopedErrorReporter&) = delete;
    ScopedErrorReporter& operator=(const ScopedErrorReporter&) = delete;
};
