// SPDX-License-Identifier: GPL-3.0-or-later
#include "framework/CDocTemplate.h"

#include "framework/AfxFileDialog.h"
#include "framework/AfxMessageBox.h"
#include "framework/CDocCommandTarget.h"
#include "framework/CFrameWnd.h"
#include "framework/CWinApp.h"
#include "framework/Resources.h"
#include "framework/core/CDocument.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <filesystem>
#include <system_error>

IMPLEMENT_DYNAMIC(CDocTemplate, CCmdTarget)

namespace {
std::string toNative(const QString& path) { return QFile::encodeName(path).toStdString(); }
QString fromNative(const std::string& path)
{
    return QFile::decodeName(QByteArray::fromStdString(path));
}
} // namespace

CDocTemplate::CDocTemplate(int nIDResource, const CRuntimeClass* pDocClass,
                           const CRuntimeClass* pFrameClass, const CRuntimeClass* pViewClass)
    : m_nIDResource(nIDResource), m_pDocClass(pDocClass), m_pFrameClass(pFrameClass),
      m_pViewClass(pViewClass), m_pDocCommands(std::make_unique<CDocCommandTarget>(this))
{
}

CDocTemplate::~CDocTemplate() = default;

QString CDocTemplate::GetDocString(DocStringIndex index) const
{
    const QStringList fields = AfxLoadString(m_nIDResource).split(u'\n');
    return fields.value(static_cast<int>(index));
}

QStringList CDocTemplate::FileFilters() const
{
    QStringList filters;
    const QString name = GetDocString(filterName);
    if (!name.isEmpty())
        filters << name;
    filters << QStringLiteral("All Files (*.*)");
    return filters;
}

CCmdTarget* CDocTemplate::GetDocCommandTarget() const { return m_pDocCommands.get(); }

CDocument* CDocTemplate::CreateNewDocument()
{
    CObject* obj = m_pDocClass != nullptr ? m_pDocClass->CreateObject() : nullptr;
    auto* doc = dynamic_cast<CDocument*>(obj);
    if (doc == nullptr)
        delete obj;
    return doc;
}

CFrameWnd* CDocTemplate::CreateNewFrame(CDocument* pDoc)
{
    CObject* obj = m_pFrameClass != nullptr ? m_pFrameClass->CreateObject() : nullptr;
    auto* frame = dynamic_cast<CFrameWnd*>(obj);
    if (frame == nullptr) {
        delete obj;
        return nullptr;
    }
    frame->m_pTemplate = this;
    CCreateContext context;
    context.m_pNewViewClass = m_pViewClass;
    context.m_pCurrentDoc = pDoc;
    context.m_pNewDocTemplate = this;
    // A frame that cannot be built destroys itself.
    if (!frame->LoadFrame(m_nIDResource, &context))
        return nullptr;
    return frame;
}

void CDocTemplate::InitialUpdateFrame(CFrameWnd* pFrame, CDocument* pDoc, bool bMakeVisible)
{
    pFrame->InitialUpdateFrame(pDoc, bMakeVisible);
}

void CDocTemplate::SetDefaultTitle(CDocument* pDocument)
{
    QString title = GetDocString(docName);
    if (title.isEmpty())
        title = QStringLiteral("Untitled");
    pDocument->SetTitle(toNative(title));
}

bool CDocTemplate::SaveAllModified()
{
    CDocument* doc = GetDocument();
    return doc == nullptr || SaveModified(doc);
}

bool CDocTemplate::SaveModified(CDocument* pDocument)
{
    m_bSaveDeclined = false;
    if (!pDocument->IsModified())
        return true;
    const QString prompt =
        QStringLiteral("Save changes to %1?").arg(fromNative(pDocument->GetTitle()));
    switch (AfxMessageBox(prompt, MB_YESNOCANCEL | MB_ICONEXCLAMATION)) {
    case IDCANCEL:
        m_bSaveDeclined = true;
        return false;
    case IDYES:
        m_bSaveDeclined = !DoFileSave(pDocument);
        return !m_bSaveDeclined;
    default:
        return true;
    }
}

bool CDocTemplate::DoFileSave(CDocument* pDocument)
{
    const std::string& path = pDocument->GetPathName();
    if (path.empty() && !pDocument->GetSaveTarget().empty())
        return SaveToTarget(pDocument);
    if (path.empty() || CDocument::IsReadOnlyFile(path))
        return DoSave(pDocument, nullptr);
    const QString name = fromNative(path);
    return DoSave(pDocument, &name);
}

bool CDocTemplate::SaveToTarget(CDocument* pDocument)
{
    const std::filesystem::path target(pDocument->GetSaveTarget());
    std::error_code ec;
    if (std::filesystem::exists(target, ec)) {
        // The target did not exist when the document was made, else it would have been opened
        // instead: whatever wrote it since is not replaced without asking.
        if (CDocument::IsReadOnlyFile(target.string()))
            return DoSave(pDocument, nullptr);
        const QString question = QStringLiteral("%1 already exists.\nDo you want to replace it?")
                                     .arg(QDir::toNativeSeparators(fromNative(target.string())));
        if (AfxMessageBox(question, MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
            return DoSave(pDocument, nullptr);
    } else if (const std::filesystem::path folder = target.parent_path();
               !folder.empty() && !std::filesystem::is_directory(folder, ec)) {
        // Only the last folder is made: a target whose place is gone altogether is not
        // recreated behind the user's back.
        if (!std::filesystem::create_directory(folder, ec) || ec) {
            CDocument::ReportError(AFX_IDP_FAILED_TO_SAVE_DOC);
            return false;
        }
    }
    const QString name = fromNative(target.string());
    return DoSave(pDocument, &name);
}

bool CDocTemplate::DoSave(CDocument* pDocument, const QString* path, bool bReplace)
{
    QString newName = path != nullptr ? *path : QString();
    if (newName.isEmpty()) {
        FileDialogRequest request;
        request.bOpen = false;
        request.title = QStringLiteral("Save As");
        request.filters = FileFilters();
        request.defaultExtension = GetDocString(filterExt);
        QString initial = fromNative(pDocument->GetPathName());
        if (initial.isEmpty()) {
            initial = fromNative(pDocument->GetTitle());
            if (!initial.isEmpty() && !initial.contains(u'.'))
                initial += request.defaultExtension;
        }
        request.initialPath = initial;
        std::optional<QString> chosen = AfxPromptFileName(request);
        if (!chosen)
            return false;
        newName = *chosen;
        // A read-only file is not replaced behind its owner's back, even where the folder
        // would allow it.
        if (CDocument::IsReadOnlyFile(toNative(newName))) {
            CDocument::ReportError(CDocument::FileMessage{AFX_IDP_FAILED_TO_SAVE_DOC,
                                                          toNative(newName), "read-only file"});
            return false;
        }
    }
    if (!pDocument->OnSaveDocument(toNative(newName)))
        return false;
    if (bReplace) {
        pDocument->SetPathName(toNative(QFileInfo(newName).absoluteFilePath()));
        if (CWinApp* app = AfxGetApp())
            app->AddToRecentFileList(newName);
    }
    if (CFrameWnd* frame = GetFrame())
        frame->OnUpdateFrameTitle();
    return true;
}
