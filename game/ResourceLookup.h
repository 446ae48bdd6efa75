// SPDX-License-Identifier: GPL-3.0-or-later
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
    // What kind of damage a Damaged look-up met.
    enum class Fault : std::uint8_t {
        None,
        ArchiveMissing, // the index names an archive that is in none of its places
        ArchiveDamaged, // the archive is there but cannot be read as it says
        NotInArchive,   // the archive holds no file of the index's number and type
        FileDamaged,    // the loose file (or the index's entry) cannot be read
    };

    Status status = Status::NotFound;
    Place place = Place::None;
    Fault fault = Fault::None;
    std::vector<std::uint8_t> bytes; // filled when Found
    std::filesystem::path source;    // the loose file or the archive it was read from
    std::string origin;              // where, as a tooltip says it: "bam/", "data/Items.bif"
    std::string reason;              // one short sentence when not Found ("Not found: SW1H01.ITM")

    bool IsFound() const { return status == Status::Found; }
};
