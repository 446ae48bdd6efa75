// SPDX-License-Identifier: GPL-3.0-or-later
#include "framework/Resources.h"

#include "framework/DialogTemplate.h"

#include <map>

namespace {
std::map<int, const DialogTemplate*>& templates()
{
    static std::map<int, const DialogTemplate*> t;
    return t;
}
std::map<int, QIcon>& icons()
{
    static std::map<int, QIcon> i;
    return i;
}
std::map<int, QString>& strings()
{
    static std::map<int, QString> s;
    return s;
}
} // namespace

void AfxRegisterDialogTemplate(const DialogTemplate& tmpl) { templates()[tmpl.id] = &tmpl; }

const DialogTemplate* AfxFindDialogTemplate(int id)
{
    auto it = templates().find(id);
    return it != templates().end() ? it->second : nullptr;
}

void AfxRegisterIcon(int id, const QIcon& icon) { icons()[id] = icon; }

QIcon AfxFindIcon(int id)
{
    auto it = icons().find(id);
    return it != icons().end() ? it->second : QIcon();
}

void AfxRegisterString(int id, const QString& text) { strings()[id] = text; }

QString AfxLoadString(int id)
{
    auto it = strings().find(id);
    return it != strings().end() ? it->second : QString();
}
