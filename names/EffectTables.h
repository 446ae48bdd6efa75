// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The constant tables of the "Effect Properties" dialog: effect types, targets, time modes and
// saving throws. Plain data without Qt, so that the dialog, its template and tools which print
// an effect's fields all read the same table.

#include <array>
#include <cstdint>

// One row of the saving-throw list: its text and the bit of ItemEffect.savingThrow it stands
// for ("None" stands for 0).
struct EffectSavingThrowRow {
    const char* text;
    std::uint32_t value;
};

// ItemEffect.type 0 to 153, in type order: the index is the stored value. All but the last end
// with one blank, as modders know them.
inline constexpr std::array<const char*, 154> kEffectTypeItems = {
    "AC (Bonus AC vs. weapon type) ",
    "ATTACKNO (Attacks per round modifier) ",
    "AWAKEN ",
    "BERSERK (Berserk) ",
    "CALM ",
    "CHARM (Charm) ",
    "CHR (Charisma modifier) ",
    "COLORCHANGE (Set item colors) ",
    "COLORGLOW_SOLID (Change colors) ",
    "COLORGLOW_PULSE (Flash color) ",
    "CON (Constitution modifier) ",
    "CUREPOISON (Neutralize poison) ",
    "DAMAGE (Damage) ",
    "DEATH (Death) ",
    "DEFROST ",
    "DEX (Dexterity modifier) ",
    "HASTE (Haste) ",
    "HEAL (Current HP modifier) ",
    "HITPOINTS (Maximum HP modifier) ",
    "INT (Intelligence modifier) ",
    "INVISIBLE (Invisibility) ",
    "LORE (Identify) ",
    "LUCK (Lore modifier) ",
    "MORALE (Remove fear) ",
    "PANIC (Horror) ",
    "POISON (Poison) ",
    "REMOVECURSE (Remove curse) ",
    "RESISTACID (Acid resistance modifier) ",
    "RESISTCOLD (Cold resistance modifier) ",
    "RESISTELECTRICITY (Lightning resistance modifier) ",
    "RESISTFIRE (Fire resistance modifier) ",
    "RESISTMAGIC (Magic resistance modifier) ",
    "RESURRECT (Raise dead) ",
    "SAVEVSDEATH (Save vs. death modifier) ",
    "SAVEVSWANDS (Save vs. wands modifier) ",
    "SAVEVSPOLY (Save vs. petrification/polymorph) ",
    "SAVEVSBREATH (Save vs. breath weapons) ",
    "SAVEVSSPELL (Save vs. spells) ",
    "SILENCE (Silence) ",
    "SLEEP (Unconsciousness) ",
    "SLOW (Slow) ",
    "SPARKLE ",
    "SPELLMEMORIZATIONMAGE (Bonus mage spells) ",
    "STONETOFLESH (Stone to flesh) ",
    "STR (Strength modifier) ",
    "STUN (Stun) ",
    "UNSTUN ",
    "VISIBLE ",
    "VOCALIZE (Vocalize) ",
    "WIS (Wisdom modifier) ",
    "SINGLECOLORPULSEALL (Fade to color) ",
    "COLORTINT_SOLID ",
    "COLORLIGHT_SOLID ",
    "ANIMATION_CHANGE (Turn to smoke/can't move) ",
    "THAC0 (THAC0 modifier) ",
    "SLAY (Slay class) ",
    "ALIGNMENTREVERSAL (Alignment reversal) ",
    "ALIGNMENTCHANGE (Set alignment) ",
    "DISPELEFFECTS (Dispel magic) ",
    "SKILLSTEALTH (Stealth modifier) ",
    "CASTINGFAILURE (Spell failure) ",
    "(none) ",
    "SPELLMEMORIZATIONCLERIC (Bonus priest spells) ",
    "INFRAVISION (Infravision) ",
    "INFRAVISIONOFF ",
    "BLUR (Blur) ",
    "TRANSLUCENT (Transparency fade) ",
    "SUMMON (Monster summoning) ",
    "UNSUMMON (Unsummon monster) ",
    "NONDETECTION (Non-detection) ",
    "ENDNONDETECTION ",
    "SEXCHANGE (Gender swap) ",
    "AICHANGE (Set reaction state) ",
    "DAMAGEMOD (Bonus damage modifier) ",
    "BLINDNESS (Blindness) ",
    "CUREBLINDESS ",
    "FEEBLEMINDEDNESS (Confusion (potion)) ",
    "CUREFEEBLEMINDEDNESS ",
    "DISEASE ",
    "CUREDISEASE ",
    "DEAFNESS ",
    "CUREDEAFNESS ",
    "SETAISCRIPT (Set default script) ",
    "IMMUNITYTOPROJECTILE (Protection from weapon) ",
    "RESISTMAGICFIRE (Reduced damage from heat modifier) ",
    "RESISTMAGICCOLD (Reduced damage from cold modifier) ",
    "RESISTSLASHING ",
    "RESISTCRUSHING ",
    "RESISTPIERCING ",
    "RESISTMISSILE ",
    "SKILLLOCKPICKING (Open locks modifier) ",
    "SKILLTRAPS (Find traps modifier) ",
    "SKILLPICKPOCKET (Pick pockets modifier) ",
    "FATIGUE (Fatigue modifier) ",
    "INTOXICATION (Drunkenness modifier) ",
    "SKILLTRACKING ",
    "LEVEL (Level change) ",
    "STREXTRA (Strength bonus modifier) ",
    "REGENERATION (Regenerate) ",
    "DURATIONMOD ",
    "PROTECTIONFROMCREATURE (Protection from creature) ",
    "IMMUNITYTOEFFECT (Protection from opcode) ",
    "IMMUNITYTOSPELLLEVEL (Protection from spells) ",
    "NAME ",
    "XP ",
    "GOLD ",
    "MORALEBREAK (Fail morale check) ",
    "PORTRAIT ",
    "REPUTATION ",
    "HOLD_CREATURE (Hold) ",
    "RETREAT_FROM ",
    "CREATE_WEAPON (Create temporary item) ",
    "DESTROY_WEAPON (Remove item) ",
    "EQUIP_WEAPON ",
    "DITHER (Can't cast spells) ",
    "DETECT_ALIGNMENT (Detect alignment) ",
    "DISPEL_INVISIBLE (Detect invisibility) ",
    "SHOW_AREA (Clairvoyance) ",
    "SHOW_CREATURES ",
    "MIRROR_IMAGE (Mirror image) ",
    "IMMUNITY_TO_WEAPON (Immunity to non-magical weapons) ",
    "VISUAL_ANIMATION_EFFECT ",
    "CREATE_ITEM (Create inventory item) ",
    "DESTROY_ITEM ",
    "TELEPORT (Teleport) ",
    "KNOCK (Unlock) ",
    "MOVEMENT_RATE (Speed modifier) ",
    "RANDOM_SUMMON (Monster summoning) ",
    "CONFUSION (Fright/Rigid Thinking/Confusion) ",
    "NON_CUMULATIVE_AID (Aid) ",
    "NON_CUMULATIVE_BLESS (Bless) ",
    "NON_CUMULATIVE_CHANT (Chant) ",
    "NON_CUMULATIVE_DRAW_UPON_HOLY_MIGHT (Raise STR, CON, DEX) ",
    "NON_CUMULATIVE_LUCK (Luck) ",
    "PETRIFICATION (Petrification) ",
    "POLYMORPH (Polymorph) ",
    "FORCE_VISIBLE ",
    "NON_CUMULATIVE_CHANTBAD ",
    "SETSEQUENCE (Character animation) ",
    "DISPLAYSTRING (Display text) ",
    "CASTINGGLOW ",
    "VISUALSPELLHIT (Special effect) ",
    "PORTRAITICON (Add icon display) ",
    "REPLACE_ITEM ",
    "DISABLE_BUTTON (Disable thieving) ",
    "DISABLE_SPELLTYPE (Disable mage spellcasting) ",
    "CAST_SPELL (Cast spell) ",
    "LEARN_SPELL ",
    "CAST_SPELL_POINT (Cast spell) ",
    "IDENTIFY ",
    "DETECTTRAPS (Find traps) ",
    "REPLACESELF (Summon hostile) ",
    "PLAYMOVIE (Show movie) ",
    "SANCTUARY (Sanctuary)",
};

