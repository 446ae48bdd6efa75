// Template 139: the ability unknowns dialog.
#include "framework/DialogTemplate.h"

namespace {
constexpr DlgControl kControls[] = {
    {-1, CtlKind::Label, "", 0, 0, 0, 0, ST_NONE},
};
} // namespace

extern const DialogTemplate kTemplate139 = {
    139, "", 191, 177, "MS Sans Serif", 8, DS_MODALFRAME, kControls,
};
