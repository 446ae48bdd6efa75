// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The three records of an item file, held in memory exactly as stored: every field is an array
// of bytes in little-endian order, so the records have no padding, alignment 1, and can be read
// and written as one block on any host. Fields are reached by name (ItemHeader.price) through
// value accessors, never through references into the packed bytes.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

// An integer field of sizeof(T) bytes, little-endian.
template <typename T>
struct Le {
    static_assert(std::is_integral_v<T>);
    std::uint8_t bytes[sizeof(T)];

    constexpr T get() const
    {
        using U = std::make_unsigned_t<T>;
        U v = 0;
        for (std::size_t i = 0; i < sizeof(T); ++i)
            v = static_cast<U>(v | static_cast<U>(static_cast<U>(bytes[i]) << (8 * i)));
        return static_cast<T>(v);
    }
    constexpr void set(T value)
    {
        using U = std::make_unsigned_t<T>;
        U v = static_cast<U>(value);
        for (std::size_t i = 0; i < sizeof(T); ++i)
            bytes[i] = static_cast<std::uint8_t>(v >> (8 * i));
    }
    constexpr operator T() const { return get(); }
    constexpr Le& operator=(T value)
    {
        set(value);
        return *this;
    }
};

// A run of bytes that the editor carries without interpreting (or a fixed character code).
template <std::size_t N>
struct Bytes {
    std::uint8_t bytes[N];

    constexpr std::uint8_t& operator[](std::size_t i) { return bytes[i]; }
    constexpr const std::uint8_t& operator[](std::size_t i) const { return bytes[i]; }
    static constexpr std::size_t size() { return N; }
};

// An 8-byte name of another game resource: NUL-padded, no terminator at 8 characters. The text
// is one byte per character (Latin-1) and keeps the case in which it was typed.
struct ResourceName {
    std::uint8_t bytes[8];

    // The bytes up to the first NUL, at most 8.
    std::string GetText() const
    {
        std::size_t n = 0;
        while (n < 8 && bytes[n] != 0)
            ++n;
        return std::string(reinterpret_cast<const char*>(bytes), n);
    }
    // Clears all 8 bytes, then copies at most 8 characters from the first byte on.
    void SetText(std::string_view text)
    {
        std::memset(bytes, 0, sizeof bytes);
        // An empty view may have no data at all, which memcpy must not be given.
        if (!text.empty())
            std::memcpy(bytes, text.data(), text.size() < 8 ? text.size() : 8);
    }
};

// A 32-bit index into the game's string table, edited as a signed number and never looked up.
using StringRef = Le<std::int32_t>;

using u8 = Le<std::uint8_t>;
using u16 = Le<std::uint16_t>;
using u32 = Le<std::uint32_t>;
using s16 = Le<std::int16_t>;
using s32 = Le<std::int32_t>;

struct ItemHeader {
    Bytes<4> signature;                // 0x00 "ITM "
    Bytes<4> version;                  // 0x04 "V1  "
    StringRef unidentifiedName;        // 0x08
    StringRef identifiedName;          // 0x0C
    ResourceName replacementItem;      // 0x10
    u8 attributes;                     // 0x18
    Bytes<3> unknown19;                // 0x19
    u16 itemType;                      // 0x1C
    u32 unusableBy;                    // 0x1E
    Bytes<2> animationType;            // 0x22
    Bytes<2> unknown24;                // 0x24
    s16 minStrength;                   // 0x26
    s16 minStrengthBonus;              // 0x28
    s16 minIntelligence;               // 0x2A
    s16 minDexterity;                  // 0x2C
    s16 minWisdom;                     // 0x2E
    s16 minConstitution;               // 0x30
    s16 minCharisma;                   // 0x32
    s32 price;                         // 0x34
    u16 maxQuantity;                   // 0x38
    ResourceName inventoryIcon;        // 0x3A
    u16 loreToIdentify;                // 0x42
    ResourceName groundIcon;           // 0x44
    s32 weight;                        // 0x4C
    StringRef unidentifiedDescription; // 0x50
    StringRef identifiedDescription;   // 0x54
    ResourceName descriptionIcon;      // 0x58
    Bytes<4> unknown60;                // 0x60
    u32 abilityOffset;                 // 0x64
    u16 abilityCount;                  // 0x68
    u32 effectOffset;                  // 0x6A
    Bytes<2> unknown6E;                // 0x6E
    u16 equippedEffectCount;           // 0x70
};

