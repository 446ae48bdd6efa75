// SPDX-License-Identifier: GPL-3.0-or-later
#include "framework/CSingleDocTemplate.h"

#include "framework/AfxMessageBox.h"
#include "framework/CFrameWnd.h"
#include "framework/CWinApp.h"
#include "framework/core/CDocument.h"

#include <QFile>
#include <QFileInfo>

IMPLEMENT_DYNAMIC(CSingleDocTemplate, CDocTemplate)

CSingleDocTemplate::CSingleDocTemplate(int nIDResource, const CRuntimeClass* pDocClass,
                                       const CRuntimeClass* pFrameClass,
                                       const CRuntimeClass* pViewClass)
    : CDocTemplate(nIDResource, pDocClass, pFrameClass, pViewClass)
{
}

CSingleDocTemplate::~CSingleDocTemplate() { CSingleDocTemplate::CloseAllDocuments(true); }

CDocument* CSingleDocTemplate::PrepareDocument(bool& bCreated)
{
    CDocument* doc = m_pOnlyDoc;
    bCreated = false;
    if (doc != nullptr) {
        if (!SaveModified(doc))
            return nullptr;
    } else {
        doc = CreateNewDocument();
        if (doc == nullptr) {
            AfxMessageBox(QString::fromLatin1(AFX_IDP_FAILED_TO_CREATE_DOC));
            return nullptr;
        }
        m_pOnlyDoc = doc;
        bCreated = true;
    }

    if (m_pFrame == nullptr) {
        m_pFrame = CreateNewFrame(doc);
        if (m_pFrame == nullptr) {
            AfxMessageBox(QString::fromLatin1(AFX_IDP_FAILED_TO_CREATE_DOC));
            if (bCreated) {
                m_pOnlyDoc = nullptr;
                delete doc;
            }
            return nullptr;
        }
        bCreated = true;
    }
    return doc;
}

void CSingleDocTemplate::HandleFailedOpen(CDocument* doc, bool bCreated, bool bWasModified,
                                          bool bMakeVisible)
{
    if (bCreated) {
        CloseAllDocuments(false);
    } else if (doc->ReadStartedOnFailedOpen()) {
        // The old item is gone: start a new one, and bring the view in line with it so that no
        // page keeps referring to records that no longer exist.
        SetDefaultTitle(doc);
        doc->OnNewDocument();
        InitialUpdateFrame(m_pFrame, doc, bMakeVisible);
    } else {
        doc->SetModifiedFlag(bWasModified);
    }
}

void CSingleDocTemplate::FinishOpen(CDocument* doc, bool bMakeVisible)
{
    if (CWinApp* app = AfxGetApp(); app != nullptr && app->m_pMainWnd == nullptr)
        app->m_pMainWnd = m_pFrame;
    InitialUpdateFrame(m_pFrame, doc, bMakeVisible);
}

CDocument* CSingleDocTemplate::OpenDocumentFile(const QString* path, bool bMakeVisible)
{
    bool bCreated = false;
    CDocument* doc = PrepareDocument(bCreated);
    if (doc == nullptr)
        return nullptr;

    if (path == nullptr) {
        SetDefaultTitle(doc);
        if (!doc->OnNewDocument()) {
            if (bCreated)
                CloseAllDocuments(false);
            return nullptr;
        }
    } else {
        const bool bWasModified = doc->IsModified();
        if (!doc->OnOpenDocument(QFile::encodeName(*path).toStdString())) {
            HandleFailedOpen(doc, bCreated, bWasModified, bMakeVisible);
            return nullptr;
        }
        doc->SetPathName(QFile::encodeName(QFileInfo(*path).absoluteFilePath()).toStdString());
        if (CWinApp* app = AfxGetApp())
            app->AddToRecentFileList(*path);
    }
    FinishOpen(doc, bMakeVisible);
    return doc;
}

CDocument* CSingleDocTemplate::OpenDocumentData(std::vector<std::uint8_t> bytes,
                                                const QString& title, const QString& saveTarget,
                                                bool bMakeVisible)
{
    bool bCreated = false;
    CDocument* doc = PrepareDocument(bCreated);
    if (doc == nullptr)
        return nullptr;
    const bool bWasModified = doc->IsModified();
    if (!doc->OnOpenDocumentData(std::move(bytes), QFile::encodeName(title).toStdString())) {
        HandleFailedOpen(doc, bCreated, bWasModified, bMakeVisible);
        return nullptr;
    }
    // A document of no file: no recent-file entry, and Save goes to the target.
    doc->SetPathName({});
    doc->SetTitle(QFile::encodeName(title).toStdString());
    doc->SetSaveTarget(QFile::encodeName(saveTarget).toStdString());
    FinishOpen(doc, bMakeVisible);
    return doc;
}

void CSingleDocTemplate::CloseAllDocuments(bool)
{
    if (m_pFrame != nullptr) {
        CFrameWnd* frame = m_pFrame;
        frame->DestroyWindow();
        m_pFrame = nullptr;
    }
    if (m_pOnlyDoc != nullptr) {
        CDocument* doc = m_pOnlyDoc;
        m_pOnlyDoc = nullptr;
        doc->DeleteContents();
        delete doc;
    }
}

void CSingleDocTemplate::OnFrameDestroyed(CFrameWnd* pFrame)
{
    if (m_pFrame == pFrame)
        m_pFrame = nullptr;
    if (CWinApp* app = AfxGetApp(); app != nullptr && app->m_pMainWnd == pFrame)
        app->m_pMainWnd = nullptr;
}
