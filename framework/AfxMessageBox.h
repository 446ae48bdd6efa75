// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "framework/AfxTypes.h"

#include <QString>

#include <functional>

// The framework's message box: modal, answers IDOK, IDYES, IDNO or IDCANCEL.
int AfxMessageBox(const QString& text, unsigned nType = MB_OK | MB_ICONEXCLAMATION);

// Replaces the message box, so tests observe and answer the framework's messages without a
// person. An empty handler restores the real message box.
using MessageBoxHandler = std::function<int(const QString& text, unsigned nType)>;
void AfxSetMessageBoxHandler(MessageBoxHandler handler);

// While the program runs without a window for the user (printing from the command line), a
// message goes to standard error, prefixed with the program's name, instead of waiting for a
// click nobody can give; a question gets its safe answer (No, or Cancel where offered).
void AfxSetMessagesToStandardError(bool toStandardError);
