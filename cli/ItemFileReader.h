// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <istream>
#include <string>
#include <vector>

class COrvandelDoc;

// Reads files for orvandel-cli's commands: never more than one byte past the largest item, and
// when a file cannot be read or loaded, a reason a user can act on.
class ItemFileReader {
public:
    // A 114-byte header, 65535 abilities of 56 bytes and at most 2 x 65535 effects of 48 bytes
    // (the equipped effects and those before the last ability share 65535 indexes; the last
    // ability has up to 65535 more).
    static constexpr std::size_t kLargestItem = 114 + 65535 * 56 + 2 * 65535 * 48;

    struct Contents {
        std::vector<std::uint8_t> bytes; // at most the limit given to Read
        bool tooLarge = false;           // the file goes on past the limit
        std::uint64_t fileSize = 0;      // as the file system gives it
        std::string error;               // why the file could not be read; empty when it was
        // Read as a stream (a pipe, a terminal, standard input): it cannot be read again, and
        // when it went on past the limit, how far is not known (fileSize is then limit + 1).
        bool stream = false;
    };

    // Reads up to limit bytes of a regular file, or of a pipe, socket or character device as a
    // stream: "no such file", "permission denied", "is a folder", "is not a regular file" (a
    // block device) or "read error: ..." otherwise.
    static Contents Read(const std::string& path, std::size_t limit = kLargestItem);
    // Reads up to limit bytes of an input stream (standard input), one byte more to tell
    // whether it goes on.
    static Contents Read(std::istream& in, std::size_t limit = kLargestItem);
    // Loads bytes into doc as Open does; returns why not ("has counts an item file cannot index",
    // "out of memory", ...) or an empty text.
    static std::string Load(COrvandelDoc& doc, const std::vector<std::uint8_t>& bytes);
    // Whether the files hold the same bytes from the given offsets to their ends, reading at
    // most limit bytes of each: NotCompared when they agree that far and go on.
    enum class Tails { Same, Different, NotCompared };
    static Tails CompareTails(const std::string& pathA, std::uint64_t fromA,
                              const std::string& pathB, std::uint64_t fromB, std::uint64_t limit);
};
