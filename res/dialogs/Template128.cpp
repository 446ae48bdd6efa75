// SPDX-License-Identifier: GPL-3.0-or-later
// Template 128: the dialog bar, a child form without controls.
#include "framework/DialogTemplate.h"

extern const DialogTemplate kTemplate128 = {
    128, "", 330, 16, "MS Sans Serif", 8, DS_CHILD, {},
};
