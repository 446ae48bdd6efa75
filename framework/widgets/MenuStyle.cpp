// SPDX-License-Identifier: GPL-3.0-or-later
#include "framework/widgets/MenuStyle.h"

MenuStyle::MenuStyle(QObject* parent) { setParent(parent); }

int MenuStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                         QStyleHintReturn* returnData) const
{
    if (hint == SH_Menu_AllowActiveAndDisabled)
        return 1;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}
