// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <span>

// Menus, accelerator tables and toolbars as data, registered once and found by resource id.

// One menu entry: a popup starts a submenu that runs to the matching PopupEnd; id 0 with no
// text is a separator.
struct MenuItemDef {
    enum Kind { Item, Separator, Popup, PopupEnd };
    Kind kind;
    int id;
    const char* text;
    bool grayed = false;
};

// One accelerator: a key sequence in Qt's portable text form and the command it sends.
struct AcceleratorDef {
    const char* keys;
    int id;
};

// A toolbar: button size, image list (one image per button that is not a separator) and the
// buttons in order; id 0 is a separator.
struct ToolBarDef {
    int buttonWidth;
    int buttonHeight;
    std::span<const int> buttons;
};

struct MenuResource {
    int id;
    std::span<const MenuItemDef> items;
};
struct AcceleratorResource {
    int id;
    std::span<const AcceleratorDef> accelerators;
};
struct ToolBarResource {
    int id;
    ToolBarDef bar;
};

void AfxRegisterMenu(const MenuResource& menu);
const MenuResource* AfxFindMenu(int id);
void AfxRegisterAccelerators(const AcceleratorResource& table);
const AcceleratorResource* AfxFindAccelerators(int id);
void AfxRegisterToolBar(const ToolBarResource& bar);
const ToolBarResource* AfxFindToolBar(int id);

// The image strip of a toolbar (one image per button, left to right), by toolbar id.
class QPixmap;
void AfxRegisterToolBarBitmap(int id, const QPixmap& strip);
QPixmap AfxFindToolBarBitmap(int id);
