// SPDX-License-Identifier: GPL-3.0-or-later
#include "framework/CWinApp.h"

#include "framework/AfxFileDialog.h"
#include "framework/AfxMessageBox.h"
#include "framework/AfxPrintDialog.h"
#include "framework/AfxRes.h"
#include "framework/AppSettings.h"
#include "framework/CCmdUI.h"
#include "framework/CCommandLineInfo.h"
#include "framework/CDocTemplate.h"
#include "framework/CFrameWnd.h"
#include "framework/CRecentFileList.h"
#include "framework/Resources.h"
#include "framework/core/CDocument.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QPrinterInfo>

IMPLEMENT_DYNAMIC(CWinApp, CCmdTarget)

BEGIN_MESSAGE_MAP(CWinApp, CCmdTarget)
    ON_COMMAND(ID_APP_EXIT, OnAppExit)
END_MESSAGE_MAP()

namespace {
CWinApp*& currentApp()
{
    static CWinApp* app = nullptr;
    return app;
}
} // namespace

CWinApp* AfxGetApp() { return currentApp(); }

CFrameWnd* AfxGetMainWnd()
{
    CWinApp* app = AfxGetApp();
    return app != nullptr ? app->m_pMainWnd : nullptr;
}

CWinApp::CWinApp(const char* lpszAppName)
{
    if (lpszAppName != nullptr)
        m_pszAppName = QString::fromLatin1(lpszAppName);
    currentApp() = this;
    // The framework's file messages appear in its message box.
    CDocument::SetErrorReporter([](const CDocument::FileMessage& message) {
        QString text = QString::fromStdString(message.text);
        if (!message.reason.empty())
            text += u'\n' +
                    (message.path.empty()
                         ? QString()
                         : QFile::decodeName(message.path.c_str()) + QStringLiteral(": ")) +
                    QString::fromStdString(message.reason);
        AfxMessageBox(text);
    });
}

CWinApp::~CWinApp()
{
    if (m_pDocTemplate != nullptr)
        m_pDocTemplate->CloseAllDocuments(true);
    m_pDocTemplate.reset();
    if (currentApp() == this)
        currentApp() = nullptr;
    AfxSetMessagesToStandardError(false);
    CDocument::SetErrorReporter({});
}

BOOL CWinApp::InitInstance() { return TRUE; }

int CWinApp::ExitInstance()
{
    SaveStdProfileSettings();
    return 0;
}

int CWinApp::Run()
{
    // Not the application's display name: the window system would append that to every
    // dialog's title, and only the main window names the program.
    if (m_pszAppName.isEmpty())
        m_pszAppName = AfxLoadString(AFX_IDS_APP_TITLE);
    QApplication::setQuitOnLastWindowClosed(false);
    int rc = 0;
    if (!InitInstance()) {
        CloseAllDocuments(true);
        m_pPrinter.reset();
        ExitInstance();
        // Printing from the command line ends here by design, successfully only when the job
        // ran; anything else is a failure.
        return m_bPrinted ? 0 : 1;
    }
    if (m_pMainWnd != nullptr) {
        m_bRunning = true;
        rc = QApplication::exec();
        m_bRunning = false;
    }
    CloseAllDocuments(true);
    // The printer goes while the Qt application still exists.
    m_pPrinter.reset();
    return ExitInstance() != 0 ? 1 : rc;
}

void CWinApp::EndRun()
{
    if (m_bRunning)
        QApplication::quit();
}

void CWinApp::SetRegistryKey(const char* lpszRegistryKey)
{
    if (m_pszAppName.isEmpty())
        m_pszAppName = AfxLoadString(AFX_IDS_APP_TITLE);
    m_pszRegistryKey = QString::fromLatin1(lpszRegistryKey);
    AppSettings::SetNames(m_pszRegistryKey, m_pszAppName);
}

void CWinApp::LoadStdProfileSettings(int nMaxMRU)
{
    if (nMaxMRU > 0) {
        m_pRecentFileList = std::make_unique<CRecentFileList>(nMaxMRU);
        m_pRecentFileList->ReadList();
    }
}

void CWinApp::SaveStdProfileSettings()
{
    if (m_pRecentFileList != nullptr && !m_pszRegistryKey.isEmpty())
        m_pRecentFileList->WriteList();
}

void CWinApp::AddDocTemplate(CDocTemplate* pTemplate) { m_pDocTemplate.reset(pTemplate); }

void CWinApp::ParseCommandLine(CCommandLineInfo& rCmdInfo)
{
    rCmdInfo.Parse(m_bArgsSet ? m_args : QApplication::arguments().mid(1));
}

