// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "framework/CCmdTarget.h"

class CDocTemplate;

// Answers the document's own commands, Save and Save As, for the template's document.
class CDocCommandTarget : public CCmdTarget {
    DECLARE_DYNAMIC(CDocCommandTarget)
public:
    explicit CDocCommandTarget(CDocTemplate* pTemplate) : m_pTemplate(pTemplate) {}
    void OnFileSave();
    void OnFileSaveAs();

protected:
    DECLARE_MESSAGE_MAP()

private:
    CDocTemplate* m_pTemplate;
};
