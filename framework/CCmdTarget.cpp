// SPDX-License-Identifier: GPL-3.0-or-later
#include "framework/CCmdTarget.h"

#include "framework/AfxMessageBox.h"

#include <new>

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

const MessageMap* CCmdTarget::GetThisMessageMap()
{
    static const MessageMapEntry entries[] = {{MsgKind::End, 0, 0, nullptr}};
    static const MessageMap messageMap = {nullptr, &entries[0]};
    return &messageMap;
}

const MessageMap* CCmdTarget::GetMessageMap() const { return GetThisMessageMap(); }

const MessageMapEntry* CCmdTarget::FindEntry(MsgKind kind, int id, int code) const
{
    for (const MessageMap* map = GetMessageMap(); map != nullptr;
         map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
        for (const MessageMapEntry* e = map->entries; e->kind != MsgKind::End; ++e)
            if (e->kind == kind && e->id == id &&
                (kind == MsgKind::UpdateCommandUI || e->code == code))
                return e;
    }
    return nullptr;
}

bool CCmdTarget::OnCmdMsg(MsgKind kind, int id, int code, void* arg, LRESULT* result)
{
    const MessageMapEntry* e = FindEntry(kind, id, code);
    if (e == nullptr)
        return false;
    LRESULT ignored = 0;
    // A handler that runs out of memory ends there, and says so; it must not unwind through the
    // toolkit, which does not expect exceptions.
    try {
        e->pfn(this, arg, result != nullptr ? result : &ignored);
    } catch (const std::bad_alloc&) {
        try {
            AfxMessageBox(QString::fromLatin1(AFX_IDP_COMMAND_OUT_OF_MEMORY));
        } catch (const std::bad_alloc&) {
            // Not even the message fits; the command has ended all the same.
        }
    }
    return true;
}

bool CCmdTarget::HasHandler(MsgKind kind, int id, int code) const
{
    return FindEntry(kind, id, code) != nullptr;
}
