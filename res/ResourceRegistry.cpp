// SPDX-License-Identifier: GPL-3.0-or-later
#include "res/ResourceRegistry.h"

#include "framework/DialogTemplate.h"

// Hands the program's dialog templates to the framework one by one, then leaves strings, menu,
// shortcuts, toolbar and icons to RegisterShellResources. The templates are constants defined in
// files of their own, so a new one needs both a declaration here and a registration call below.
extern const DialogTemplate kTemplate100;
extern const DialogTemplate kTemplate128;
extern const DialogTemplate kTemplate130;
extern const DialogTemplate kTemplate131;
extern const DialogTemplate kTemplate132;
extern const DialogTemplate kTemplate133;
extern const DialogTemplate kTemplate134;
extern const DialogTemplate kTemplate135;
extern const DialogTemplate kTemplate138;
extern const DialogTemplate kTemplate139;
extern const DialogTemplate kTemplate140;

// Further resources (icons, strings, menus) register themselves from here.
void RegisterShellResources();

void RegisterOrvandelResources()
{
    AfxRegisterDialogTemplate(kTemplate100);
    AfxRegisterDialogTemplate(kTemplate128);
    AfxRegisterDialogTemplate(kTemplate130);
    AfxRegisterDialogTemplate(kTemplate131);
    AfxRegisterDialogTemplate(kTemplate132);
    AfxRegisterDialogTemplate(kTemplate133);
    AfxRegisterDialogTemplate(kTemplate134);
    AfxRegisterDialogTemplate(kTemplate135);
    AfxRegisterDialogTemplate(kTemplate138);
    AfxRegisterDialogTemplate(kTemplate139);
    AfxRegisterDialogTemplate(kTemplate140);
    // Declared by hand above, so a change to its parameter list shows up only when linking.
    RegisterShellResources();
}
