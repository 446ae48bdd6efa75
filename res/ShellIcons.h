// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>
#include <QPixmap>

// The shell's pictures: the toolbar's image strip (8 images of 16 x 15), the application
// icon (128) and the document icon (129).
QPixmap ShellToolBarBitmap();
QIcon ShellApplicationIcon();
QIcon ShellDocumentIcon();
