// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "framework/core/CFile.h"

#include <functional>
#include <string>

// Writes a whole file so that a failure leaves its old content, and so that the file stays the
// same file to its owner, its group, its access control list, its extended attributes and its
// other names: through a temporary file moved over it where that keeps all of these, else in
// place with the old bytes held to be written back.
class SafeFileWriter {
public:
    // Fills the device with the file's new content; throws on failure.
    using Producer = std::function<void(CFile& device)>;

    // Whether the new content is in place, and when not, why not in words a user can act on
    // ("no space left on device", "read-only file", "no such folder", ...).
    struct Result {
        bool saved = false;
        std::string reason;
        explicit operator bool() const { return saved; }
    };

    // Writes path (through symbolic links to the file they name, which is created when missing).
    // Refuses what is not a regular file and a file whose mode bits forbid writing. When the
    // content could not be written the old content is kept. After a save, the temporary files
    // that earlier saves of the same file left behind when they were killed are removed.
    static Result Write(const std::string& path, const Producer& produce);

    // The start of the name of the temporary file a save of the file called name writes beside
    // it: ".NAME.orvandel-save-", followed by six random characters.
    static std::string TemporaryPrefix(const std::string& name);

    // Points in a save at which a test may stop it, as a kill would.
    enum class Step {
        TemporaryWritten, // the temporary file is complete, not yet moved over the file
        InPlaceShortened, // writing in place: the file was cut to the new length
        InPlaceWritten,   // writing in place: the new bytes are in, not yet synced
    };
    // Stand-ins for tests: the rename that moves the temporary file (returns -1 with errno set
    // to fail), and a call at each step. Empty functions restore the normal behaviour.
    struct TestHooks {
        std::function<int(const char* from, const char* to)> rename;
        std::function<void(Step step)> step;
    };
    static void SetTestHooks(TestHooks hooks);

private:
    static Result WriteInPlace(const std::string& target, const Producer& produce);
};
