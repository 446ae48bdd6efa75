// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/CMainFrame.h"
#include "app/COrvandelApp.h"
#include "framework/AfxFileDialog.h"
#include "framework/AfxRes.h"
#include "framework/AppSettings.h"
#include "framework/CDocTemplate.h"
#include "framework/CFormView.h"
#include "item/COrvandelDoc.h"
#include "views/COrvandelView.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QMainWindow>
#include <QStringList>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// Starts the application's main window with its document as at start-up (offscreen, settings
// in a private temporary folder) and drives it through its real commands and real clicks.
class MainWindowHarness {
public:
    // args: the command line after the program's name; none starts with a new item.
    // settingsDir: where settings live (to see them survive a restart); by default a private
    // temporary folder.
    explicit MainWindowHarness(const QStringList& args = {}, const QString& settingsDir = {})
    {
        Start(args, settingsDir);
    }
    ~MainWindowHarness() { Stop(); }
    MainWindowHarness(const MainWindowHarness&) = delete;
    MainWindowHarness& operator=(const MainWindowHarness&) = delete;

    // False when the application ended during start-up (e.g. a file that failed to open).
    bool Started() const { return m_bStarted; }
    COrvandelApp& App() { return *m_app; }
    COrvandelDoc& Doc()
    {
        return *dynamic_cast<COrvandelDoc*>(m_app->GetFirstDocTemplate()->GetDocument());
    }
    CMainFrame& Frame() { return *dynamic_cast<CMainFrame*>(m_app->m_pMainWnd); }
    QMainWindow* Window() { return Frame().GetMainWindow(); }
    COrvandelView& View()
    {
        return *dynamic_cast<COrvandelView*>(CView::FromWidget(Window()->centralWidget()));
    }
    QTabBar* TabBar() { return Window()->centralWidget()->findChild<QTabBar*>(); }
    const QString& SettingsDir() const { return m_settingsDir; }

    // Selects tab index by a mouse click on its tab.
    void SelectTab(int index)
    {
        QTabBar* bar = TabBar();
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(index).center());
    }
    int CurrentTab() { return TabBar()->currentIndex(); }
    // The page shown, or nullptr.
    CFormView* CurrentPage() { return dynamic_cast<CFormView*>(View().GetPage()); }
    // The widget of control id on the page shown.
    QWidget* Control(int id)
    {
        CFormView* page = CurrentPage();
        CWnd* c = page != nullptr ? page->GetDlgItem(id) : nullptr;
        return c != nullptr ? c->GetSafeHwnd() : nullptr;
    }
    template <typename W>
    W* Control(int id)
    {
        return qobject_cast<W*>(Control(id));
    }

    // The action of a command (menu item, toolbar button and accelerator share it).
    QAction* Action(int id) { return Frame().GetCommandAction(id); }
    // Runs a command as the menu does, only if it is enabled now; returns whether it ran.
    bool TriggerCommand(int id)
    {
        Frame().UpdateCommandUI();
        QAction* a = Action(id);
        if (!a->isEnabled())
            return false;
        a->trigger();
        return true;
    }

    // File New; true when it ran (false when a save question was cancelled, for one).
    bool NewDocument() { return TriggerCommand(ID_FILE_NEW); }
    // File Open with the dialog answered by path; true when path is now the open file.
    bool OpenFile(const QString& path)
    {
        PreparedName name(path);
        TriggerCommand(ID_FILE_OPEN);
        return IsCurrentFile(path);
    }
    // File Save As with the dialog answered by path; true when it was saved there.
    bool SaveAs(const QString& path)
    {
        PreparedName name(path);
        TriggerCommand(ID_FILE_SAVE_AS);
        return IsCurrentFile(path) && !Doc().IsModified();
    }
    bool IsCurrentFile(const QString& path)
    {
        return QFile::decodeName(QByteArray::fromStdString(Doc().GetPathName())) ==
               QFileInfo(path).absoluteFilePath();
    }

    // Ends the run as the application does at exit (no question is asked).
    void Stop()
    {
        if (m_app == nullptr)
            return;
        m_app->CloseAllDocuments(true);
        m_app->ExitInstance();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_app.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Answers the next file dialogs with a name while it lives.
    class PreparedName {
    public:
        explicit PreparedName(const QString& path)
        {
            AfxSetFileDialogHandler(
                [path](const FileDialogRequest&) -> std::optional<QString> { return path; });
        }
        ~PreparedName() { AfxSetFileDialogHandler({}); }
        PreparedName(const PreparedName&) = delete;
        PreparedName& operator=(const PreparedName&) = delete;
    };

private:
    void Start(const QStringList& args, const QString& settingsDir)
    {
        if (!m_settings.isValid())
            return;
        m_settingsDir = settingsDir.isEmpty() ? m_settings.path() : settingsDir;
        AppSettings::UseLocation(m_settingsDir);
        m_app = std::make_unique<COrvandelApp>();
        m_app->SetCommandLine(args);
        m_bStarted = m_app->InitInstance() && m_app->m_pMainWnd != nullptr;
        if (!m_bStarted) {
            m_app->CloseAllDocuments(true);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return;
        }
        QMainWindow* w = Window();
        QApplication::setActiveWindow(w);
        w->activateWindow();
        (void)QTest::qWaitForWindowActive(w);
    }

    QTemporaryDir m_settings;
    QString m_settingsDir;
    std::unique_ptr<COrvandelApp> m_app;
    bool m_bStarted = false;
};
