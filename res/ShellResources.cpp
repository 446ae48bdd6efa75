// SPDX-License-Identifier: GPL-3.0-or-later
// Icons, strings, menu, accelerators and toolbar of the application shell.
#include "framework/AfxRes.h"
#include "framework/MenuResource.h"
#include "framework/Resources.h"
#include "res/CommandIds.h"
#include "res/ShellIcons.h"

namespace {
// Keeps the application shell's strings, menu, shortcuts and toolbar in constant tables and passes
// them to the framework in one function, along with the pictures from ShellIcons. The tables meet
// through command ids: one id ties together a command's prompt, menu item, shortcuts and toolbar
// button, so a new command needs a row in each table where it is to appear. The numbers 128 and
// 129 are reused across kinds of resource, so a string, a menu and an icon may share one.
struct StringDef {
    int id;
    // Read as Latin-1 when registered, so a character stored as several UTF-8 bytes would come out
    // as several wrong ones.
    const char* text;
};

// In a command's row the newline parts the status bar prompt from the tooltip, as in MFC string
// tables: ID_FILE_SAVE gives "Save the active document" and "Save". String 128 is a document
// string whose fields are told apart by position, so its empty second field must keep its newline
// or the later ones shift.
constexpr StringDef kStrings[] = {
    {128, "Baldur's Gate Orvandel\n\nBGItem\nItem Files (*.itm)\n.itm\nOrvandel.Document\nBG Item "
          "Document"},
    {129, "WARRANTY DISCLAIMER\n\n"
          "This program is offered as it is, without warranties of any kind, express or implied, "
          "including any warranty that it is fit for a particular purpose or free of errors.\n\n"
          "It is an independent work by enthusiasts. It is not made, endorsed or supported by the "
          "makers or publishers of the game, and is not affiliated with them in any way.\n\n"
          "You use it at your own risk. Keep copies of your files: the authors accept no "
          "responsibility for damaged or lost data, games or anything else that may follow from "
          "its use."},
    {AFX_IDS_APP_TITLE, "Baldur's Gate Orvandel"},
    {AFX_IDS_IDLEMESSAGE, "Ready"},
    {ID_INDICATOR_CAPS, "CAP"},
    {ID_INDICATOR_NUM, "NUM"},
    {ID_INDICATOR_SCRL, "SCRL"},
    {ID_FILE_NEW, "Create a new document\nNew"},
    {ID_FILE_OPEN, "Open an existing document\nOpen"},
    {ID_FILE_OPEN_FROM_GAME, "Open one of the game's items; needs a game folder\nOpen from Game"},
    {ID_FILE_SAVE, "Save the active document\nSave"},
    {ID_FILE_SAVE_AS, "Save the active document with a new name\nSave As"},
    {ID_FILE_PRINT, "Print the active document\nPrint"},
    {ID_FILE_PRINT_PREVIEW, "Display full pages\nPrint Preview"},
    {ID_FILE_PRINT_SETUP, "Change the printer and printing options\nPrint Setup"},
    {ID_FILE_GAME_FOLDER,
     "Choose the game installation whose texts and pictures the pages show\nGame Folder"},
    {ID_APP_EXIT, "Quit the application; prompts to save documents\nExit"},
    {ID_EDIT_UNDO, "Undo the last action\nUndo"},
    {ID_EDIT_REDO, "Redo the previously undone action\nRedo"},
    {ID_EDIT_CUT, "Cut the selection and put it on the Clipboard\nCut"},
    {ID_EDIT_COPY, "Copy the selection and put it on the Clipboard\nCopy"},
    {ID_EDIT_PASTE, "Insert Clipboard contents\nPaste"},
    {ID_VIEW_TOOLBAR, "Show or hide the toolbar\nToggle ToolBar"},
    {ID_VIEW_STATUS_BAR, "Show or hide the status bar\nToggle StatusBar"},
    {ID_APP_ABOUT, "Display program information, version number and copyright\nAbout"},
    {ID_NEXT_PANE, "Switch to the next window pane\nNext Pane"},
    {ID_PREV_PANE, "Switch back to the previous window pane\nPrevious Pane"},
};

using K = MenuItemDef::Kind;
// Nesting comes from row order alone, so each Popup needs its PopupEnd. The text after a tab only
// displays a shortcut; the key itself is bound in kAccelerators128, and the two must be changed
// together.
constexpr MenuItemDef kMenu128[] = {
    {K::Popup, 0, "&File"},
    {K::Item, ID_FILE_NEW, "&New\tCtrl+N"},
    {K::Item, ID_FILE_OPEN, "&Open...\tCtrl+O"},
    {K::Item, ID_FILE_OPEN_FROM_GAME, "Open from &Game...\tCtrl+Shift+O"},
    {K::Item, ID_FILE_SAVE, "&Save\tCtrl+S"},
    {K::Item, ID_FILE_SAVE_AS, "Save &As..."},
    {K::Separator, 0, nullptr},
    {K::Item, ID_FILE_PRINT, "&Print...\tCtrl+P"},
    {K::Item, ID_FILE_PRINT_PREVIEW, "Print Pre&view"},
    {K::Item, ID_FILE_PRINT_SETUP, "P&rint Setup..."},
    {K::Item, ID_FILE_GAME_FOLDER, "&Game Folder..."},
    {K::Separator, 0, nullptr},
    {K::Item, ID_FILE_MRU_FILE1, "Recent File", true},
    {K::Separator, 0, nullptr},
    {K::Item, ID_APP_EXIT, "E&xit"},
    {K::PopupEnd, 0, nullptr},
    {K::Popup, 0, "&Edit"},
    {K::Item, ID_EDIT_UNDO, "&Undo\tCtrl+Z"},
    {K::Item, ID_EDIT_REDO, "&Redo\tCtrl+Y"},
    {K::Separator, 0, nullptr},
    {K::Item, ID_EDIT_CUT, "Cu&t\tCtrl+X"},
    {K::Item, ID_EDIT_COPY, "&Copy\tCtrl+C"},
    {K::Item, ID_EDIT_PASTE, "&Paste\tCtrl+V"},
    {K::PopupEnd, 0, nullptr},
    {K::Popup, 0, "&View"},
    {K::Item, ID_VIEW_TOOLBAR, "&Toolbar"},
    {K::Item, ID_VIEW_STATUS_BAR, "&Status Bar"},
    {K::PopupEnd, 0, nullptr},
    {K::Popup, 0, "&Help"},
    {K::Item, ID_APP_ABOUT, "&About Orvandel..."},
    {K::PopupEnd, 0, nullptr},
};

// A command may have several keys: Ctrl+Z and Alt+Backspace both undo, though the menu shows only
// the first.
constexpr AcceleratorDef kAccelerators128[] = {
    {"Ctrl+N", ID_FILE_NEW},
    {"Ctrl+O", ID_FILE_OPEN},
    {"Ctrl+S", ID_FILE_SAVE},
    {"Ctrl+P", ID_FILE_PRINT},
    {"Ctrl+Z", ID_EDIT_UNDO},
    {"Ctrl+X", ID_EDIT_CUT},
    {"Ctrl+C", ID_EDIT_COPY},
    {"Ctrl+V", ID_EDIT_PASTE},
    {"Alt+Backspace", ID_EDIT_UNDO},
    {"Shift+Del", ID_EDIT_CUT},
    {"Ctrl+Ins", ID_EDIT_COPY},
    {"Shift+Ins", ID_EDIT_PASTE},
    {"F6", ID_NEXT_PANE},
    {"Shift+F6", ID_PREV_PANE},
    {"Ctrl+Y", ID_EDIT_REDO},
    {"Ctrl+Shift+Z", ID_EDIT_REDO},
    {"Ctrl+Shift+O", ID_FILE_OPEN_FROM_GAME},
};

// Separators use up no picture: of these 11 entries 8 are commands, matching the 8 images of the
// strip. A button added in the middle needs its image at the same place in the strip.
constexpr int kToolBar128Buttons[] = {
    ID_FILE_NEW,   ID_FILE_OPEN, ID_FILE_SAVE,  ID_SEPARATOR, ID_EDIT_CUT,  ID_EDIT_COPY,
    ID_EDIT_PASTE, ID_SEPARATOR, ID_FILE_PRINT, ID_SEPARATOR, ID_APP_ABOUT,
};

const MenuResource kMenu{128, kMenu128};
const AcceleratorResource kAccelerators{128, kAccelerators128};
// 16 by 15 is the size of one image, not of the whole strip.
const ToolBarResource kToolBar{128, {16, 15, kToolBar128Buttons}};
} // namespace

// Stays outside the unnamed namespace so that RegisterOrvandelResources can link to it.
void RegisterShellResources()
{
    for (const StringDef& s : kStrings)
        AfxRegisterString(s.id, QString::fromLatin1(s.text));
    // The prompt of every recent-file entry.
    for (int id = ID_FILE_MRU_FILE1; id <= ID_FILE_MRU_LAST; ++id)
        AfxRegisterString(id, QStringLiteral("Open this document"));
    AfxRegisterMenu(kMenu);
    AfxRegisterAccelerators(kAccelerators);
    AfxRegisterToolBar(kToolBar);
    // Qt needs its GUI application object before a QPixmap is made, so registration must run after
    // that object exists.
    AfxRegisterToolBarBitmap(128, ShellToolBarBitmap());
    AfxRegisterIcon(128, ShellApplicationIcon());
    AfxRegisterIcon(129, ShellDocumentIcon());
}
