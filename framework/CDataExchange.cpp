// SPDX-License-Identifier: GPL-3.0-or-later
#include "framework/CDataExchange.h"

#include "framework/AfxMessageBox.h"
#include "framework/CButton.h"
#include "framework/CComboBox.h"
#include "framework/CEdit.h"
#include "framework/CWnd.h"

#include <climits>

namespace {
unsigned long exchangeFailures = 0;

bool isBlank(QChar c) { return c == u' ' || c == u'\t'; }

// Splits off blanks, then an optional sign; returns the digits or nothing.
std::optional<QString> digitsOf(const QString& text, bool allowMinus, bool& negative)
{
    qsizetype b = 0;
    qsizetype e = text.size();
    while (b < e && isBlank(text[b]))
        ++b;
    while (e > b && isBlank(text[e - 1]))
        --e;
    negative = false;
    if (b < e && (text[b] == u'+' || (allowMinus && text[b] == u'-'))) {
        negative = text[b] == u'-';
        ++b;
    }
    if (b == e)
        return std::nullopt;
    for (qsizetype i = b; i < e; ++i)
        if (text[i] < u'0' || text[i] > u'9')
            return std::nullopt;
    return text.mid(b, e - b);
}

unsigned long long saturatingValue(const QString& digits)
{
    constexpr unsigned long long cap = 1ULL << 62;
    unsigned long long v = 0;
    for (QChar c : digits) {
        v = v * 10 + static_cast<unsigned>(c.unicode() - u'0');
        if (v > cap)
            return cap;
    }
    return v;
}

void failWith(CDataExchange* pDX, const QString& message)
{
    AfxMessageBox(message, MB_OK | MB_ICONEXCLAMATION);
    pDX->Fail();
}

QString controlText(CDataExchange* pDX, int nIDC)
{
    CWnd* ctrl = pDX->PrepareEditCtrl(nIDC);
    return ctrl != nullptr ? ctrl->GetWindowText().GetQString() : QString();
}

void setControlText(CDataExchange* pDX, int nIDC, const QString& text)
{
    if (CWnd* ctrl = pDX->PrepareEditCtrl(nIDC))
        ctrl->SetWindowText(CString::FromQString(text));
}

long long parseInt32(CDataExchange* pDX, int nIDC)
{
    std::optional<long long> v = AfxParseInteger(controlText(pDX, nIDC));
    if (!v)
        failWith(pDX, QString::fromLatin1(AFX_IDP_PARSE_INT));
    return std::clamp<long long>(*v, INT_MIN, INT_MAX);
}
} // namespace

std::optional<long long> AfxParseInteger(const QString& text)
{
    bool negative = false;
    std::optional<QString> digits = digitsOf(text, true, negative);
    if (!digits)
        return std::nullopt;
    auto v = static_cast<long long>(saturatingValue(*digits));
    return negative ? -v : v;
}

std::optional<unsigned long long> AfxParseUnsigned(const QString& text)
{
    bool negative = false;
    std::optional<QString> digits = digitsOf(text, false, negative);
    if (!digits)
        return std::nullopt;
    return saturatingValue(*digits);
}

CWnd* CDataExchange::PrepareCtrl(int id)
{
    m_idLastControl = id;
    m_bEditLastControl = false;
    return m_pDlgWnd != nullptr ? m_pDlgWnd->GetDlgItem(id) : nullptr;
}

CWnd* CDataExchange::PrepareEditCtrl(int id)
{
    CWnd* ctrl = PrepareCtrl(id);
    m_bEditLastControl = true;
    return ctrl;
}

unsigned long AfxExchangeFailureCount() { return exchangeFailures; }

void CDataExchange::Fail()
{
    ++exchangeFailures;
    if (m_bSaveAndValidate && m_pDlgWnd != nullptr) {
        if (CWnd* ctrl = m_pDlgWnd->GetDlgItem(m_idLastControl)) {
            ctrl->SetFocus();
            if (m_bEditLastControl)
                if (auto* edit = dynamic_cast<CEdit*>(ctrl))
                    edit->SetSel(0, -1);
        }
    }
    throw CUserException();
}

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl)
{
    if (rControl.GetSafeHwnd() == nullptr) {
        CWnd* ctrl = pDX->PrepareCtrl(nIDC);
        if (ctrl != nullptr)
            rControl.Attach(ctrl->GetSafeHwnd());
    }
}

void DDX_Text(CDataExchange* pDX, int nIDC, int& value)
{
    if (pDX->m_bSaveAndValidate)
        value = static_cast<int>(parseInt32(pDX, nIDC));
    else
        setControlText(pDX, nIDC, QString::number(value));
}

void DDX_Text(CDataExchange* pDX, int nIDC, long& value)
{
    if (pDX->m_bSaveAndValidate)
        value = static_cast<long>(parseInt32(pDX, nIDC));
    else
        setControlText(pDX, nIDC, QString::number(value));
}

void DDX_Text(CDataExchange* pDX, int nIDC, short& value)
{
    if (pDX->m_bSaveAndValidate) {
        std::optional<long long> v = AfxParseInteger(controlText(pDX, nIDC));
        if (!v || *v < SHRT_MIN || *v > SHRT_MAX)
            failWith(pDX, QString::fromLatin1(AFX_IDP_PARSE_INT));
        value = static_cast<short>(*v);
    } else {
        setControlText(pDX, nIDC, QString::number(value));
    }
}

void DDX_Text(CDataExchange* pDX, int nIDC, unsigned char& value)
{
    if (pDX->m_bSaveAndValidate) {
        std::optional<unsigned long long> v = AfxParseUnsigned(controlText(pDX, nIDC));
        if (!v || *v > 255)
            failWith(pDX, QString::fromLatin1(AFX_IDP_PARSE_BYTE));
        value = static_cast<unsigned char>(*v);
    } else {
        setControlText(pDX, nIDC, QString::number(value));
    }
}

void DDX_Text(CDataExchange* pDX, int nIDC, CString& value)
{
    if (pDX->m_bSaveAndValidate) {
        CWnd* ctrl = pDX->PrepareEditCtrl(nIDC);
        value = ctrl != nullptr ? ctrl->GetWindowText() : CString();
    } else {
        setControlText(pDX, nIDC, value.GetQString());
    }
}

void DDV_MaxChars(CDataExchange* pDX, const CString& value, int nChars)
{
    if (pDX->m_bSaveAndValidate) {
        if (value.GetLength() > nChars)
            failWith(pDX, QString::fromLatin1(AFX_IDP_PARSE_STRING_SIZE).arg(nChars));
    } else if (pDX->m_pDlgWnd != nullptr) {
        if (auto* edit = dynamic_cast<CEdit*>(pDX->m_pDlgWnd->GetDlgItem(pDX->m_idLastControl)))
            edit->SetLimitText(nChars);
    }
}

void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index)
{
    auto* combo = dynamic_cast<CComboBox*>(pDX->PrepareCtrl(nIDC));
    if (combo == nullptr)
        return;
    if (pDX->m_bSaveAndValidate)
        index = combo->GetCurSel();
    else
        combo->SetCurSel(index);
}

void DDX_Check(CDataExchange* pDX, int nIDC, int& value)
{
    auto* button = dynamic_cast<CButton*>(pDX->PrepareCtrl(nIDC));
    if (button == nullptr)
        return;
    if (pDX->m_bSaveAndValidate)
        value = button->GetCheck();
    else
        button->SetCheck(value >= 0 && value <= 2 ? value : BST_UNCHECKED);
}
