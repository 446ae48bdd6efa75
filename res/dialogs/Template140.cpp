// Template 140: the effect unknowns dialog.
#include "framework/DialogTemplate.h"

namespace {
constexpr DlgControl kControls[] = {
    {-1, CtlKind::Label, "", 0, 0, 0, 0, ST_NONE},
};
} // namespace

extern const DialogTemplate kTemplate140 = {
    140, "", 191, 177, "MS Sans Serif", 8, DS_MODALFRAME, kControls,
};
