// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "framework/AfxTypes.h"
#include "framework/core/CObject.h"

class CCmdUI;

// Which kind of message a message-map entry answers.
enum class MsgKind { End, Command, Notify, UpdateCommandUI };

// One row of a message map: (kind, notification code, control or command id) -> handler.
struct MessageMapEntry {
    MsgKind kind;
    int code;
    int id;
    void (*pfn)(class CCmdTarget* target, void* arg, LRESULT* result);
};

struct MessageMap {
    const MessageMap* (*pfnGetBaseMap)();
    const MessageMapEntry* entries;
};

// An object that answers commands and control notifications through its message map.
class CCmdTarget : public CObject {
    DECLARE_DYNAMIC(CCmdTarget)
public:
    // Runs the handler of the first matching entry of this class's map or its bases' maps.
    // Returns false when no entry matches.
    virtual bool OnCmdMsg(MsgKind kind, int id, int code, void* arg, LRESULT* result);
    // True when a handler exists for the command (so menus and toolbars enable it).
    bool HasHandler(MsgKind kind, int id, int code) const;

    virtual const MessageMap* GetMessageMap() const;
    static const MessageMap* GetThisMessageMap();

private:
    const MessageMapEntry* FindEntry(MsgKind kind, int id, int code) const;
};

#define DECLARE_MESSAGE_MAP()                                                                      \
protected:                                                                                         \
    static const MessageMap* GetThisMessageMap();                                                  \
    const MessageMap* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                                     \
    const MessageMap* theClass::GetMessageMap() const { return GetThisMessageMap(); }              \
    const MessageMap* theClass::GetThisMessageMap()                                                \
    {                                                                                              \
        using ThisClass [[maybe_unused]] = theClass;                                               \
        using TheBaseClass = baseClass;                                                            \
        static const MessageMapEntry entries[] = {

#define END_MESSAGE_MAP()                                                                          \
    {                                                                                              \
        MsgKind::End, 0, 0, nullptr                                                                \
    }                                                                                              \
    }                                                                                              \
    ;                                                                                              \
    static const MessageMap messageMap = {&TheBaseClass::GetThisMessageMap, &entries[0]};          \
    return &messageMap;                                                                            \
    }

#define ON_COMMAND_CODE_(code, id, memberFxn)                                                      \
    {MsgKind::Command, code, id,                                                                   \
     [](CCmdTarget* t, void*, LRESULT*) { static_cast<ThisClass*>(t)->memberFxn(); }},

#define ON_COMMAND(id, memberFxn) ON_COMMAND_CODE_(BN_CLICKED, id, memberFxn)
#define ON_BN_CLICKED(id, memberFxn) ON_COMMAND_CODE_(BN_CLICKED, id, memberFxn)
#define ON_EN_CHANGE(id, memberFxn) ON_COMMAND_CODE_(EN_CHANGE, id, memberFxn)
#define ON_CBN_SELENDOK(id, memberFxn) ON_COMMAND_CODE_(CBN_SELENDOK, id, memberFxn)

#define ON_NOTIFY(code, id, memberFxn)                                                             \
    {MsgKind::Notify, code, id, [](CCmdTarget* t, void* a, LRESULT* r) {                           \
         static_cast<ThisClass*>(t)->memberFxn(static_cast<NMHDR*>(a), r);                         \
     }},

// A notification that the control reflects back to itself (the tab view's selection change).
#define ON_NOTIFY_REFLECT(code, memberFxn) ON_NOTIFY(code, 0, memberFxn)

#define ON_UPDATE_COMMAND_UI(id, memberFxn)                                                        \
    {MsgKind::UpdateCommandUI, 0, id, [](CCmdTarget* t, void* a, LRESULT*) {                       \
         static_cast<ThisClass*>(t)->memberFxn(static_cast<CCmdUI*>(a));                           \
     }},

// What a command that ran out of memory says; it changed nothing it could not finish.
inline constexpr const char* AFX_IDP_COMMAND_OUT_OF_MEMORY = "The command failed: out of memory.";
