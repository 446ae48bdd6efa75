// SPDX-License-Identifier: GPL-3.0-or-later
// Template 100: the About box.
#include "framework/DialogTemplate.h"

#include "OrvandelVersion.h"

namespace {
// Lays out the About box: an icon, the version line, a default OK button and a read-only,
// scrolling text box that starts empty.
constexpr DlgControl kControls[] = {
    {-1, CtlKind::Icon, "128", 11, 17, 20, 20, ST_NONE},
    {-1, CtlKind::Label, OrvandelVersion::kAboutLine, 40, 10, 119, 8, ST_NONE},
    {1, CtlKind::PushButton, "OK", 178, 7, 50, 14, ST_TABSTOP | ST_GROUP | BS_DEFPUSHBUTTON},
    {1010, CtlKind::Edit, "", 7, 43, 221, 53,
     ES_MULTILINE | ES_READONLY | ST_BORDER | WS_VSCROLL | ST_TABSTOP},
};
} // namespace

// Without extern, a namespace-scope const would be local to this file.
extern const DialogTemplate kTemplate100 = {
    100, "About Orvandel", 235, 103, "MS Sans Serif", 8, DS_MODALFRAME, kControls,
};
