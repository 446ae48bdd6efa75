// Template 140: the effect unknowns dialog.
#include "framework/DialogTemplate.h"

namespace {
constexpr unsigned kByte = ST_BORDER | ST_TABSTOP | ES_NUMBER;

constexpr DlgControl kControls[] = {
    {1, CtlKind::PushButton, "OK", 43, 156, 50, 14, BS_DEFPUSHBUTTON | ST_TABSTOP},
    {2, CtlKind::PushButton, "Cancel", 99, 156, 50, 14, ST_TABSTOP},
    {-1, CtlKind::Label, "Offset", 15, 7, 20, 8, ST_GROUP},
    {-1, CtlKind::Label, "Length", 51, 7, 23, 8, ST_GROUP},
    {-1, CtlKind::Label, "Values (in decimal)", 91, 7, 60, 8, ST_GROUP},
    {-1, CtlKind::Frame, "", 7, 17, 177, 1, ST_NONE},
    {-1, CtlKind::Frame, "", 7, 149, 177, 1, ST_NONE},
    {-1, CtlKind::Frame, "", 7, 17, 1, 132, ST_NONE},
    {-1, CtlKind::Frame, "", 41, 17, 1, 132, ST_NONE},
    {-1, CtlKind::Frame, "", 85, 18, 1, 132, ST_NONE},
    {-1, CtlKind::Frame, "", 183, 18, 1, 132, ST_NONE},
    {-1, CtlKind::Label, "3h", 14, 27, 22, 8, SS_RIGHT},
    {-1, CtlKind::Label, "1h", 49, 27, 29, 8, SS_RIGHT},
    {1058, CtlKind::Edit, "", 90, 24, 13, 14, kByte},
    {-1, CtlKind::Label, "Dh", 14, 45, 22, 8, SS_RIGHT},
    {-1, CtlKind::Label, "1h", 49, 45, 29, 8, SS_RIGHT},
    {1059, CtlKind::Edit, "", 90, 42, 13, 14, kByte},
    {-1, CtlKind::Label, "2Ch", 14, 63, 22, 8, SS_RIGHT},
    {-1, CtlKind::Label, "4h", 49, 63, 29, 8, SS_RIGHT},
    {1062, CtlKind::Edit, "", 90, 60, 13, 14, kByte},
    {1063, CtlKind::Edit, "", 105, 60, 13, 14, kByte},
    {1064, CtlKind::Edit, "", 120, 60, 13, 14, kByte},
    {1065, CtlKind::Edit, "", 135, 60, 13, 14, kByte},
};
} // namespace

extern const DialogTemplate kTemplate140 = {
    140, "Item Feature (Effect) Unknowns", 191, 177, "MS Sans Serif", 8, DS_MODALFRAME, kControls,
};
