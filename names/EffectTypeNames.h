// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The names modders use for the effect types of the three game families, in type order: the index
// is ItemEffect.type. Each family knows the types up to its last one (EffectFamily.h). The
// Enhanced Editions keep 347 to 359 and 364 as numbers that do nothing, and 121 does nothing in
// any family, whatever name modders once gave it. Plain data without Qt; the described list of the
// Effect Properties dialog (EffectTables.h) is a separate, fixed table.

#include <array>

// Turns an effect type number into a short display name by plain array lookup, so an entry's
// position carries all the meaning and the trailing numbers are only a reading aid that the
// compiler does not check. Dropping "Kill outright" at 13 would make 13 read "Defrost", shift
// every later name down by one and still compile, leaving a null pointer at 367. One entry too
// many, by contrast, fails to compile. Unused types therefore keep a placeholder such as "Unused
// 347" to hold the later names in place. Indexing with [] has no bounds check, so a type must be
// tested against size(), 368, first.
inline constexpr std::array<const char*, 368> kEffectTypeNames = {
    "AC bonus",                          // 0
    "Attacks per round",                 // 1
    "Cure sleep",                        // 2
    "Berserk",                           // 3
    "Cure berserk",                      // 4
    "Charm creature",                    // 5
    "Charisma",                          // 6
    "Set color",                         // 7
    "Color glow",                        // 8
    "Color pulse",                       // 9
    "Constitution",                      // 10
    "Cure poison",                       // 11
    "Damage",                            // 12
    "Kill outright",                     // 13
    "Defrost",                           // 14
    "Dexterity",                         // 15
    "Haste",                             // 16
    "Heal",                              // 17
    "Maximum hit points",                // 18
    "Intelligence",                      // 19
    "Invisibility",                      // 20
    "Lore",                              // 21
    "Luck",                              // 22
    "Morale",                            // 23
    "Panic",                             // 24
    "Poison",                            // 25
    "Remove curse",                      // 26
    "Acid resistance",                   // 27
    "Cold resistance",                   // 28
    "Electricity resistance",            // 29
    "Fire resistance",                   // 30
    "Magic damage resistance",           // 31
    "Raise dead",                        // 32
    "Save vs. death",                    // 33
    "Save vs. wands",                    // 34
    "Save vs. petrification",            // 35
    "Save vs. breath",                   // 36
    "Save vs. spells",                   // 37
    "Silence",                           // 38
    "Sleep",                             // 39
    "Slow",                              // 40
    "Sparkle",                           // 41
    "Bonus wizard spells",               // 42
    "Stone to flesh",                    // 43
    "Strength",                          // 44
    "Stun",                              // 45
    "Cure stun",                         // 46
    "Remove invisibility",               // 47
    "Cure silence",                      // 48
    "Wisdom",                            // 49
    "Color pulse (all)",                 // 50
    "Color tint",                        // 51
    "Color brighten",                    // 52
    "Change animation",                  // 53
    "THAC0",                             // 54
    "Slay creature type",                // 55
    "Reverse alignment",                 // 56
    "Set alignment",                     // 57
    "Dispel effects",                    // 58
    "Stealth",                           // 59
    "Spell failure",                     // 60
    "Color fade",                        // 61
    "Bonus priest spells",               // 62
    "Infravision",                       // 63
    "Remove infravision",                // 64
    "Blur",                              // 65
    "Translucency",                      // 66
    "Summon creature",                   // 67
    "Unsummon creature",                 // 68
    "Non-detection",                     // 69
    "Remove non-detection",              // 70
    "Change gender",                     // 71
    "Change AI type",                    // 72
    "Damage bonus",                      // 73
    "Blindness",                         // 74
    "Cure blindness",                    // 75
    "Feeblemind",                        // 76
    "Cure feeblemind",                   // 77
    "Disease",                           // 78
    "Cure disease",                      // 79
    "Deafness",                          // 80
    "Cure deafness",                     // 81
    "Set AI script",                     // 82
    "Immunity to projectile",            // 83
    "Magic fire resistance",             // 84
    "Magic cold resistance",             // 85
    "Slashing resistance",               // 86
    "Crushing resistance",               // 87
    "Piercing resistance",               // 88
    "Missile resistance",                // 89
    "Open locks",                        // 90
    "Find traps",                        // 91
    "Pick pockets",                      // 92
    "Fatigue",                           // 93
    "Intoxication",                      // 94
    "Tracking",                          // 95
    "Change level",                      // 96
    "Exceptional strength",              // 97
    "Regeneration",                      // 98
    "Spell duration",                    // 99
    "Protection from creature type",     // 100
    "Immunity to effect",                // 101
    "Immunity to spell level",           // 102
    "Change name",                       // 103
    "Experience",                        // 104
    "Gold",                              // 105
    "Morale break",                      // 106
    "Change portrait",                   // 107
    "Reputation",                        // 108
    "Paralyze",                          // 109
    "Retreat",                           // 110
    "Create magic weapon",               // 111
    "Remove item",                       // 112
    "Equip weapon",                      // 113
    "Dither",                            // 114
    "Detect alignment",                  // 115
    "Reveal invisible",                  // 116
    "Clairvoyance",                      // 117
    "Show creatures",                    // 118
    "Mirror image",                      // 119
    "Immunity to weapons",               // 120
    "Visual animation (no effect)",      // 121
    "Create inventory item",             // 122
    "Remove inventory item",             // 123
    "Teleport",                          // 124
    "Unlock",                            // 125
    "Movement rate",                     // 126
    "Summon monsters",                   // 127
    "Confusion",                         // 128
    "Aid",                               // 129
    "Bless",                             // 130
    "Chant",                             // 131
    "Draw upon holy might",              // 132
    "Luck (non-cumulative)",             // 133
    "Petrification",                     // 134
    "Polymorph",                         // 135
    "Force visible",                     // 136
    "Bad chant",                         // 137
    "Animation sequence",                // 138
    "Display string",                    // 139
    "Casting glow",                      // 140
    "Lighting effect",                   // 141
    "Portrait icon",                     // 142
    "Create item in slot",               // 143
    "Disable button",                    // 144
    "Disable spellcasting",              // 145
    "Cast spell",                        // 146
    "Learn spell",                       // 147
    "Cast spell at point",               // 148
    "Identify",                          // 149
    "Find traps (area)",                 // 150
    "Replace creature",                  // 151
    "Play movie",                        // 152
    "Sanctuary",                         // 153
    "Entangle overlay",                  // 154
    "Minor globe overlay",               // 155
    "Missile protection overlay",        // 156
    "Web",                               // 157
    "Grease overlay",                    // 158
    "Mirror image count",                // 159
    "Remove sanctuary",                  // 160
    "Cure fear",                         // 161
    "Cure paralysis",                    // 162
    "Free action",                       // 163
    "Cure intoxication",                 // 164
    "Pause target",                      // 165
    "Magic resistance",                  // 166
    "Missile THAC0",                     // 167
    "Remove creature",                   // 168
    "Hide portrait icon",                // 169
    "Damage animation",                  // 170
    "Grant innate ability",              // 171
    "Remove spell",                      // 172
    "Poison resistance",                 // 173
    "Play sound",                        // 174
    "Hold creature",                     // 175
    "Movement rate (alternative)",       // 176
    "Use EFF file",                      // 177
    "THAC0 vs. creature type",           // 178
    "Damage vs. creature type",          // 179
    "Forbid item",                       // 180
    "Forbid item type",                  // 181
    "Effect while item equipped",        // 182
    "Effect while item type equipped",   // 183
    "No collision",                      // 184
    "Hold creature (alternative)",       // 185
    "Move to area",                      // 186
    "Set local variable",                // 187
    "Aura cleansing",                    // 188
    "Casting speed",                     // 189
    "Attack speed",                      // 190
    "Casting level",                     // 191
    "Find familiar",                     // 192
    "See invisible",                     // 193
    "Ignore dialogue pause",             // 194
    "Familiar death penalty",            // 195
    "Familiar block",                    // 196
    "Bounce projectile",                 // 197
    "Bounce effect",                     // 198
    "Bounce spell level",                // 199
    "Spell turning (limited)",           // 200
    "Spell level immunity (limited)",    // 201
    "Bounce spell school",               // 202
    "Bounce spell category",             // 203
    "Immunity to spell school",          // 204
    "Immunity to spell category",        // 205
    "Immunity to spell",                 // 206
    "Bounce spell",                      // 207
    "Minimum hit points",                // 208
    "Power word kill",                   // 209
    "Power word stun",                   // 210
    "Imprisonment",                      // 211
    "Freedom",                           // 212
    "Maze",                              // 213
    "Choose spell",                      // 214
    "Play visual effect",                // 215
    "Level drain",                       // 216
    "Power word sleep",                  // 217
    "Stoneskin",                         // 218
    "Penalty vs. creature type",         // 219
    "Dispel spell school",               // 220
    "Dispel spell category",             // 221
    "Teleport field",                    // 222
    "Spell school immunity (limited)",   // 223
    "Restoration",                       // 224
    "Detect magic",                      // 225
    "Spell category immunity (limited)", // 226
    "Bounce spell school (limited)",     // 227
    "Bounce spell category (limited)",   // 228
    "Dispel one spell school",           // 229
    "Dispel one spell category",         // 230
    "Time stop",                         // 231
    "Cast spell on condition",           // 232
    "Proficiency",                       // 233
    "Create contingency",                // 234
    "Wing buffet",                       // 235
    "Project image",                     // 236
    "Set image type",                    // 237
    "Disintegrate",                      // 238
    "Farsight",                          // 239
    "Remove portrait icon",              // 240
    "Control creature",                  // 241
    "Cure confusion",                    // 242
    "Drain item charges",                // 243
    "Drain wizard spells",               // 244
    "Berserk check",                     // 245
    "Berserk rage",                      // 246
    "Attack nearest creature",           // 247
    "Melee hit effect",                  // 248
    "Ranged hit effect",                 // 249
    "Maximum damage each hit",           // 250
    "Change bard song",                  // 251
    "Set trap",                          // 252
    "Add map note",                      // 253
    "Remove map note",                   // 254
    "Create item for days",              // 255
    "Spell sequencer",                   // 256
    "Create spell sequencer",            // 257
    "Start spell sequencer",             // 258
    "Spell trap",                        // 259
    "Start spell sequencer at point",    // 260
    "Restore lost spells",               // 261
    "Visual range",                      // 262
    "Backstab bonus",                    // 263
    "Drop item",                         // 264
    "Set global variable",               // 265
    "Remove protection from spell",      // 266
    "Suppress display string",           // 267
    "Clear fog of war",                  // 268
    "Shake screen",                      // 269
    "Unpause target",                    // 270
    "Remove avatar",                     // 271
    "Repeating EFF file",                // 272
    "Remove area effect",                // 273
    "Teleport to target",                // 274
    "Hide in shadows",                   // 275
    "Detect illusion",                   // 276
    "Set traps",                         // 277
    "To-hit bonus",                      // 278
    "Enable button",                     // 279
    "Wild magic",                        // 280
    "Wild surge bonus",                  // 281
    "Script state",                      // 282
    "Curse with EFF file",               // 283
    "Melee THAC0",                       // 284
    "Melee damage",                      // 285
    "Missile damage",                    // 286
    "Remove selection circle",           // 287
    "Fist THAC0",                        // 288
    "Fist damage",                       // 289
    "Change title",                      // 290
    "Disable visual effects",            // 291
    "Immunity to backstab",              // 292
    "Persistent script",                 // 293
    "Existence delay",                   // 294
    "Disable permanent death",           // 295
    "Immunity to animation",             // 296
    "Immunity to turning",               // 297
    "Pocket plane",                      // 298
    "Chaos shield",                      // 299
    "Collision behaviour",               // 300
    "Critical hit bonus",                // 301
    "Use any item",                      // 302
    "Backstab every hit",                // 303
    "Mass raise dead",                   // 304
    "Off-hand THAC0",                    // 305
    "Main-hand THAC0",                   // 306
    "Tracking (ranger)",                 // 307
    "Immunity to tracking",              // 308
    "Change local variable",             // 309
    "Immunity to time stop",             // 310
    "Wish",                              // 311
    "Immunity to sequester",             // 312
    "High-level ability",                // 313
    "Golem stoneskin",                   // 314
    "Remove animation",                  // 315
    "Rest",                              // 316
    "Haste (improved)",                  // 317
    "Protection from resource",          // 318
    "Item usability",                    // 319
    "Change weather",                    // 320
    "Remove effects by resource",        // 321
    "Evade area effects",                // 322
    "Turn undead level",                 // 323
    "Immunity to resource with message", // 324
    "All saving throws",                 // 325
    "Apply effects list",                // 326
    "Show visual effect",                // 327
    "Set spell state",                   // 328
    "Slow poison",                       // 329
    "Float text",                        // 330
    "Summon random monster",             // 331
    "Damage taken by type",              // 332
    "Static charge",                     // 333
    "Turn undead",                       // 334
    "Seven eyes",                        // 335
    "Seven eyes overlay",                // 336
    "Remove effect by type",             // 337
    "Disable rest or save",              // 338
    "Alter visual animation",            // 339
    "Backstab hit effect",               // 340
    "Critical hit effect",               // 341
    "Override creature data",            // 342
    "Swap hit points",                   // 343
    "Enchantment vs. creature type",     // 344
    "Enchantment bonus",                 // 345
    "Save vs. spell school",             // 346
    "Unused 347",                        // 347
    "Unused 348",                        // 348
    "Unused 349",                        // 349
    "Unused 350",                        // 350
    "Unused 351",                        // 351
    "Unused 352",                        // 352
    "Unused 353",                        // 353
    "Unused 354",                        // 354
    "Unused 355",                        // 355
    "Unused 356",                        // 356
    "Unused 357",                        // 357
    "Unused 358",                        // 358
    "Unused 359",                        // 359
    "Ignore reputation limit",           // 360
    "Critical miss effect",              // 361
    "Critical miss bonus",               // 362
    "Modal state check",                 // 363
    "Unused 364",                        // 364
    "Make unselectable",                 // 365
    "Spell on movement",                 // 366
    "Minimum base stats",                // 367
};
