// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the fields of an effect mean for the effect types items use: for each type the kind of
// parameter 1, parameter 2, the resource and the special word (unknown2C), with the value lists
// they name, and the sentence that reads the effect to the user. Plain constexpr data, one row a
// type, and a few rows of their own for families that read a type otherwise; EffectMeanings turns
// a row and an effect into text.

#include "names/EffectFamily.h"

#include <array>
#include <cstdint>
#include <span>

// How a parameter's number is read.
enum class EffectParamKind : std::uint8_t {
    None,       // the engine ignores it
    Amount,     // a number of something; the label says of what
    Mode,       // how the other parameter applies: 0 add, 1 set, 2 percent
    DamageType, // the high word names damage type bits, the low word a damage mode
    ValueList,  // one value of a list with names
    Bits,       // a set of bits with names
    IdsFile,    // which IDS file the other parameter is a value of
    IdsValue,   // a value of an IDS file: the label's, or the one the other parameter names
    StringRef,  // an entry of the string table
    EffectType, // another effect's type
};
inline constexpr int kEffectParamKindCount = 10;

// What the resource field names.
enum class EffectResourceKind : std::uint8_t {
    None,
    Spell,
    Item,
    Creature,
    EffFile,
    Animation,
    Sound,
    Script,
    Movie,
    Table,
    Portrait,
};
inline constexpr int kEffectResourceKindCount = 11;

// One named value of a list or one named bit of a set.
struct EffectValueName {
    std::uint32_t value;
    const char* name;
};

// The meaning of one parameter (or of the special word).
struct EffectParamMeaning {
    EffectParamKind kind = EffectParamKind::None;
    const char* label = nullptr; // Amount: of what; IdsValue: a fixed file ("STATS.IDS")
    std::span<const EffectValueName> values = {};
};

// One effect type: its fields' meanings and its sentence. In the sentence, {1}, {2} and {s} stand
// for parameter 1, parameter 2 and the special word as their kinds read them, {r} for the
// resource name, {m} for parameter 1 applied by the mode in parameter 2 ("+2", "set to 3",
// "at 50%"), {+1} for parameter 1 with its sign, {d} for the dice and parameter 1 ("2d6+3"), {n}
// for the type's name.
struct EffectMeaningRow {
    std::uint16_t type;
    EffectParamMeaning parameter1;
    EffectParamMeaning parameter2;
    EffectResourceKind resource;
    EffectParamMeaning special;
    const char* sentence;
};

