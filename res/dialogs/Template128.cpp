// Template 128: the dialog bar.
#include "framework/DialogTemplate.h"

namespace {
constexpr DlgControl kControls[] = {
    {-1, CtlKind::Label, "", 0, 0, 0, 0, ST_NONE},
};
} // namespace

extern const DialogTemplate kTemplate128 = {
    128, "", 330, 16, "MS Sans Serif", 8, DS_CHILD | DS_BORDER, kControls,
};
