// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestForms.h"

#include "framework/DialogTemplate.h"

// Supplies the two dialog templates the framework tests build their windows from, and routes the
// test form's control notifications to handlers that log them. RegisterTestTemplates hands both
// templates to the framework; it has to run before a CTestForm or CTestDialog is created, because
// those classes pass on only a template id. Control ids tie everything together: the tables here,
// the message map, DoDataExchange and the tests must use the same numbers.
IMPLEMENT_DYNCREATE(CTestForm, CFormView)

BEGIN_MESSAGE_MAP(CTestForm, CFormView)
    ON_EN_CHANGE(100, OnChangeNumber)
    ON_EN_CHANGE(102, OnChangeShort)
    ON_EN_CHANGE(103, OnChangeName)
    ON_NOTIFY(NM_CLICK, 105, OnClickRows)
    ON_NOTIFY(NM_DBLCLK, 105, OnDblclkRows)
    ON_NOTIFY(LVN_ITEMCHANGED, 104, OnItemChangedChecks)
    ON_NOTIFY(LVN_ITEMCHANGED, 105, OnItemChangedRows)
    ON_CBN_SELENDOK(106, OnSelendokCombo)
    ON_BN_CLICKED(107, OnClickedCheck)
    ON_BN_CLICKED(108, OnClickedButton)
END_MESSAGE_MAP()

namespace {
// Single selection lets the tests speak of the one selected row, and without a header the rows are
// all there is to click.
constexpr unsigned kList = LVS_REPORT | LVS_SINGLESEL | LVS_NOCOLUMNHEADER | LVS_NOSORTHEADER |
                           WS_EX_CLIENTEDGE | ST_TABSTOP;
// Row order is part of the contract: a test compares the built children and the tab order with it.
// Ids of -1 mark controls that are not looked up by id. The up-down 101 follows edit 100, which
// the tests expect to be its buddy.
constexpr DlgControl kFormControls[] = {
    {-1, CtlKind::GroupBox, "Numbers", 7, 7, 150, 80, ST_NONE},
    {-1, CtlKind::Label, "Number:", 14, 20, 30, 8, ST_NONE},
    {100, CtlKind::Edit, "", 54, 17, 49, 14, ES_NUMBER | ST_BORDER | ST_TABSTOP},
    {101, CtlKind::UpDown, "", 90, 17, 11, 14, UDS_STANDARD},
    {-1, CtlKind::Label, "Short:", 14, 40, 30, 8, ST_NONE},
    {102, CtlKind::Edit, "", 54, 37, 49, 14, ES_AUTOHSCROLL | ST_BORDER | ST_TABSTOP},
    {-1, CtlKind::Label, "Name:", 14, 60, 30, 8, ST_NONE},
    {103, CtlKind::Edit, "", 54, 57, 89, 14, ES_AUTOHSCROLL | ST_BORDER | ST_TABSTOP},
    {-1, CtlKind::Label, "Checks:", 170, 7, 40, 8, ST_NONE},
    {104, CtlKind::ListView, "", 170, 17, 100, 60, kList},
    {105, CtlKind::ListView, "", 170, 90, 100, 60, kList | LVS_SHOWSELALWAYS},
    {106, CtlKind::ComboBox, "", 54, 100, 89, 100, CBS_DROPDOWNLIST | WS_VSCROLL | ST_TABSTOP},
    {107, CtlKind::CheckBox, "Check me", 54, 120, 80, 10, ST_TABSTOP},
    {108, CtlKind::PushButton, "Push", 54, 135, 50, 14, ST_TABSTOP},
    {109, CtlKind::Edit, "", 54, 155, 30, 14, ES_NUMBER | ST_BORDER | ST_TABSTOP},
};
// Position is the value exchanged with m_nCombo, so "Two" is 2.
constexpr const char* kComboItems[] = {"Zero", "One", "Two", "Three"};
constexpr DlgComboItems kFormCombos[] = {{106, kComboItems}};
const DialogTemplate kTestForm = {
    IDD_TEST_FORM, "",          335, 248, "MS Sans Serif", 8, DS_CHILD | DS_BORDER,
    kFormControls, kFormCombos,
};

// The edit comes first so that it gets the initial focus, and OK is the default button so that
// Enter in the edit presses it.
constexpr DlgControl kDialogControls[] = {
    {1000, CtlKind::Edit, "", 10, 10, 60, 14, ES_AUTOHSCROLL | ST_BORDER | ST_TABSTOP},
    {IDOK, CtlKind::PushButton, "OK", 10, 40, 50, 14, BS_DEFPUSHBUTTON | ST_TABSTOP},
    {IDCANCEL, CtlKind::PushButton, "Cancel", 70, 40, 50, 14, ST_TABSTOP},
};
const DialogTemplate kTestDialog = {
    IDD_TEST_DIALOG, "Test Dialog", 130, 60, "MS Sans Serif", 8, DS_MODALFRAME, kDialogControls,
};
} // namespace

void RegisterTestTemplates()
{
    // This can run twice in one process, since the form fixture and the dialog test each guard
    // only their own calls.
    AfxRegisterDialogTemplate(kTestForm);
    AfxRegisterDialogTemplate(kTestDialog);
}
