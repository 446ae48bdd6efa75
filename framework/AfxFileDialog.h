// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The framework's file dialog for Open and Save As: the filters of the document type and
// "All Files (*.*)", and for saving a default extension. Returns the chosen path, or nothing
// when the user cancels.
struct FileDialogRequest {
    bool bOpen = true;
    QString title;
    QString initialPath;
    QStringList filters;      // e.g. "Item Files (*.itm)", "All Files (*.*)"
    QString defaultExtension; // e.g. ".itm", added to a saved name without one
    bool bFolder = false;     // chooses an existing folder instead of a file
    // An extra drop-down list under the name, when choices is not empty: its label, its items,
    // and where the index chosen is kept (read as the first selection, written on OK).
    QString choiceLabel;
    QStringList choices;
    int* pChoice = nullptr;
};
std::optional<QString> AfxPromptFileName(const FileDialogRequest& request);

// Replaces the dialog, so tests hand in a prepared name (or nothing, as Cancel) without a
// person. An empty handler restores the real dialog.
using FileDialogHandler = std::function<std::optional<QString>(const FileDialogRequest&)>;
void AfxSetFileDialogHandler(FileDialogHandler handler);
