// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/OpenFromGameCommand.h"

#include "app/OpenFromGameDialog.h"
#include "framework/AfxMessageBox.h"
#include "framework/CCmdUI.h"
#include "framework/CDocTemplate.h"
#include "framework/CFrameWnd.h"
#include "framework/CWinApp.h"
#include "game/GameFolder.h"
#include "game/GameItemCatalog.h"
#include "res/CommandIds.h"
#include "views/game/GameSession.h"

#include <QDir>
#include <QFile>
#include <QMainWindow>

// Opens an item of the configured game as a document, on a menu command that is enabled only while
// a game folder is set. The handler asks the shared GameSession for the game, builds a catalog
// over it and runs the modal dialog on that catalog. The chosen entry then takes one of two ways:
// a file in override/ goes through the application's own open call, while other items are read
// into memory and given to the first document template together with a save target. Only the
// second way ends with a message in the frame.
IMPLEMENT_DYNAMIC(OpenFromGameCommand, CCmdTarget)

BEGIN_MESSAGE_MAP(OpenFromGameCommand, CCmdTarget)
    ON_COMMAND(ID_FILE_OPEN_FROM_GAME, OnFileOpenFromGame)
    ON_UPDATE_COMMAND_UI(ID_FILE_OPEN_FROM_GAME, OnUpdateFileOpenFromGame)
END_MESSAGE_MAP()

namespace {
// An empty path gives an empty string, which the handler relies on when an item has no save
// target.
QString fromNative(const std::filesystem::path& path)
{
    return QFile::decodeName(QByteArray::fromStdString(path.string()));
}
} // namespace

OpenFromGameCommand::OpenFromGameCommand(CFrameWnd* pFrame) : m_pFrame(pFrame) {}

OpenFromGameCommand::~OpenFromGameCommand() = default;

void OpenFromGameCommand::OnUpdateFileOpenFromGame(CCmdUI* pCmdUI)
{
    // Tests only that a folder is set; whether a game can be opened there shows when the command
    // runs.
    pCmdUI->Enable(!GameSession::Instance().GameFolderPath().isEmpty());
}

void OpenFromGameCommand::OnFileOpenFromGame()
{
    CWinApp* app = AfxGetApp();
    CDocTemplate* tmpl = app != nullptr ? app->GetFirstDocTemplate() : nullptr;
    if (tmpl == nullptr)
        return;
    GameSession& session = GameSession::Instance();
    QString problem;
    std::shared_ptr<const GameFolder> game = session.OpenGame(problem);
    if (game == nullptr) {
        // A null game without a problem text ends the command without a message.
        if (!problem.isEmpty())
            AfxMessageBox(problem, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // Made afresh each time, so that what was saved into override/ since is listed.
    session.ForgetGameIcons();
    auto catalog = std::make_shared<const GameItemCatalog>(std::move(game));
    // Filled by copy inside the block below, because Chosen() reads the dialog's list and model,
    // which are gone when the block ends.
    GameItemCatalog::Entry chosen;
    {
        OpenFromGameDialog dialog(catalog,
                                  m_pFrame != nullptr ? m_pFrame->GetMainWindow() : nullptr);
        if (dialog.exec() != QDialog::Accepted || dialog.Chosen() == nullptr)
            return;
        chosen = *dialog.Chosen();
    }
    const QString fileName = QString::fromStdString(chosen.name) + QStringLiteral(".ITM");
    if (chosen.InOverride()) {
        app->OpenDocumentFile(fromNative(chosen.file));
        return;
    }
    ResourceLookup item = catalog->Read(chosen);
    if (!item.IsFound()) {
        AfxMessageBox(QStringLiteral("%1 cannot be opened from the game.\n%2")
                          .arg(fileName, QString::fromStdString(item.reason)),
                      MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // Empty for a name the index holds that is no file name: Save then asks for one.
    const std::filesystem::path target = catalog->SaveFile(chosen);
    if (tmpl->OpenDocumentData(std::move(item.bytes), fileName, fromNative(target)) == nullptr)
        return;
    if (m_pFrame == nullptr)
        return;
    // Where the item came from and where Save puts it, as the game folder names them.
    std::filesystem::path shown = target.lexically_relative(catalog->Game()->Folder());
    // With the game in /g, a target of /g/override/A.ITM is shown as override/A.ITM. The relative
    // path is empty when the two have no common root, and then the full target is shown. An empty
    // target is sorted out by the test below.
    if (shown.empty())
        shown = target;
    const QString from =
        QStringLiteral("%1 from %2")
            .arg(fileName, QDir::toNativeSeparators(QString::fromStdString(chosen.where)));
    m_pFrame->SetMessageText(target.empty()
                                 ? from
                                 : QStringLiteral("%1; Save writes %2")
                                       .arg(from, QDir::toNativeSeparators(fromNative(shown))));
}
