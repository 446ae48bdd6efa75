// Template 135: the Effect Properties dialog.
#include "framework/DialogTemplate.h"

namespace {
constexpr DlgControl kControls[] = {
    {-1, CtlKind::Label, "", 0, 0, 0, 0, ST_NONE},
};
} // namespace

extern const DialogTemplate kTemplate135 = {
    135, "", 257, 223, "MS Sans Serif", 8, DS_MODALFRAME, kControls,
};
