// SPDX-License-Identifier: GPL-3.0-or-later
// Template 134: the Abilities page.
#include "framework/DialogTemplate.h"
#include "names/AbilityTables.h"

namespace {
// Lays out a child page with an ability list and its effect list on the left, and the fields of an
// ability on the right. The control rows place the boxes, the combo table supplies the fixed texts
// of three drop-down lists, and a third table gives spoken names to the damage boxes. The three
// tables are tied together by control id, so a renumbered control has to change in each table that
// mentions it.
constexpr unsigned kList = LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_NOCOLUMNHEADER |
                           LVS_NOSORTHEADER | WS_EX_CLIENTEDGE | ST_TABSTOP;
// CBS_DROPDOWNLIST permits a choice from the list but no typed text.
constexpr unsigned kCombo = CBS_DROPDOWNLIST | WS_VSCROLL | CBS_AUTOHSCROLL | ST_TABSTOP;
// ES_NUMBER restricts typing to digits. Template 133 has its own constant of this name, so a
// change here does not reach that page.
constexpr unsigned kNumberEdit = ES_NUMBER | ST_BORDER | ST_TABSTOP;

// The captions New and Delete occur twice, once for each list, so the id tells them apart: 1011
// and 1012 belong to the abilities, 1034 and 1035 to the effects. As in Win32 templates, a combo's
// height takes in its opened list: 1042 starts at 20 with height 250, which would end at 270,
// beyond the page's 248.
constexpr DlgControl kControls[] = {
    {1029, CtlKind::ListView, "", 16, 19, 138, 82, kList},
    {1011, CtlKind::PushButton, "New", 37, 104, 31, 14, ST_TABSTOP},
    {1012, CtlKind::PushButton, "Delete", 69, 104, 31, 14, ST_TABSTOP},
    {-1, CtlKind::Label, "Attack type:", 178, 22, 39, 8, ST_GROUP},
    {1042, CtlKind::ComboBox, "", 218, 20, 102, 250, kCombo},
    {-1, CtlKind::Label, "Target:", 178, 41, 24, 8, ST_GROUP},
    {1043, CtlKind::ComboBox, "", 218, 39, 102, 221, kCombo},
    {1027, CtlKind::Edit, "", 218, 190, 102, 14, ES_AUTOHSCROLL | ST_BORDER | ST_TABSTOP},
    {-1, CtlKind::Label, "Quick icon:", 178, 193, 37, 8, ST_GROUP},
    {-1, CtlKind::Label, "Range:", 178, 60, 24, 8, ST_GROUP},
    {1015, CtlKind::Edit, "", 218, 57, 102, 14, kNumberEdit},
    {1016, CtlKind::UpDown, "", 317, 54, 11, 14, UDS_STANDARD},
    {-1, CtlKind::Label, "Ammo type:", 178, 79, 38, 8, ST_GROUP},
    {1017, CtlKind::ComboBox, "", 218, 77, 102, 180, kCombo},
    {-1, CtlKind::Label, "Speed:", 178, 98, 24, 8, ST_GROUP},
    {1044, CtlKind::Edit, "", 218, 95, 102, 14, kNumberEdit},
    {1019, CtlKind::UpDown, "", 317, 94, 11, 14, UDS_STANDARD},
    {-1, CtlKind::Label, "THAC0 modifier:", 178, 113, 29, 18, ST_GROUP},
    {1022, CtlKind::Edit, "", 218, 114, 102, 14, kNumberEdit},
    {1023, CtlKind::UpDown, "", 317, 113, 11, 14, UDS_STANDARD},
    {-1, CtlKind::Label, "Animation:", 178, 212, 34, 8, ST_GROUP},
    {1020, CtlKind::ComboBox, "", 218, 210, 102, 133, kCombo},
    {-1, CtlKind::Label, "Damage:", 178, 136, 30, 8, ST_GROUP},
    {1045, CtlKind::Edit, "", 218, 133, 27, 14, kNumberEdit},
    {1025, CtlKind::UpDown, "", 230, 133, 11, 14, UDS_STANDARD},
    {-1, CtlKind::Label, "d", 246, 136, 8, 8, ST_GROUP},
    {1046, CtlKind::Edit, "", 254, 133, 27, 14, kNumberEdit},
    {1028, CtlKind::UpDown, "", 271, 133, 11, 14, UDS_STANDARD},
    {-1, CtlKind::Label, "+", 285, 136, 8, 8, ST_GROUP},
    {1030, CtlKind::Edit, "", 293, 133, 27, 14, kNumberEdit},
    {1031, CtlKind::UpDown, "", 313, 133, 11, 14, UDS_STANDARD},
    {-1, CtlKind::Label, "Charges:", 178, 174, 29, 8, ST_GROUP},
    {1021, CtlKind::Edit, "", 218, 171, 102, 14, kNumberEdit},
    {1032, CtlKind::UpDown, "", 317, 173, 11, 14, UDS_STANDARD},
    {-1, CtlKind::GroupBox, "Effects on target when ability above used", 7, 125, 157, 116, ST_NONE},
    {1033, CtlKind::ListView, "", 16, 138, 138, 82, kList},
    {1034, CtlKind::PushButton, "New", 20, 222, 42, 14, ST_TABSTOP},
    {1035, CtlKind::PushButton, "Delete", 108, 222, 42, 14, ST_TABSTOP},
    {1036, CtlKind::PushButton, "Properties", 64, 222, 42, 14, ST_TABSTOP},
    {-1, CtlKind::GroupBox, "Abilities", 7, 7, 157, 116, ST_NONE},
    {-1, CtlKind::GroupBox, "Ability Information", 171, 7, 157, 234, ST_NONE},
    {-1, CtlKind::Label, "Damage type:", 178, 150, 30, 18, ST_GROUP},
    {1024, CtlKind::Edit, "", 218, 152, 102, 14, kNumberEdit},
    {1048, CtlKind::CheckBox, "Force identification before use", 193, 227, 111, 10, ST_TABSTOP},
    {1013, CtlKind::PushButton, "Unknown...", 112, 104, 42, 14, ST_TABSTOP},
};

// The three short lists belong to the form: added unsorted, in this order, when it is built.
constexpr auto kAttackTypeTexts = ChoiceTexts(kAttackTypeRows);
// The texts are derived from the table's rows at compile time, so reordering the rows also
// reorders the list on screen.
constexpr auto kTargetTexts = ChoiceTexts(kAbilityTargetRows);
constexpr auto kAmmoTypeTexts = ChoiceTexts(kAmmoTypeRows);
// Each id must be that of a combo box in kControls. The fourth combo, 1020 for the animation, has
// no entry, so its items do not come from this table.
constexpr DlgComboItems kComboItems[] = {
    {1042, kAttackTypeTexts},
    {1043, kTargetTexts},
    {1017, kAmmoTypeTexts},
};
// The damage row reads "Damage: _ d _ + _" on screen.
constexpr DlgSpokenName kSpokenNames[] = {
    {1045, "Damage dice count"},
    {1046, "Damage dice sides"},
    {1030, "Damage bonus"},
};
} // namespace

// The two trailing tables are optional: Template 133 ends with its controls.
extern const DialogTemplate kTemplate134 = {
    134,       "",          335,          248, "MS Sans Serif", 8, DS_CHILD | DS_BORDER,
    kControls, kComboItems, kSpokenNames,
};
