// Template 134: the Abilities page.
#include "framework/DialogTemplate.h"

namespace {
constexpr DlgControl kControls[] = {
    {-1, CtlKind::Label, "", 0, 0, 0, 0, ST_NONE},
};
} // namespace

extern const DialogTemplate kTemplate134 = {
    134, "", 335, 248, "MS Sans Serif", 8, DS_CHILD | DS_BORDER, kControls,
};
