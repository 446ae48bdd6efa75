#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// The bytes of one resource and where they came from, or why there are none.
struct ResourceLookup {
    enum class Status : std::uint8_t {
        Found,
        NotFound, // in none of the places looked in (also for an empty name)
        Damaged,  // named by the index or present as a file, but it cannot be read as it says
    };
    enum class Place : std::uint8_t { None, ModFolder, Override, Archive };

    Status status = Status::NotFound;
    Place place = Place::None;
    std::vector<std::uint8_t> bytes; // filled when Found
    std::filesystem::path source;    // the loose file or the archive it was read from
    std::string reason;              // one short sentence when not Found ("Not found: SW1H01.ITM")

    bool IsFound() const { return status == Status::Found; }
};
