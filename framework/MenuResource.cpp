// SPDX-License-Identifier: GPL-3.0-or-later
#include "framework/MenuResource.h"

#include <map>

namespace {
template <typename T>
std::map<int, const T*>& table()
{
    static std::map<int, const T*> t;
    return t;
}
template <typename T>
const T* find(int id)
{
    auto it = table<T>().find(id);
    return it != table<T>().end() ? it->second : nullptr;
}
} // namespace

void AfxRegisterMenu(const MenuResource& menu) { table<MenuResource>()[menu.id] = &menu; }
const MenuResource* AfxFindMenu(int id) { return find<MenuResource>(id); }
void AfxRegisterAccelerators(const AcceleratorResource& t)
{
    table<AcceleratorResource>()[t.id] = &t;
}
const AcceleratorResource* AfxFindAccelerators(int id) { return find<AcceleratorResource>(id); }
void AfxRegisterToolBar(const ToolBarResource& bar) { table<ToolBarResource>()[bar.id] = &bar; }
const ToolBarResource* AfxFindToolBar(int id) { return find<ToolBarResource>(id); }

#include <QPixmap>

namespace {
std::map<int, QPixmap>& bitmaps()
{
    static std::map<int, QPixmap> b;
    return b;
}
} // namespace

void AfxRegisterToolBarBitmap(int id, const QPixmap& strip) { bitmaps()[id] = strip; }

QPixmap AfxFindToolBarBitmap(int id)
{
    auto it = bitmaps().find(id);
    return it != bitmaps().end() ? it->second : QPixmap();
}
