// SPDX-License-Identifier: GPL-3.0-or-later
#include "res/ShellIcons.h"

#include <QtGlobal>

// Outside any namespace, as resource initialisation requires.
static void initResources()
{
    // The pictures live in a static library: make sure its resources are linked in.
    static const bool done = [] {
        Q_INIT_RESOURCE(shell);
        return true;
    }();
    (void)done;
}

namespace {
QIcon iconFrom(const char* stem)
{
    initResources();
    QIcon icon;
    for (int size : {16, 32, 48, 128})
        icon.addFile(QStringLiteral(":/shell/%1-%2.png").arg(QString::fromLatin1(stem)).arg(size),
                     QSize(size, size));
    return icon;
}
} // namespace

QPixmap ShellToolBarBitmap()
{
    initResources();
    return QPixmap(QStringLiteral(":/shell/toolbar128.png"));
}

QIcon ShellApplicationIcon() { return iconFrom("orvandel"); }

QIcon ShellDocumentIcon() { return iconFrom("orvandel-item"); }
