// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>
#include <QString>

// Icons and strings by resource id, registered once by the application (or a test).
void AfxRegisterIcon(int id, const QIcon& icon);
QIcon AfxFindIcon(int id);
void AfxRegisterString(int id, const QString& text);
// The string, or an empty one when no string has that id.
QString AfxLoadString(int id);