// The dialog names the types after these "Unknown Effect %d", up to the last one it offers.
inline constexpr int kFirstUnknownEffectType = 154;
inline constexpr int kLastUnknownEffectType = 254;

// ItemEffect.target is 1-based: the stored value is the index + 1.
inline constexpr std::array<const char*, 5> kEffectTargetItems = {
    "Wielder (self)",
    "Preset Target",
    "Party",
    "Global target including party",
    "Global target excluding party",
};

// ItemEffect.timeMode: the index is the stored value.
inline constexpr std::array<const char*, 5> kEffectTimeModeItems = {
    "Duration (Rounds = Time Length / 60)", "Permanent", "While equipped", "UNKNOWN",
    "Delay (Rounds = Time Length / 60)",
};

inline constexpr std::array<EffectSavingThrowRow, 6> kEffectSavingThrowRows = {{
    {"None", 0},
    {"Spells", 1},
    {"Breath Weapon", 2},
    {"Death/Poison", 4},
    {"Rod/Staff/Wand", 8},
    {"Petrification/Polymorph", 16},
}};

// The bits that some row stands for; the dialog carries the others through OK unchanged.
inline constexpr std::uint32_t kEffectSavingThrowBits = 1 | 2 | 4 | 8 | 16;

static_assert(kFirstUnknownEffectType == static_cast<int>(kEffectTypeItems.size()));
