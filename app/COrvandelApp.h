// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "framework/CWinApp.h"

// The application object: registers the item document's template and carries out the command
// line, then shows the main window.
class COrvandelApp : public CWinApp {
    DECLARE_DYNAMIC(COrvandelApp)
public:
    COrvandelApp();

    BOOL InitInstance() override;
    void OnAppAbout();
    void OnFileGameFolder();

protected:
    DECLARE_MESSAGE_MAP()
};
