#pragma once

#include "framework/core/CFile.h"

#include <functional>
#include <string>

// Writes a whole file so that a failure leaves its old content, and so that the file stays the
// same file to its owner, its group and its other names: through a temporary file moved over it
// where that keeps all of these, else in place with the old bytes held to be written back.
class SafeFileWriter {
public:
    // Fills the device with the file's new content; throws on failure.
    using Producer = std::function<void(CFile& device)>;

    // Writes path (through symbolic links to the file they name, which is created when missing).
    // Refuses what is not a regular file and a file whose mode bits forbid writing. Returns
    // false when the content could not be written; the old content is then kept.
    static bool Write(const std::string& path, const Producer& produce);

private:
    static bool WriteInPlace(const std::string& target, const Producer& produce);
};