namespace effect_values {
inline constexpr EffectValueName kModes[] = {{0, "add"}, {1, "set"}, {2, "percent"}};
inline constexpr EffectValueName kArmorTypes[] = {
    {0, "all"}, {1, "crushing"}, {2, "missile"}, {4, "piercing"}, {8, "slashing"}, {16, "base AC"}};
// The high word of a damage effect's parameter 2; crushing has no bit of its own.
inline constexpr EffectValueName kDamageTypes[] = {
    {0x10000, "acid"},         {0x20000, "cold"},         {0x40000, "electricity"},
    {0x80000, "fire"},         {0x100000, "piercing"},    {0x200000, "poison"},
    {0x400000, "magic"},       {0x800000, "missile"},     {0x1000000, "slashing"},
    {0x2000000, "magic fire"}, {0x4000000, "magic cold"}, {0x8000000, "stunning"}};
inline constexpr EffectValueName kDamageModes[] = {
    {0, "normal"}, {1, "set to value"}, {2, "set to percent"}, {3, "reduced by percent"}};
inline constexpr EffectValueName kIdsFiles[] = {
    {2, "EA.IDS"},       {3, "GENERAL.IDS"}, {4, "RACE.IDS"},  {5, "CLASS.IDS"},
    {6, "SPECIFIC.IDS"}, {7, "GENDER.IDS"},  {8, "ALIGN.IDS"}, {9, "KIT.IDS"}};
// How a spell is cast on a creature; the level is parameter 1's, 0 the caster's own. Type 1
// takes the caster's level whatever parameter 1 says; type 2 is the Enhanced Editions' own.
inline constexpr EffectValueName kCastModes[] = {{0, "cast normally"},
                                                 {1, "cast at once, at the caster's level"},
                                                 {2, "cast at once, at the level given"}};
// How a spell is cast at a point: there is no type 2.
inline constexpr EffectValueName kPointCastModes[] = {{0, "cast normally"}, {1, "cast at once"}};
inline constexpr EffectValueName kHasteKinds[] = {
    {0, "normal"}, {1, "improved"}, {2, "movement only"}};
inline constexpr EffectValueName kBerserkKinds[] = {
    {0, "normal"}, {1, "constant"}, {2, "blood rage"}};
inline constexpr EffectValueName kDeathKinds[] = {{0, "acid"},
                                                  {1, "burning"},
                                                  {2, "crushed"},
                                                  {4, "normal"},
                                                  {8, "chunked"},
                                                  {16, "stoned"},
                                                  {32, "frozen"},
                                                  {64, "stoned, shattering"},
                                                  {128, "frozen, shattering"},
                                                  {256, "electrified"},
                                                  {512, "disintegrated"}};
// Types 0 and 1 both take 1 HP a second; 4 works from EFF files only.
inline constexpr EffectValueName kPoisonRates[] = {{0, "1 HP a second"},
                                                   {1, "1 HP a second (second form)"},
                                                   {2, "amount HP a second"},
                                                   {3, "1 HP every amount seconds"},
                                                   {4, "parameter 3 HP every amount seconds"}};
// 4 to 9 lower an ability score by the amount.
inline constexpr EffectValueName kDiseaseKinds[] = {{0, "1 HP a second"},
                                                    {1, "1 HP a second (second form)"},
                                                    {2, "amount HP a second"},
                                                    {3, "1 HP every amount seconds"},
                                                    {4, "strength"},
                                                    {5, "dexterity"},
                                                    {6, "constitution"},
                                                    {7, "intelligence"},
                                                    {8, "wisdom"},
                                                    {9, "charisma"},
                                                    {10, "slowed"}};
inline constexpr EffectValueName kDispelLevels[] = {
    {0, "always"}, {1, "by the caster's level"}, {2, "by the level given"}};
inline constexpr EffectValueName kWeaponKinds[] = {{0, "weapons below the enchantment given"},
                                                   {1, "magical weapons"},
                                                   {2, "non-magical weapons"},
                                                   {3, "silver weapons"},
                                                   {4, "non-silver weapons"},
                                                   {5, "weapons neither silver nor magical"},
                                                   {6, "two-handed weapons"},
                                                   {7, "one-handed weapons"},
                                                   {8, "cursed weapons"},
                                                   {9, "uncursed weapons"},
                                                   {10, "cold iron weapons"},
                                                   {11, "weapons not of cold iron"}};
inline constexpr EffectValueName kSpellClasses[] = {{0, "wizard"}, {1, "priest"}, {2, "innate"}};
// Spell duration counts the bard's song where the other lists count innate abilities.
inline constexpr EffectValueName kDurationClasses[] = {
    {0, "wizard"}, {1, "priest"}, {2, "bard song"}};
inline constexpr EffectValueName kButtons[] = {{0, "stealth"}, {1, "thieving"}, {2, "cast spell"}};
inline constexpr EffectValueName kGlows[] = {
    {9, "necromancy"}, {10, "alteration"},  {11, "enchantment"}, {12, "abjuration"},
    {13, "illusion"},  {14, "conjuration"}, {15, "invocation"},  {16, "divination"}};
inline constexpr EffectValueName kVisualPlaces[] = {{0, "on the target, left behind"},
                                                    {1, "on the target, following it"},
                                                    {2, "at the target's point"}};
inline constexpr EffectValueName kSchools[] = {
    {1, "abjuration"}, {2, "conjuration"}, {3, "divination"}, {4, "enchantment"},
    {5, "illusion"},   {6, "invocation"},  {7, "necromancy"}, {8, "alteration"}};
inline constexpr EffectValueName kConditions[] = {{0, "when hit"},
                                                  {1, "when an enemy is seen"},
                                                  {2, "below half hit points"},
                                                  {3, "below a quarter hit points"},
                                                  {4, "below a tenth of hit points"},
                                                  {5, "when helpless"},
                                                  {6, "when poisoned"},
                                                  {7, "when attacked"},
                                                  {8, "when a creature is within 4 feet"},
                                                  {9, "when a creature is within 10 feet"},
                                                  {10, "after a delay"},
                                                  {11, "when damaged"},
                                                  {12, "on killing a creature"},
                                                  {13, "at a time of day"},
                                                  {14, "when a creature is within range"},
                                                  {15, "when a creature is in a state"},
                                                  {16, "on dying"},
                                                  {17, "when any creature dies"},
                                                  {18, "when turned"},
                                                  {19, "below some hit points"},
                                                  {20, "below some percent of hit points"},
                                                  {21, "while in a spell state"}};
// The damage kinds of "damage taken by type", in that effect's own order.
inline constexpr EffectValueName kDamageTakenTypes[] = {
    {0, "all"},      {1, "fire"},     {2, "cold"},    {3, "electricity"},
    {4, "acid"},     {5, "magic"},    {6, "poison"},  {7, "slashing"},
    {8, "piercing"}, {9, "crushing"}, {10, "missile"}};
// Only adding and setting: no percent.
inline constexpr EffectValueName kAddSetModes[] = {{0, "add"}, {1, "set"}};
inline constexpr EffectValueName kItemTypeRestrictions[] = {{0, "equipping"}, {1, "using"}};
// The IDS files of usability, with the two ways it names one creature.
inline constexpr EffectValueName kUsabilityFiles[] = {
    {2, "EA.IDS"},         {3, "GENERAL.IDS"}, {4, "RACE.IDS"},  {5, "CLASS.IDS"},
    {6, "SPECIFIC.IDS"},   {7, "GENDER.IDS"},  {8, "ALIGN.IDS"}, {9, "KIT.IDS"},
    {10, "creature name"}, {11, "script name"}};
inline constexpr EffectValueName kGenderSet[] = {{0, "reversed"}, {1, "set"}};
} // namespace effect_values

