// Template 138: the header unknowns dialog.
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
    {-1, CtlKind::Label, "19h", 14, 27, 22, 8, SS_RIGHT},
    {-1, CtlKind::Label, "3h", 49, 27, 29, 8, SS_RIGHT},
    {1010, CtlKind::Edit, "", 90, 24, 13, 14, kByte},
    {1011, CtlKind::Edit, "", 106, 24, 13, 14, kByte},
    {1012, CtlKind::Edit, "", 122, 24, 13, 14, kByte},
    {-1, CtlKind::Label, "60h", 14, 45, 22, 8, SS_RIGHT},
    {-1, CtlKind::Label, "4h", 49, 45, 29, 8, SS_RIGHT},
    {1013, CtlKind::Edit, "", 90, 42, 13, 14, kByte},
    {1014, CtlKind::Edit, "", 106, 42, 13, 14, kByte},
    {1015, CtlKind::Edit, "", 122, 42, 13, 14, kByte},
    {1016, CtlKind::Edit, "", 138, 42, 13, 14, kByte},
    {-1, CtlKind::Label, "6Eh", 14, 63, 22, 8, SS_RIGHT},
    {-1, CtlKind::Label, "2h", 49, 63, 29, 8, SS_RIGHT},
    {1017, CtlKind::Edit, "", 90, 60, 13, 14, kByte},
    {1018, CtlKind::Edit, "", 106, 60, 13, 14, kByte},
};
} // namespace

extern const DialogTemplate kTemplate138 = {
    138, "Item Header Unknowns", 191, 177, "MS Sans Serif", 8, DS_MODALFRAME, kControls,
};
