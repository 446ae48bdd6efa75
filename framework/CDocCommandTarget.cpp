// SPDX-License-Identifier: GPL-3.0-or-later
#include "framework/CDocCommandTarget.h"

#include "framework/AfxRes.h"
#include "framework/CDocTemplate.h"

IMPLEMENT_DYNAMIC(CDocCommandTarget, CCmdTarget)

BEGIN_MESSAGE_MAP(CDocCommandTarget, CCmdTarget)
    ON_COMMAND(ID_FILE_SAVE, OnFileSave)
    ON_COMMAND(ID_FILE_SAVE_AS, OnFileSaveAs)
END_MESSAGE_MAP()

void CDocCommandTarget::OnFileSave()
{
    if (CDocument* doc = m_pTemplate->GetDocument())
        m_pTemplate->DoFileSave(doc);
}

void CDocCommandTarget::OnFileSaveAs()
{
    if (CDocument* doc = m_pTemplate->GetDocument())
        m_pTemplate->DoSave(doc, nullptr);
}