namespace effect_meaning {
using K = EffectParamKind;
using R = EffectResourceKind;
inline constexpr EffectParamMeaning kNone{};
inline constexpr EffectParamMeaning Amount(const char* label) { return {K::Amount, label, {}}; }
inline constexpr EffectParamMeaning kMode{K::Mode, nullptr, effect_values::kModes};
inline constexpr EffectParamMeaning kDamage{K::DamageType, nullptr, effect_values::kDamageTypes};
inline constexpr EffectParamMeaning List(const char* label, std::span<const EffectValueName> v)
{
    return {K::ValueList, label, v};
}
inline constexpr EffectParamMeaning Bits(const char* label, std::span<const EffectValueName> v)
{
    return {K::Bits, label, v};
}
inline constexpr EffectParamMeaning kIdsFile{K::IdsFile, nullptr, effect_values::kIdsFiles};
inline constexpr EffectParamMeaning kIdsValue{K::IdsValue, nullptr, {}};
inline constexpr EffectParamMeaning Ids(const char* file) { return {K::IdsValue, file, {}}; }
inline constexpr EffectParamMeaning kString{K::StringRef, nullptr, {}};
inline constexpr EffectParamMeaning kEffect{K::EffectType, nullptr, {}};

// A stat changed by parameter 1 in parameter 2's mode.
inline constexpr EffectMeaningRow Stat(std::uint16_t type, const char* sentence = "{n} {m}")
{
    return {type, Amount("amount"), kMode, R::None, kNone, sentence};
}
// An effect whose fields the engine ignores: its name says it all.
inline constexpr EffectMeaningRow Plain(std::uint16_t type)
{
    return {type, kNone, kNone, R::None, kNone, "{n}"};
}
inline constexpr EffectMeaningRow Count(std::uint16_t type, const char* label, const char* sentence)
{
    return {type, Amount(label), kNone, R::None, kNone, sentence};
}
inline constexpr EffectMeaningRow WithResource(std::uint16_t type, R resource, const char* sentence)
{
    return {type, kNone, kNone, resource, kNone, sentence};
}
// An effect aimed at the creatures an IDS value picks: value in parameter 1, file in parameter 2.
inline constexpr EffectMeaningRow Aimed(std::uint16_t type, R resource, const char* sentence)
{
    return {type, kIdsValue, kIdsFile, resource, kNone, sentence};
}
} // namespace effect_meaning

