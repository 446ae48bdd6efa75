// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "framework/CCmdTarget.h"

class CCmdUI;
class CFrameWnd;
class GameItemCatalog;

// File, "Open from Game...": enabled with a game folder; lists the game's items afresh in the
// "Open from Game" dialog and opens the one chosen, a file of override/ as that file, an
// archived item as a new document that Save writes into the game's override/.
class OpenFromGameCommand : public CCmdTarget {
    DECLARE_DYNAMIC(OpenFromGameCommand)
public:
    explicit OpenFromGameCommand(CFrameWnd* pFrame);
    ~OpenFromGameCommand() override;
    OpenFromGameCommand(const OpenFromGameCommand&) = delete;
    OpenFromGameCommand& operator=(const OpenFromGameCommand&) = delete;

protected:
    void OnFileOpenFromGame();
    void OnUpdateFileOpenFromGame(CCmdUI* pCmdUI);

    DECLARE_MESSAGE_MAP()

private:
    CFrameWnd* m_pFrame;
};
