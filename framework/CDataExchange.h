// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "framework/CString.h"

#include <cstdint>
#include <optional>
#include <stdexcept>

class CWnd;

// Thrown by CDataExchange::Fail to end an exchange at the first invalid control.
class CUserException : public std::exception {};

// The state of one exchange between a window's members and its controls.
class CDataExchange {
public:
    CDataExchange(CWnd* pDlgWnd, bool bSaveAndValidate)
        : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd)
    {
    }

    // Looks up control id of the window and remembers it as the control being exchanged.
    CWnd* PrepareCtrl(int id);
    CWnd* PrepareEditCtrl(int id);
    // Puts the focus on the control being exchanged (its text selected) and ends the exchange.
    [[noreturn]] void Fail();

    bool m_bSaveAndValidate;
    CWnd* m_pDlgWnd;
    int m_idLastControl = 0;
    bool m_bEditLastControl = false;
};

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl);
// Signed 32-bit: blanks or tabs around the number; beyond the 32-bit range it is cut to the
// nearest bound; any other text fails with "Please enter an integer.".
void DDX_Text(CDataExchange* pDX, int nIDC, int& value);
// The same rules for a long member ("%ld"), which holds a 32-bit value.
void DDX_Text(CDataExchange* pDX, int nIDC, long& value);
// Signed 16-bit: a value outside -32768..32767 fails with "Please enter an integer.".
void DDX_Text(CDataExchange* pDX, int nIDC, short& value);
// A byte: 0..255, else "Please enter an integer between 0 and 255.".
void DDX_Text(CDataExchange* pDX, int nIDC, unsigned char& value);
void DDX_Text(CDataExchange* pDX, int nIDC, CString& value);
// Towards the controls it limits the text the user can enter; from them it fails a longer text
// with "Please enter no more than %1 characters.".
void DDV_MaxChars(CDataExchange* pDX, const CString& value, int nChars);
// Selection index of a combo box; no selection reads back as -1.
void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index);
// Check state: 0 cleared, 1 ticked, 2 indeterminate.
void DDX_Check(CDataExchange* pDX, int nIDC, int& value);

// How many exchanges have failed in this run. Something that repeats an action which may start
// an exchange (a held up-down arrow) stops when this changes.
unsigned long AfxExchangeFailureCount();

// The number parsers of the exchange, for tests and other callers: blanks and tabs around an
// optional sign and at least one digit; nullopt for any other text. Values saturate.
std::optional<long long> AfxParseInteger(const QString& text);
std::optional<unsigned long long> AfxParseUnsigned(const QString& text);

// The framework's exchange messages.
inline constexpr const char* AFX_IDP_PARSE_INT = "Please enter an integer.";
inline constexpr const char* AFX_IDP_PARSE_BYTE = "Please enter an integer between 0 and 255.";
inline constexpr const char* AFX_IDP_PARSE_STRING_SIZE = "Please enter no more than %1 characters.";