// In type order; a type without a row is shown by its name alone.
inline constexpr auto kEffectMeaningRows = [] {
    using namespace effect_meaning;
    namespace v = effect_values;
    return std::to_array<EffectMeaningRow>({
        {0, Amount("AC bonus"), Bits("against", v::kArmorTypes), R::None, kNone, "AC {+1} ({2})"},
        Stat(1),
        Plain(2),
        {3, kNone, List("kind", v::kBerserkKinds), R::None, kNone, "Berserk ({2})"},
        Plain(4),
        {5, Ids("GENERAL.IDS"), Amount("charm kind"), R::None, kNone, "Charm creatures of {1}"},
        Stat(6),
        {7, Amount("color"), Amount("color location"), R::None, kNone,
         "Set color {1} at location {2}"},
        {8, Amount("color (RGB)"), Amount("color location"), R::None, kNone,
         "Color glow at location {2}"},
        {9, Amount("color (RGB)"), Amount("color location"), R::None, kNone,
         "Color pulse at location {2}"},
        Stat(10),
        Plain(11),
        {12, Amount("damage"), kDamage, R::None, kNone, "Damage: {d} {2} damage"},
        {13, kNone, Bits("death kind", v::kDeathKinds), R::None, kNone, "Kill outright ({2})"},
        Stat(15),
        {16, kNone, List("kind", v::kHasteKinds), R::None, kNone, "Haste ({2})"},
        {17, Amount("hit points"), kMode, R::None, kNone, "Current hit points {m}"},
        Stat(18, "Maximum hit points {m}"),
        Stat(19),
        Plain(20),
        Stat(21),
        Stat(22),
        Stat(23),
        Plain(24),
        {25, Amount("amount"), List("rate", v::kPoisonRates), R::None, kNone,
         "Poison: {2} (amount {1})"},
        Plain(26),
        Stat(27),
        Stat(28),
        Stat(29),
        Stat(30),
        Stat(31),
        Plain(32),
        Stat(33),
        Stat(34),
        Stat(35),
        Stat(36),
        Stat(37),
        Plain(38),
        Plain(39),
        Plain(40),
        Plain(41),
        {42, Amount("spells"), Amount("spell level bits"), R::None, kNone,
         "{1} bonus wizard spells (levels {2})"},
        Plain(43),
        Stat(44),
        Plain(45),
        Plain(46),
        Plain(47),
        Plain(48),
        Stat(49),
        {50, Amount("color (RGB)"), Amount("speed"), R::None, kNone, "{n}"},
        {51, Amount("color (RGB)"), Amount("color location"), R::None, kNone,
         "Color tint at location {2}"},
        {52, Amount("color (RGB)"), Amount("color location"), R::None, kNone,
         "Color brighten at location {2}"},
        {53, Ids("ANIMATE.IDS"), kNone, R::None, kNone, "Change animation to {1}"},
        Stat(54),
        Aimed(55, R::None, "Slay creatures of {1}"),
        Plain(56),
        {57, Ids("ALIGN.IDS"), kNone, R::None, kNone, "Set alignment to {1}"},
        {58, Amount("level"), List("dispel", v::kDispelLevels), R::None, kNone,
         "Dispel effects ({2})"},
        Stat(59),
        {60, Amount("percent"), List("spells", v::kSpellClasses), R::None, kNone,
         "Spell failure {1}% ({2})"},
        {61, Amount("color (RGB)"), Amount("color location"), R::None, kNone, "{n}"},
        {62, Amount("spells"), Amount("spell level bits"), R::None, kNone,
         "{1} bonus priest spells (levels {2})"},
        Plain(63),
        Plain(64),
        Plain(65),
        Count(66, "transparency", "Translucency {1}"),
        {67, kNone, Amount("allegiance"), R::Creature, kNone, "Summon creature {r}"},
        Plain(68),
        Plain(69),
        Plain(70),
        {71, Ids("GENDER.IDS"), List("change", v::kGenderSet), R::None, kNone, "Gender {2} ({1})"},
        Stat(73, "Damage bonus {m}"),
        Plain(74),
        Plain(75),
        Plain(76),
        Plain(77),
        {78, Amount("amount"), List("kind", v::kDiseaseKinds), R::None, kNone,
         "Disease: {2} (amount {1})"},
        Plain(79),
        Plain(80),
        Plain(81),
        {82, kNone, Amount("script level"), R::Script, kNone, "Set AI script {r}"},
        {83, kNone, Amount("projectile"), R::None, kNone, "Immunity to projectile {2}"},
        Stat(84),
        Stat(85),
        Stat(86),
        Stat(87),
        Stat(88),
        Stat(89),
        Stat(90),
        Stat(91),
        Stat(92),
        Stat(93),
        Stat(94),
        Stat(95),
        Stat(96, "Level {m}"),
        Stat(97),
        {98, Amount("hit points"), Amount("rate"), R::None, kNone, "Regenerate {1} hit points"},
        {99, Amount("percent"), List("spells", v::kDurationClasses), R::None, kNone,
         "Spell duration {1}% ({2})"},
        Aimed(100, R::None, "Protection from creatures of {1}"),
        {101, kNone, kEffect, R::None, kNone, "Immunity to effect {2}"},
        {102, Amount("spell level"), kNone, R::None, kNone, "Immunity to spells of level {1}"},
        {103, kString, kNone, R::None, kNone, "Change name to {1}"},
        Stat(104),
        Stat(105),
        Stat(106),
        {107, kNone, Amount("size"), R::Portrait, kNone, "Change portrait to {r}"},
        Stat(108),
        Aimed(109, R::None, "Paralyze creatures of {1}"),
        {111, Amount("charges"), kNone, R::Item, kNone, "Create magic weapon {r}"},
        WithResource(112, R::Item, "Remove item {r}"),
        Plain(114),
        Plain(115),
        Plain(116),
        Plain(117),
        Plain(118),
        Count(119, "images", "Mirror image: {1} images"),
        {120, Amount("enchantment"), List("weapons", v::kWeaponKinds), R::None, kNone,
         "Immunity to {2}"},
        Plain(121),
        {122, Amount("charges"), kNone, R::Item, kNone, "Create inventory item {r}"},
        WithResource(123, R::Item, "Remove inventory item {r}"),
        Plain(124),
        Plain(125),
        Stat(126),
        {127, Amount("monsters"), Amount("summoning table"), R::None, kNone, "Summon {1} monsters"},
        Plain(128),
        Count(129, "hit points", "Aid: {1} hit points"),
        Count(130, "bonus", "Bless: {+1}"),
        Count(131, "bonus", "Chant: {+1}"),
        Count(132, "bonus", "Draw upon holy might: {+1}"),
        Count(133, "bonus", "Luck {+1}"),
        Plain(134),
        {135, kNone, Amount("kind"), R::Creature, kNone, "Polymorph into {r}"},
        Plain(136),
        Count(137, "penalty", "Bad chant: {1}"),
        {138, kNone, Ids("SEQ.IDS"), R::None, kNone, "Play animation sequence {2}"},
        {139, kString, kNone, R::None, kNone, "Display string {1}"},
        {140, kNone, List("glow", v::kGlows), R::None, kNone, "Casting glow: {2}"},
        {141, kNone, Amount("lighting"), R::None, kNone, "Lighting effect {2}"},
        {142, kNone, Amount("icon"), R::None, kNone, "Portrait icon {2}"},
        {143, Ids("SLOTS.IDS"), kNone, R::Item, kNone, "Create item {r} in slot {1}"},
        {144, kNone, List("button", v::kButtons), R::None, kNone, "Disable button: {2}"},
        {145, kNone, List("spells", v::kSpellClasses), R::None, kNone, "Disable spellcasting: {2}"},
        {146, Amount("caster level"), List("casting", v::kCastModes), R::Spell, kNone,
         "Cast spell {r} at level {1}"},
        WithResource(147, R::Spell, "Learn spell {r}"),
        {148, Amount("caster level"), List("casting", v::kPointCastModes), R::Spell, kNone,
         "Cast spell {r} at a point at level {1}"},
        Plain(149),
        Plain(150),
        WithResource(151, R::Creature, "Replace creature with {r}"),
        WithResource(152, R::Movie, "Play movie {r}"),
        Plain(153),
        Plain(157),
        Count(159, "images", "Mirror images: {1}"),
        Plain(161),
        Plain(162),
        Plain(163),
        Plain(164),
        Stat(166),
        Stat(167, "Missile THAC0 {m}"),
        {169, kNone, Amount("icon"), R::None, kNone, "Hide portrait icon {2}"},
        WithResource(171, R::Spell, "Grant innate ability {r}"),
        WithResource(172, R::Spell, "Remove spell {r}"),
        // No mode: the Enhanced Editions (since 2.5) add the amount, the older engines set it.
        Count(173, "amount", "Poison resistance {+1}"),
        WithResource(174, R::Sound, "Play sound {r}"),
        Aimed(175, R::None, "Hold creatures of {1}"),
        Stat(176),
        Aimed(177, R::EffFile, "Use EFF file {r} on creatures of {1}"),
        Aimed(178, R::None, "THAC0 bonus against creatures of {1}"),
        Aimed(179, R::None, "Damage bonus against creatures of {1}"),
        {180, kString, kNone, R::Item, kNone, "Forbid item {r}"},
        {181, Ids("ITEMCAT.IDS"), List("forbids", v::kItemTypeRestrictions), R::None, kString,
         "Forbid {2} items of type {1}"},
        {183, kNone, Ids("ITEMCAT.IDS"), R::EffFile, kNone,
         "Use EFF file {r} while an item of type {2} is equipped"},
        Plain(184),
        Aimed(185, R::None, "Hold creatures of {1}"),
        Count(189, "bonus", "Casting speed {+1}"),
        Count(190, "bonus", "Attack speed {+1}"),
        {191, Amount("levels"), List("spells", v::kSpellClasses), R::None, kNone,
         "Casting level {+1} ({2})"},
        Plain(193),
        Plain(196),
        {197, kNone, Amount("projectile"), R::None, kNone, "Bounce projectile {2}"},
        {198, kNone, kEffect, R::None, kNone, "Bounce effect {2}"},
        Count(199, "spell level", "Bounce spells of level {1}"),
        {200, Amount("spell levels"), Amount("spell level"), R::None, kNone,
         "Bounce spells of level {2}, {1} levels in all"},
        {201, Amount("spells"), Amount("spell level"), R::None, kNone,
         "Immunity to {1} spells of level {2}"},
        {202, kNone, List("school", v::kSchools), R::None, kNone, "Bounce {2} spells"},
        {203, kNone, Ids("MSECTYPE.IDS"), R::None, kNone, "Bounce spells of category {2}"},
        {204, kNone, List("school", v::kSchools), R::None, kNone, "Immunity to {2} spells"},
        {205, kNone, Ids("MSECTYPE.IDS"), R::None, kNone, "Immunity to spells of category {2}"},
        {206, kString, kNone, R::Spell, kNone, "Immunity to spell {r}"},
        WithResource(207, R::Spell, "Bounce spell {r}"),
        Count(208, "hit points", "At least {1} hit points"),
        Plain(212),
        Plain(213),
        WithResource(214, R::Table, "Choose a spell from {r}"),
        {215, kNone, List("place", v::kVisualPlaces), R::Animation, kNone,
         "Play visual effect {r} ({2})"},
        Count(216, "levels", "Drain {1} levels"),
        Plain(217),
        Count(218, "skins", "Stoneskin: {1} skins"),
        Aimed(219, R::None, "Penalty against creatures of {1}"),
        {220, Amount("spell level"), List("school", v::kSchools), R::None, kNone,
         "Dispel {2} spells up to level {1}"},
        {221, Amount("spell level"), Ids("MSECTYPE.IDS"), R::None, kNone,
         "Dispel spells of category {2} up to level {1}"},
        Plain(224),
        Plain(225),
        Plain(231),
        {232, Amount("target"), List("condition", v::kConditions), R::Spell, kNone,
         "Cast spell {r} {2}"},
        {233, Amount("stars"), Ids("STATS.IDS"), R::None, kNone, "Proficiency {2}: {1} stars"},
        Aimed(238, R::None, "Disintegrate creatures of {1}"),
        {240, kNone, Amount("icon"), R::None, kNone, "Remove portrait icon {2}"},
        WithResource(248, R::EffFile, "On each melee hit, use EFF file {r}"),
        WithResource(249, R::EffFile, "On each ranged hit, use EFF file {r}"),
        Plain(250),
        WithResource(251, R::Spell, "Bard song becomes {r}"),
        WithResource(252, R::Spell, "Set trap {r}"),
        {253, kString, kNone, R::None, kNone, "Add map note {1}"},
        {255, Amount("charges"), kNone, R::Item, kNone, "Create item {r} for a time"},
        {261, Amount("spell level"), List("spells", v::kSpellClasses), R::None, kNone,
         "Restore lost {2} spells of level {1}"},
        Stat(262),
        Stat(263),
        WithResource(266, R::Spell, "Remove protection from spell {r}"),
        {267, kString, kNone, R::None, kNone, "Suppress string {1}"},
        {272, Amount("amount"), Amount("frequency"), R::EffFile, kNone, "Repeat EFF file {r}"},
        Stat(275),
        Stat(276),
        Stat(277),
        Stat(278),
        {279, kNone, List("button", v::kButtons), R::None, kNone, "Enable button: {2}"},
        Stat(281, "Wild surge chance {m}"),
        {282, Amount("value"), Amount("state"), R::None, kNone, "Script state {2} set to {1}"},
        Aimed(283, R::EffFile, "Curse: use EFF file {r} on creatures of {1}"),
        Stat(284),
        Stat(285),
        Stat(286),
        Stat(288),
        Stat(289),
        {290, kString, Amount("place"), R::None, kNone, "Change title to {1}"},
        Plain(291),
        Plain(292),
        WithResource(296, R::Animation, "Immunity to animation {r}"),
        Plain(297),
        Count(299, "bonus", "Chaos shield {+1}"),
        Count(301, "bonus", "Critical hit bonus {+1}"),
        Plain(302),
        Plain(303),
        Stat(305, "Off-hand THAC0 {m}"),
        Stat(306, "Main-hand THAC0 {m}"),
        Plain(308),
        Plain(310),
        Plain(312),
        WithResource(313, R::Spell, "High-level ability {r}"),
        Count(314, "skins", "Golem stoneskin: {1} skins"),
        WithResource(315, R::Animation, "Remove animation {r}"),
        {317, kNone, List("kind", v::kHasteKinds), R::None, kNone, "Haste ({2})"},
        {318, Amount("value"), Amount("SPLPROT.2DA row"), R::Spell, kNone,
         "Immunity to {r} where SPLPROT.2DA row {2} holds"},
        {319,
         kIdsValue,
         {K::IdsFile, nullptr, v::kUsabilityFiles},
         R::None,
         kString,
         "Usability tied to creatures of {1}"},
        WithResource(321, R::Spell, "Remove effects of {r}"),
        {324, Amount("value"), Amount("SPLPROT.2DA row"), R::Spell, kNone,
         "Immunity to {r} with a message where SPLPROT.2DA row {2} holds"},
        Stat(325),
        {326, Amount("value"), Amount("SPLPROT.2DA row"), R::Spell, kNone,
         "Apply effects of {r} where SPLPROT.2DA row {2} holds"},
        {328, kNone, Ids("SPLSTATE.IDS"), R::None, kNone, "Set spell state {2}"},
        Plain(329),
        {330, kString, kNone, R::None, kNone, "Float text {1}"},
        {332, Amount("amount"), List("damage type", v::kDamageTakenTypes), R::None, kNone,
         "Damage taken from {2} {+1}%"},
        Plain(334),
        {337, kNone, kEffect, R::None, kNone, "Remove effects of type {2}"},
        WithResource(340, R::Spell, "On each backstab, cast {r}"),
        WithResource(341, R::Spell, "On each critical hit, cast {r}"),
        {344, kIdsValue, kIdsFile, R::None, Amount("enchantment"),
         "Enchantment +{s} against creatures of {1}"},
        Count(345, "bonus", "Enchantment +{1}"),
        {346,
         Amount("bonus"),
         {K::Mode, nullptr, v::kAddSetModes},
         R::None,
         List("school", v::kSchools),
         "Save vs. {s} spells {m}"},
        WithResource(361, R::Spell, "On each critical miss, cast {r}"),
        Count(362, "bonus", "Critical miss bonus {+1}"),
    });
}();