BOOL CWinApp::ProcessShellCommand(CCommandLineInfo& rCmdInfo)
{
    switch (rCmdInfo.m_nShellCommand) {
    case CCommandLineInfo::FileNew:
    case CCommandLineInfo::FileDDE:
        OnCmdMsg(MsgKind::Command, ID_FILE_NEW, BN_CLICKED, nullptr, nullptr);
        return m_pMainWnd != nullptr;
    case CCommandLineInfo::FileOpen:
        return OpenDocumentFile(rCmdInfo.m_strFileName) != nullptr;
    case CCommandLineInfo::FilePrint:
    case CCommandLineInfo::FilePrintTo: {
        m_nCmdShow = SW_HIDE;
        // No window is shown: what goes wrong is told on standard error.
        AfxSetMessagesToStandardError(true);
        if (rCmdInfo.m_strFileName.isEmpty() || OpenDocumentFile(rCmdInfo.m_strFileName) == nullptr)
            return FALSE;
        if (rCmdInfo.m_nShellCommand == CCommandLineInfo::FilePrintTo) {
            // QPrinter ignores an unknown name and would print on the default printer.
            if (QPrinterInfo::printerInfo(rCmdInfo.m_strPrinterName).isNull()) {
                ReportPrintFailure();
                return FALSE;
            }
            GetPrinter().setPrinterName(rCmdInfo.m_strPrinterName);
        }
        const int failures = m_nPrintFailures;
        m_bPrinted = m_pMainWnd != nullptr &&
                     m_pMainWnd->OnCmdMsg(MsgKind::Command, ID_FILE_PRINT_DIRECT, BN_CLICKED,
                                          nullptr, nullptr) &&
                     m_nPrintFailures == failures;
        // The program ends once the file is printed.
        return FALSE;
    }
    case CCommandLineInfo::FileNothing:
        return TRUE;
    }
    return FALSE;
}

CDocument* CWinApp::OpenDocumentFile(const QString& path)
{
    if (m_pDocTemplate == nullptr)
        return nullptr;
    return m_pDocTemplate->OpenDocumentFile(&path);
}

void CWinApp::AddToRecentFileList(const QString& path)
{
    if (m_pRecentFileList == nullptr)
        return;
    m_pRecentFileList->Add(path);
    // Written at once as well as at exit, so a crash does not lose the list.
    if (!m_pszRegistryKey.isEmpty())
        m_pRecentFileList->WriteList();
}

bool CWinApp::SaveAllModified()
{
    return m_pDocTemplate == nullptr || m_pDocTemplate->SaveAllModified();
}

void CWinApp::CloseAllDocuments(bool bEndSession)
{
    if (m_pDocTemplate != nullptr)
        m_pDocTemplate->CloseAllDocuments(bEndSession);
}

QPrinter& CWinApp::GetPrinter()
{
    if (m_pPrinter == nullptr) {
        m_pPrinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
        // The platform's page setup starts at margins of about 15 mm; Qt's are narrower.
        m_pPrinter->setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
    }
    return *m_pPrinter;
}

bool CWinApp::OnCmdMsg(MsgKind kind, int id, int code, void* arg, LRESULT* result)
{
    if (id >= ID_FILE_MRU_FILE1 && id <= ID_FILE_MRU_LAST) {
        const int index = id - ID_FILE_MRU_FILE1;
        const bool exists = m_pRecentFileList != nullptr && index < m_pRecentFileList->GetCount();
        if (kind == MsgKind::UpdateCommandUI && arg != nullptr) {
            static_cast<CCmdUI*>(arg)->Enable(exists);
            return true;
        }
        if (kind == MsgKind::Command && exists) {
            OnOpenRecentFile(id);
            return true;
        }
    }
    return CCmdTarget::OnCmdMsg(kind, id, code, arg, result);
}

void CWinApp::OnFileNew()
{
    if (m_pDocTemplate != nullptr)
        m_pDocTemplate->OpenDocumentFile(nullptr);
}

void CWinApp::OnFileOpen()
{
    if (m_pDocTemplate == nullptr)
        return;
    FileDialogRequest request;
    request.bOpen = true;
    request.title = QStringLiteral("Open");
    request.filters = m_pDocTemplate->FileFilters();
    request.defaultExtension = m_pDocTemplate->GetDocString(CDocTemplate::filterExt);
    std::optional<QString> path = AfxPromptFileName(request);
    if (path)
        OpenDocumentFile(*path);
}

void CWinApp::OnOpenRecentFile(int nID)
{
    const int index = nID - ID_FILE_MRU_FILE1;
    if (m_pRecentFileList == nullptr || index < 0 || index >= m_pRecentFileList->GetCount())
        return;
    const QString path = (*m_pRecentFileList)[index];
    if (OpenDocumentFile(path) == nullptr && !QFileInfo::exists(path)) {
        // A file that is gone leaves the list.
        m_pRecentFileList->Remove(index);
        if (!m_pszRegistryKey.isEmpty())
            m_pRecentFileList->WriteList();
    }
}

void CWinApp::ReportPrintFailure()
{
    ++m_nPrintFailures;
    AfxMessageBox(PrintFailureMessage());
}

void CWinApp::OnFilePrintSetup()
{
    AfxRunPrintDialog(GetPrinter(), m_pMainWnd != nullptr ? m_pMainWnd->GetSafeHwnd() : nullptr,
                      true);
}

void CWinApp::OnAppExit()
{
    if (m_pMainWnd != nullptr)
        m_pMainWnd->OnClose();
}
