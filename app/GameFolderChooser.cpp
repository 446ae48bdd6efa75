// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/GameFolderChooser.h"

#include "framework/AfxFileDialog.h"
#include "framework/AfxMessageBox.h"
#include "framework/AppSettings.h"
#include "game/GameFolder.h"
#include "names/EffectFamily.h"
#include "views/game/GameSession.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

void GameFolderChooser::UseAtStart(const QString& commandLineFolder)
{
    const QString folder =
        !commandLineFolder.isEmpty() ? commandLineFolder : AppSettings::GameFolder();
    // Opened when a page first needs it, so start-up reads nothing of the game.
    GameSession::Instance().SetGameFolder(folder.isEmpty() ? QString()
                                                           : QFileInfo(folder).absoluteFilePath());
}

QString GameFolderChooser::RefusalMessage(const QString& folder)
{
    if (!QFileInfo::exists(folder))
        return QStringLiteral("%1\ndoes not exist. The game folder stays as it was.")
            .arg(QDir::toNativeSeparators(folder));
    return QStringLiteral("%1\nholds neither chitin.key nor dialog.tlk, so it is not a game "
                          "folder. The game folder stays as it was.")
        .arg(QDir::toNativeSeparators(folder));
}

QStringList GameFolderChooser::ChoiceTexts()
{
    QStringList texts = {QStringLiteral("Automatic")};
    for (const EffectFamilyRow& row : kEffectFamilyRows)
        texts << QString::fromLatin1(row.name);
    return texts;
}

int GameFolderChooser::ChoiceIndex(const QString& keyword)
{
    const auto family = EffectFamilyFromKeyword(keyword.toStdString());
    return family ? static_cast<int>(*family) + 1 : 0;
}

QString GameFolderChooser::ChoiceKeyword(int index)
{
    if (index < 1 || index > static_cast<int>(kEffectFamilyRows.size()))
        return QStringLiteral("auto");
    return QString::fromLatin1(kEffectFamilyRows[static_cast<std::size_t>(index - 1)].keyword);
}

void GameFolderChooser::Choose()
{
    FileDialogRequest request;
    request.bFolder = true;
    request.title = QStringLiteral("Game Folder");
    request.initialPath = GameSession::Instance().GameFolderPath();
    request.choiceLabel = QStringLiteral("Game:");
    request.choices = ChoiceTexts();
    int choice = ChoiceIndex(AppSettings::GameChoice());
    request.pChoice = &choice;
    const std::optional<QString> chosen = AfxPromptFileName(request);
    if (!chosen)
        return;
    const QString folder = QFileInfo(*chosen).absoluteFilePath();
    GameFolder::OpenResult r =
        GameFolder::Open(std::filesystem::path(QFile::encodeName(folder).toStdString()));
    if (r.game == nullptr) {
        AfxMessageBox(r.failure == GameFolder::Failure::NoGameFiles ||
                              r.failure == GameFolder::Failure::NoFolder
                          ? RefusalMessage(folder)
                          : QString::fromStdString(r.reason),
                      MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // A damaged index still leaves the texts and override/; the folder is taken, and the user
    // told what is missing.
    if (r.game->IndexDamaged())
        AfxMessageBox(QStringLiteral("%1\nThe texts and the icons in override/ are shown; the "
                                     "archives are not searched.")
                          .arg(QString::fromStdString(r.game->IndexProblem())),
                      MB_OK | MB_ICONEXCLAMATION);
    AppSettings::SetGameFolder(folder);
    AppSettings::SetGameChoice(ChoiceKeyword(choice));
    GameSession::Instance().SetGame(std::move(r.game));
}
