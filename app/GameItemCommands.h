#pragma once

#include "framework/CCmdTarget.h"

class CCmdUI;
class CFrameWnd;
class GameItemCatalog;

// File, "Open from Game...": enabled with a game folder; lists the game's items afresh in the
// "Open from Game" dialog and opens the one chosen, a file of override/ as that file, an
// archived item as a new document that Save writes into the game's override/.
class GameItemCommands : public CCmdTarget {
    DECLARE_DYNAMIC(GameItemCommands)
public:
    explicit GameItemCommands(CFrameWnd* pFrame);
    ~GameItemCommands() override;
    GameItemCommands(const GameItemCommands&) = delete;
    GameItemCommands& operator=(const GameItemCommands&) = delete;

protected:
    void OnFileOpenFromGame();
    void OnUpdateFileOpenFromGame(CCmdUI* pCmdUI);

    DECLARE_MESSAGE_MAP()

private:
    CFrameWnd* m_pFrame;
};
