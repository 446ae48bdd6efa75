// SPDX-License-Identifier: GPL-3.0-or-later
#include "framework/AfxFileDialog.h"

#include "framework/widgets/ComboBoxAccessible.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QLabel>

namespace {
FileDialogHandler& handler()
{
    static FileDialogHandler h;
    return h;
}

// "*.*" stands for every file, as where the filter text comes from; Qt would ask for a dot.
void MatchEveryFileForStarDotStar(QFileDialog& dlg)
{
    auto* model = dlg.findChild<QFileSystemModel*>();
    if (model == nullptr)
        return;
    QStringList patterns = model->nameFilters();
    if (!patterns.contains(QStringLiteral("*.*")))
        return;
    for (QString& p : patterns)
        if (p == QStringLiteral("*.*"))
            p = QStringLiteral("*");
    model->setNameFilters(patterns);
}

// A saved name without an extension gets the document type's.
QString withDefaultExtension(const QString& path, const QString& ext)
{
    if (ext.isEmpty() || path.isEmpty())
        return path;
    if (QFileInfo(path).fileName().contains(u'.'))
        return path;
    return path + ext;
}
// The request's extra list, as a row of its own under the dialog's name and type rows.
QComboBox* AddChoice(QFileDialog& dlg, const FileDialogRequest& request)
{
    auto* grid = qobject_cast<QGridLayout*>(dlg.layout());
    if (request.choices.isEmpty() || grid == nullptr)
        return nullptr;
    auto* label = new QLabel(request.choiceLabel, &dlg);
    auto* combo = new QComboBox(&dlg);
    combo->setObjectName(QStringLiteral("choice"));
    combo->addItems(request.choices);
    if (request.pChoice != nullptr && *request.pChoice >= 0 &&
        *request.pChoice < request.choices.size())
        combo->setCurrentIndex(*request.pChoice);
    label->setBuddy(combo);
    const int row = grid->rowCount();
    grid->addWidget(label, row, 0);
    grid->addWidget(combo, row, 1, 1, grid->columnCount() - 1);
    return combo;
}
} // namespace

void AfxSetFileDialogHandler(FileDialogHandler h) { handler() = std::move(h); }

std::optional<QString> AfxPromptFileName(const FileDialogRequest& request)
{
    std::optional<QString> chosen;
    if (handler()) {
        chosen = handler()(request);
    } else {
        // Its file-type box is announced by its label, even with no type to show.
        ComboBoxAccessible::Install();
        QFileDialog dlg(QApplication::activeWindow(), request.title);
        dlg.setAcceptMode(request.bOpen ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
        dlg.setFileMode(request.bFolder ? QFileDialog::Directory
                        : request.bOpen ? QFileDialog::ExistingFile
                                        : QFileDialog::AnyFile);
        if (request.bFolder)
            dlg.setOption(QFileDialog::ShowDirsOnly);
        // Qt's own dialog, on every desktop, so that the filters behave the same everywhere.
        dlg.setOption(QFileDialog::DontUseNativeDialog);
        dlg.setNameFilters(request.filters);
        if (!request.defaultExtension.isEmpty())
            dlg.setDefaultSuffix(request.defaultExtension.mid(1));
        if (request.bFolder && !request.initialPath.isEmpty()) {
            dlg.setDirectory(request.initialPath);
        } else if (!request.initialPath.isEmpty()) {
            QFileInfo fi(request.initialPath);
            if (fi.isAbsolute())
                dlg.setDirectory(fi.absolutePath());
            dlg.selectFile(fi.fileName());
        }
        MatchEveryFileForStarDotStar(dlg);
        QComboBox* choice = AddChoice(dlg, request);
        // Queued: the dialog applies the chosen filter's own patterns after the signal.
        QObject::connect(
            &dlg, &QFileDialog::filterSelected, &dlg, [&dlg] { MatchEveryFileForStarDotStar(dlg); },
            Qt::QueuedConnection);
        if (dlg.exec() == QDialog::Accepted && !dlg.selectedFiles().isEmpty()) {
            chosen = dlg.selectedFiles().constFirst();
            if (choice != nullptr && request.pChoice != nullptr)
                *request.pChoice = choice->currentIndex();
        }
    }
    if (!chosen || chosen->isEmpty())
        return std::nullopt;
    return request.bOpen || request.bFolder
               ? *chosen
               : withDefaultExtension(*chosen, request.defaultExtension);
}
