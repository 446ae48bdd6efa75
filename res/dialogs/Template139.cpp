// Template 139: the ability unknowns dialog.
#include "framework/DialogTemplate.h"

namespace {
constexpr unsigned kByte = ST_BORDER | ST_TABSTOP | ES_NUMBER;

constexpr DlgControl kControls[] = {
    {-1, CtlKind::Label, "Offset", 15, 7, 20, 8, ST_GROUP},
    {-1, CtlKind::Label, "Length", 51, 7, 23, 8, ST_GROUP},
    {-1, CtlKind::Label, "Values (in decimal)", 91, 7, 60, 8, ST_GROUP},
    {1050, CtlKind::Edit, "", 90, 24, 13, 14, kByte},
    {1051, CtlKind::Edit, "", 105, 24, 13, 14, kByte},
    {1052, CtlKind::Edit, "", 90, 42, 13, 14, kByte},
    {1053, CtlKind::Edit, "", 105, 42, 13, 14, kByte},
    {1054, CtlKind::Edit, "", 120, 42, 13, 14, kByte},
    {1055, CtlKind::Edit, "", 135, 42, 13, 14, kByte},
    {1019, CtlKind::Edit, "", 150, 42, 13, 14, kByte},
    {1020, CtlKind::Edit, "", 165, 42, 13, 14, kByte},
    {1056, CtlKind::Edit, "", 90, 61, 13, 14, kByte},
    {1057, CtlKind::Edit, "", 105, 61, 13, 14, kByte},
    {1058, CtlKind::Edit, "", 120, 61, 13, 14, kByte},
    {1059, CtlKind::Edit, "", 135, 61, 13, 14, kByte},
    {1060, CtlKind::Edit, "", 150, 61, 13, 14, kByte},
    {1061, CtlKind::Edit, "", 165, 61, 13, 14, kByte},
    {1062, CtlKind::Edit, "", 90, 80, 13, 14, kByte},
    {1063, CtlKind::Edit, "", 105, 80, 13, 14, kByte},
    {1064, CtlKind::Edit, "", 120, 80, 13, 14, kByte},
    {1065, CtlKind::Edit, "", 135, 80, 13, 14, kByte},
    {1066, CtlKind::Edit, "", 150, 80, 13, 14, kByte},
    {1067, CtlKind::Edit, "", 165, 80, 13, 14, kByte},
    {1, CtlKind::PushButton, "OK", 43, 156, 50, 14, BS_DEFPUSHBUTTON | ST_TABSTOP},
    {2, CtlKind::PushButton, "Cancel", 99, 156, 50, 14, ST_TABSTOP},
    {-1, CtlKind::Frame, "", 7, 17, 177, 1, ST_NONE},
    {-1, CtlKind::Frame, "", 7, 149, 177, 1, ST_NONE},
    {-1, CtlKind::Frame, "", 7, 17, 1, 132, ST_NONE},
    {-1, CtlKind::Frame, "", 41, 17, 1, 132, ST_NONE},
    {-1, CtlKind::Frame, "", 85, 18, 1, 132, ST_NONE},
    {-1, CtlKind::Frame, "", 183, 18, 1, 132, ST_NONE},
    {-1, CtlKind::Label, "2h", 14, 27, 22, 8, SS_RIGHT},
    {-1, CtlKind::Label, "2h", 49, 27, 29, 8, SS_RIGHT},
    {-1, CtlKind::Label, "24h", 14, 45, 22, 8, SS_RIGHT},
    {-1, CtlKind::Label, "6h", 49, 45, 29, 8, SS_RIGHT},
    {-1, CtlKind::Label, "2Ch", 14, 63, 22, 8, SS_RIGHT},
    {-1, CtlKind::Label, "Ch", 49, 63, 29, 8, SS_RIGHT},
};
} // namespace

extern const DialogTemplate kTemplate139 = {
    139,
    "Item Extended Header (Ability) Unknowns",
    191,
    177,
    "MS Sans Serif",
    8,
    DS_MODALFRAME,
    kControls,
};