// One row that replaces the common row of its type for the families in its mask, where an older
// engine reads the fields otherwise than the Enhanced Editions.
struct EffectFamilyMeaningRow {
    std::uint8_t families; // one bit a family, by EffectFamilyBit
    EffectMeaningRow row;
};

inline constexpr std::uint8_t EffectFamilyBit(EffectFamily family)
{
    return static_cast<std::uint8_t>(1U << static_cast<unsigned>(family));
}

// In type order, one row a type.
inline constexpr auto kFamilyEffectMeaningRows = [] {
    using namespace effect_meaning;
    constexpr std::uint8_t kBg1 = EffectFamilyBit(EffectFamily::BaldursGate);
    constexpr std::uint8_t kBg2 = EffectFamilyBit(EffectFamily::BaldursGate2);
    return std::to_array<EffectFamilyMeaningRow>({
        // Throne of Bhaal ignores both parameters and puts morale back to 10.
        {kBg2, {23, kNone, kNone, R::None, kNone, "Morale reset to 10"}},
        // Before the Enhanced Editions the number does nothing but crash the game.
        {kBg1 | kBg2, {61, kNone, kNone, R::None, kNone, "Effect type 61, which crashes the game"}},
        {kBg1 | kBg2,
         {173, Amount("amount"), kNone, R::None, kNone, "Poison resistance set to {1}"}},
        // The older engines take the message first and the item type second.
        {kBg1 | kBg2, {181, kString, Ids("ITEMCAT.IDS"), R::None, kNone, "Forbid item type {2}"}},
    });
}();
