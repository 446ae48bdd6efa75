// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "framework/CCmdTarget.h"

#include <QString>
#include <QStringList>

#include <memory>

class CCommandLineInfo;
class CDocTemplate;
class CDocument;
class CFrameWnd;
class CRecentFileList;
class QPrinter;

// The application: settings, the recent-file list, the document template, the command line and
// the standard application commands (New, Open, recent files, Print Setup, Exit).
class CWinApp : public CCmdTarget {
    DECLARE_DYNAMIC(CWinApp)
public:
    // Without a name the application takes its name from string 57344.
    explicit CWinApp(const char* lpszAppName = nullptr);
    ~CWinApp() override;
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    virtual BOOL InitInstance();
    // Stores the settings; returns the exit code.
    virtual int ExitInstance();
    // InitInstance, the event loop while the main window lives, then ExitInstance.
    int Run();

    // The arguments ParseCommandLine reads (without the program's name); by default the
    // process's own.
    void SetCommandLine(const QStringList& args)
    {
        m_args = args;
        m_bArgsSet = true;
    }

    virtual CDocument* OpenDocumentFile(const QString& path);
    virtual void AddToRecentFileList(const QString& path);
    CRecentFileList* GetRecentFileList() const { return m_pRecentFileList.get(); }
    // Asks about unsaved changes of every document; false when the user cancels.
    bool SaveAllModified();
    // Closes every document and its frame without asking.
    void CloseAllDocuments(bool bEndSession);
    // Ends the event loop of Run, if it is running.
    void EndRun();
    CDocTemplate* GetFirstDocTemplate() const { return m_pDocTemplate.get(); }

    // The printer print jobs use; Print Setup changes it, "-pt" names it.
    QPrinter& GetPrinter();
    // A print job that cannot start (no printer, an unknown one, the engine refuses) says so
    // here; printing from the command line then ends with a failure code.
    void ReportPrintFailure();
    static QString PrintFailureMessage()
    {
        return QStringLiteral("Failed to start the print job.");
    }

    bool OnCmdMsg(MsgKind kind, int id, int code, void* arg, LRESULT* result) override;

    QString m_pszAppName;
    QString m_pszRegistryKey;
    CFrameWnd* m_pMainWnd = nullptr;
    // How a new main window shows itself: SW_HIDE while printing from the command line.
    int m_nCmdShow = 5;

protected:
    void SetRegistryKey(const char* lpszRegistryKey);
    void LoadStdProfileSettings(int nMaxMRU = 4);
    void SaveStdProfileSettings();
    // The application takes ownership of the template.
    void AddDocTemplate(CDocTemplate* pTemplate);
    // Shell registration and DDE open are done at install time here: nothing to do at start.
    void EnableShellOpen() {}
    void RegisterShellFileTypes(BOOL = FALSE) {}
    BOOL Enable3dControlsStatic() { return TRUE; }
    void ParseCommandLine(CCommandLineInfo& rCmdInfo);
    BOOL ProcessShellCommand(CCommandLineInfo& rCmdInfo);

public:
    void OnFileNew();
    void OnFileOpen();
    void OnFilePrintSetup();
    void OnAppExit();
    void OnOpenRecentFile(int nID);

protected:
    DECLARE_MESSAGE_MAP()

private:
    QStringList m_args;
    bool m_bArgsSet = false;
    bool m_bRunning = false;
    int m_nPrintFailures = 0;
    // Printing from the command line ran its job to the end.
    bool m_bPrinted = false;
    std::unique_ptr<CDocTemplate> m_pDocTemplate;
    std::unique_ptr<CRecentFileList> m_pRecentFileList;
    std::unique_ptr<QPrinter> m_pPrinter;
};

// The application object and its main window.
CWinApp* AfxGetApp();
CFrameWnd* AfxGetMainWnd();
// Control containment needs no set-up on this platform.
inline void AfxEnableControlContainer() {}
