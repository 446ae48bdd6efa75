// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "framework/CDocTemplate.h"

// The template of a single-document application: one document and one frame for the whole
// run; New and Open replace the document's content, never the objects.
class CSingleDocTemplate : public CDocTemplate {
    DECLARE_DYNAMIC(CSingleDocTemplate)
public:
    CSingleDocTemplate(int nIDResource, const CRuntimeClass* pDocClass,
                       const CRuntimeClass* pFrameClass, const CRuntimeClass* pViewClass);
    ~CSingleDocTemplate() override;

    CDocument* OpenDocumentFile(const QString* path, bool bMakeVisible = true) override;
    CDocument* OpenDocumentData(std::vector<std::uint8_t> bytes, const QString& title,
                                const QString& saveTarget, bool bMakeVisible = true) override;
    CDocument* GetDocument() const override { return m_pOnlyDoc; }
    CFrameWnd* GetFrame() const override { return m_pFrame; }
    // Destroys the frame (and with it the views), empties and destroys the document.
    void CloseAllDocuments(bool bEndSession) override;
    void OnFrameDestroyed(CFrameWnd* pFrame) override;

private:
    // The document to load into, after the question about its unsaved changes, with the frame
    // made when there is none yet; nullptr when the user cancelled or that failed. bCreated
    // says whether the document or the frame are new.
    CDocument* PrepareDocument(bool& bCreated);
    // After a failed load: a new document and frame go, an emptied document starts afresh,
    // an untouched one keeps its modified flag.
    void HandleFailedOpen(CDocument* doc, bool bCreated, bool bWasModified, bool bMakeVisible);
    void FinishOpen(CDocument* doc, bool bMakeVisible);

    CDocument* m_pOnlyDoc = nullptr;
    CFrameWnd* m_pFrame = nullptr;
};
