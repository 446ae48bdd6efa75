// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/COrvandelApp.h"

#include "app/CAboutBox.h"
#include "app/CMainFrame.h"
#include "app/COrvandelCommandLineInfo.h"
#include "app/GameFolderChooser.h"
#include "framework/AfxRes.h"
#include "framework/CSingleDocTemplate.h"
#include "framework/ToolkitThreads.h"
#include "item/COrvandelDoc.h"
#include "res/CommandIds.h"
#include "views/COrvandelView.h"

#include <QMainWindow>
#include <QTimer>

IMPLEMENT_DYNAMIC(COrvandelApp, CWinApp)

BEGIN_MESSAGE_MAP(COrvandelApp, CWinApp)
    ON_COMMAND(ID_APP_ABOUT, OnAppAbout)
    ON_COMMAND(ID_FILE_NEW, CWinApp::OnFileNew)
    ON_COMMAND(ID_FILE_OPEN, CWinApp::OnFileOpen)
    ON_COMMAND(ID_FILE_PRINT_SETUP, CWinApp::OnFilePrintSetup)
    ON_COMMAND(ID_FILE_GAME_FOLDER, OnFileGameFolder)
END_MESSAGE_MAP()

COrvandelApp::COrvandelApp() = default;

BOOL COrvandelApp::InitInstance()
{
    // Before anything is painted, while the threads for it can still be had.
    ToolkitThreads::StartAll();
    AfxEnableControlContainer();
    Enable3dControlsStatic();
    SetRegistryKey("Local AppWizard-Generated Applications");
    LoadStdProfileSettings(4);

    AddDocTemplate(new CSingleDocTemplate(128, RUNTIME_CLASS(COrvandelDoc),
                                          RUNTIME_CLASS(CMainFrame), RUNTIME_CLASS(COrvandelView)));

    EnableShellOpen();
    RegisterShellFileTypes(TRUE);

    COrvandelCommandLineInfo cmdInfo;
    ParseCommandLine(cmdInfo);
    GameFolderChooser::UseAtStart(cmdInfo.m_strGameFolder);
    if (!ProcessShellCommand(cmdInfo))
        return FALSE;

    m_pMainWnd->ShowWindow(SW_SHOW);
    m_pMainWnd->DragAcceptFiles();

    // For start-up measurements only: once the window is shown and the event loop idle, close
    // it as the user would, so a timed run covers start-up and the normal shutdown.
    if (qEnvironmentVariableIntValue("ORVANDEL_EXIT_WHEN_IDLE") == 1) {
        if (QMainWindow* w = m_pMainWnd->GetMainWindow())
            QTimer::singleShot(0, w, [w] { w->close(); });
    }
    return TRUE;
}

void COrvandelApp::OnAppAbout()
{
    CAboutBox aboutDlg;
    aboutDlg.DoModal();
}

void COrvandelApp::OnFileGameFolder() { GameFolderChooser::Choose(); }