struct ItemAbility {
    u8 attackType;           // 0x00
    u8 forceIdentify;        // 0x01
    Bytes<2> unknown02;      // 0x02
    ResourceName quickIcon;  // 0x04
    u16 target;              // 0x0C
    u16 range;               // 0x0E
    u16 ammoType;            // 0x10
    u16 speed;               // 0x12
    u16 thac0Modifier;       // 0x14
    u16 damageDiceSides;     // 0x16
    u16 damageDiceCount;     // 0x18
    u16 damageBonus;         // 0x1A
    u16 damageType;          // 0x1C
    u16 effectCount;         // 0x1E
    u16 firstEffectIndex;    // 0x20
    u16 charges;             // 0x22
    Bytes<6> unknown24;      // 0x24
    u16 projectileAnimation; // 0x2A
    Bytes<12> unknown2C;     // 0x2C
};

struct ItemEffect {
    u16 type;              // 0x00
    u8 target;             // 0x02
    Bytes<1> unknown03;    // 0x03
    s32 parameter1;        // 0x04
    s32 parameter2;        // 0x08
    u8 timeMode;           // 0x0C
    Bytes<1> unknown0D;    // 0x0D
    s32 timeLength;        // 0x0E
    u16 probability;       // 0x12
    ResourceName resource; // 0x14
    s32 diceCount;         // 0x1C
    s32 diceSides;         // 0x20
    u32 savingThrow;       // 0x24
    s32 saveBonus;         // 0x28
    Bytes<4> unknown2C;    // 0x2C
};

// The whole record as its stored bytes (object representation, which unsigned char may alias).
template <typename Record>
inline std::uint8_t* RecordBytes(Record& r)
{
    return reinterpret_cast<std::uint8_t*>(&r);
}
template <typename Record>
inline const std::uint8_t* RecordBytes(const Record& r)
{
    return reinterpret_cast<const std::uint8_t*>(&r);
}

inline constexpr std::size_t kHeaderSize = 114;
inline constexpr std::size_t kAbilitySize = 56;
inline constexpr std::size_t kEffectSize = 48;

static_assert(std::is_standard_layout_v<ItemHeader> && std::is_trivially_copyable_v<ItemHeader>);
static_assert(std::is_standard_layout_v<ItemAbility> && std::is_trivially_copyable_v<ItemAbility>);
static_assert(std::is_standard_layout_v<ItemEffect> && std::is_trivially_copyable_v<ItemEffect>);
static_assert(sizeof(ItemHeader) == kHeaderSize && alignof(ItemHeader) == 1);
static_assert(sizeof(ItemAbility) == kAbilitySize && alignof(ItemAbility) == 1);
static_assert(sizeof(ItemEffect) == kEffectSize && alignof(ItemEffect) == 1);

