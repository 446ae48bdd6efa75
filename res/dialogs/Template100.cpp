// Template 100: the About box.
#include "framework/DialogTemplate.h"

namespace {
constexpr DlgControl kControls[] = {
    {-1, CtlKind::Label, "", 0, 0, 0, 0, ST_NONE},
};
} // namespace

extern const DialogTemplate kTemplate100 = {
    100, "", 235, 103, "MS Sans Serif", 8, DS_MODALFRAME, kControls,
};
