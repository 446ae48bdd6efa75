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
    CDocument* GetDocument() const override { return m_pOnlyDoc; }
    CFrameWnd* GetFrame() const override { return m_pFrame; }
    // Destroys the frame (and with it the views), empties and destroys the document.
    void CloseAllDocuments(bool bEndSession) override;
    void OnFrameDestroyed(CFrameWnd* pFrame) override;

private:
    CDocument* m_pOnlyDoc = nullptr;
    CFrameWnd* m_pFrame = nullptr;
};
