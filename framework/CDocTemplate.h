// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "framework/CCmdTarget.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class CDocument;
class CFrameWnd;
class CDocCommandTarget;

// Joins a document class, a frame class and a view class under one resource id, and carries
// the file steps every document shares: the save question, Save and Save As.
class CDocTemplate : public CCmdTarget {
    DECLARE_DYNAMIC(CDocTemplate)
public:
    // The fields of the document string (resource nIDResource), separated by "\n".
    enum DocStringIndex {
        windowTitle,
        docName,
        fileNewName,
        filterName,
        filterExt,
        regFileTypeId,
        regFileTypeName
    };

    ~CDocTemplate() override;
    QString GetDocString(DocStringIndex index) const;
    int GetResourceId() const { return m_nIDResource; }

    // Opens path, or makes a new document when path is null. Returns the document, or nullptr
    // when that failed (the framework's message has then been shown).
    virtual CDocument* OpenDocumentFile(const QString* path, bool bMakeVisible = true) = 0;
    // Opens a document from bytes that are no file of their own, titled title, which Save
    // writes to saveTarget (see CDocument::GetSaveTarget). The usual question about unsaved
    // changes comes first. Returns the document, or nullptr when that failed.
    virtual CDocument* OpenDocumentData(std::vector<std::uint8_t> bytes, const QString& title,
                                        const QString& saveTarget, bool bMakeVisible = true) = 0;
    virtual CDocument* GetDocument() const = 0;
    virtual CFrameWnd* GetFrame() const = 0;
    virtual void CloseAllDocuments(bool bEndSession) = 0;
    bool SaveAllModified();
    // Told by the frame as it goes, so the template no longer refers to it.
    virtual void OnFrameDestroyed(CFrameWnd* pFrame) = 0;

    // "Save changes to %1?" when the document is modified: Yes saves, No drops the changes,
    // Cancel (or a failed save) returns false.
    bool SaveModified(CDocument* pDocument);
    // Whether the last SaveModified returned false: the user kept the document (Cancel) or it
    // could not be saved. Something that opens several files in a row stops there.
    bool SaveModifiedDeclined() const { return m_bSaveDeclined; }
    // Save: to the document's file, or to its save target when it has no file (its folder
    // made when missing), or through Save As when it has neither or the file is read-only.
    bool DoFileSave(CDocument* pDocument);
    // Saves under path, or under a name the user chooses when path is null; with bReplace
    // the file becomes the document's file and a recent file.
    bool DoSave(CDocument* pDocument, const QString* path, bool bReplace = true);
    // "Item Files (*.itm)" and "All Files (*.*)".
    QStringList FileFilters() const;

    // The target that answers Save and Save As for the document.
    CCmdTarget* GetDocCommandTarget() const;

protected:
    // Save to the document's save target; a file found there now is replaced only when the
    // user says so, else the user is asked for a name.
    bool SaveToTarget(CDocument* pDocument);
    CDocTemplate(int nIDResource, const CRuntimeClass* pDocClass, const CRuntimeClass* pFrameClass,
                 const CRuntimeClass* pViewClass);
    CDocument* CreateNewDocument();
    // Creates the frame window with its client view on pDoc; nullptr when that fails.
    CFrameWnd* CreateNewFrame(CDocument* pDoc);
    void InitialUpdateFrame(CFrameWnd* pFrame, CDocument* pDoc, bool bMakeVisible = true);
    void SetDefaultTitle(CDocument* pDocument);

    int m_nIDResource;
    const CRuntimeClass* m_pDocClass;
    const CRuntimeClass* m_pFrameClass;
    const CRuntimeClass* m_pViewClass;

private:
    std::unique_ptr<CDocCommandTarget> m_pDocCommands;
    bool m_bSaveDeclined = false;
};