static_assert(offsetof(ItemHeader, unidentifiedName) == 0x08);
static_assert(offsetof(ItemHeader, identifiedName) == 0x0C);
static_assert(offsetof(ItemHeader, replacementItem) == 0x10);
static_assert(offsetof(ItemHeader, attributes) == 0x18);
static_assert(offsetof(ItemHeader, unknown19) == 0x19);
static_assert(offsetof(ItemHeader, itemType) == 0x1C);
static_assert(offsetof(ItemHeader, unusableBy) == 0x1E);
static_assert(offsetof(ItemHeader, animationType) == 0x22);
static_assert(offsetof(ItemHeader, unknown24) == 0x24);
static_assert(offsetof(ItemHeader, minStrength) == 0x26);
static_assert(offsetof(ItemHeader, minStrengthBonus) == 0x28);
static_assert(offsetof(ItemHeader, minIntelligence) == 0x2A);
static_assert(offsetof(ItemHeader, minDexterity) == 0x2C);
static_assert(offsetof(ItemHeader, minWisdom) == 0x2E);
static_assert(offsetof(ItemHeader, minConstitution) == 0x30);
static_assert(offsetof(ItemHeader, minCharisma) == 0x32);
static_assert(offsetof(ItemHeader, price) == 0x34);
static_assert(offsetof(ItemHeader, maxQuantity) == 0x38);
static_assert(offsetof(ItemHeader, inventoryIcon) == 0x3A);
static_assert(offsetof(ItemHeader, loreToIdentify) == 0x42);
static_assert(offsetof(ItemHeader, groundIcon) == 0x44);
static_assert(offsetof(ItemHeader, weight) == 0x4C);
static_assert(offsetof(ItemHeader, unidentifiedDescription) == 0x50);
static_assert(offsetof(ItemHeader, identifiedDescription) == 0x54);
static_assert(offsetof(ItemHeader, descriptionIcon) == 0x58);
static_assert(offsetof(ItemHeader, unknown60) == 0x60);
static_assert(offsetof(ItemHeader, abilityOffset) == 0x64);
static_assert(offsetof(ItemHeader, abilityCount) == 0x68);
static_assert(offsetof(ItemHeader, effectOffset) == 0x6A);
static_assert(offsetof(ItemHeader, unknown6E) == 0x6E);
static_assert(offsetof(ItemHeader, equippedEffectCount) == 0x70);

static_assert(offsetof(ItemAbility, forceIdentify) == 0x01);
static_assert(offsetof(ItemAbility, unknown02) == 0x02);
static_assert(offsetof(ItemAbility, quickIcon) == 0x04);
static_assert(offsetof(ItemAbility, target) == 0x0C);
static_assert(offsetof(ItemAbility, range) == 0x0E);
static_assert(offsetof(ItemAbility, ammoType) == 0x10);
static_assert(offsetof(ItemAbility, speed) == 0x12);
static_assert(offsetof(ItemAbility, thac0Modifier) == 0x14);
static_assert(offsetof(ItemAbility, damageDiceSides) == 0x16);
static_assert(offsetof(ItemAbility, damageDiceCount) == 0x18);
static_assert(offsetof(ItemAbility, damageBonus) == 0x1A);
static_assert(offsetof(ItemAbility, damageType) == 0x1C);
static_assert(offsetof(ItemAbility, effectCount) == 0x1E);
static_assert(offsetof(ItemAbility, firstEffectIndex) == 0x20);
static_assert(offsetof(ItemAbility, charges) == 0x22);
static_assert(offsetof(ItemAbility, unknown24) == 0x24);
static_assert(offsetof(ItemAbility, projectileAnimation) == 0x2A);
static_assert(offsetof(ItemAbility, unknown2C) == 0x2C);

static_assert(offsetof(ItemEffect, target) == 0x02);
static_assert(offsetof(ItemEffect, unknown03) == 0x03);
static_assert(offsetof(ItemEffect, parameter1) == 0x04);
static_assert(offsetof(ItemEffect, parameter2) == 0x08);
static_assert(offsetof(ItemEffect, timeMode) == 0x0C);
static_assert(offsetof(ItemEffect, unknown0D) == 0x0D);
static_assert(offsetof(ItemEffect, timeLength) == 0x0E);
static_assert(offsetof(ItemEffect, probability) == 0x12);
static_assert(offsetof(ItemEffect, resource) == 0x14);
static_assert(offsetof(ItemEffect, diceCount) == 0x1C);
static_assert(offsetof(ItemEffect, diceSides) == 0x20);
static_assert(offsetof(ItemEffect, savingThrow) == 0x24);
static_assert(offsetof(ItemEffect, saveBonus) == 0x28);
static_assert(offsetof(ItemEffect, unknown2C) == 0x2C);
