// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/game/GeneralPageTexts.h"

#include "framework/CDataExchange.h"
#include "views/game/GameSession.h"

#include <QLineEdit>
#include <QPlainTextEdit>

#include <algorithm>
#include <climits>

GeneralPageTexts::GeneralPageTexts(CFormView* page) : PageExtras(page)
{
    for (const Pair& pair : kPairs) {
        if (auto* number = qobject_cast<QLineEdit*>(Control(pair.number)))
            connect(number, &QLineEdit::textChanged, this, [this, pair] { Fill(pair); });
        // The page's own refresh empties the read-only boxes; the text comes back at once.
        QWidget* box = Control(pair.text);
        if (auto* line = qobject_cast<QLineEdit*>(box))
            connect(line, &QLineEdit::textChanged, this, [this, pair] { Fill(pair); });
        else if (auto* multi = qobject_cast<QPlainTextEdit*>(box))
            connect(multi, &QPlainTextEdit::textChanged, this, [this, pair] { Fill(pair); });
    }
}

void GeneralPageTexts::Show(bool bSources)
{
    for (const Pair& pair : kPairs) {
        if (bSources)
            Fill(pair);
        else
            SetText(Control(pair.text), QString());
    }
}

void GeneralPageTexts::Fill(const Pair& pair)
{
    if (m_bSetting || !IsShown())
        return;
    auto* number = qobject_cast<QLineEdit*>(Control(pair.number));
    if (number == nullptr)
        return;
    // The number as the page stores it: what is not an integer is not stored, and shows nothing.
    QString text;
    if (std::optional<long long> v = AfxParseInteger(number->text())) {
        const auto ref = static_cast<std::int32_t>(std::clamp<long long>(*v, INT_MIN, INT_MAX));
        text = GameSession::Instance().StringText(ref).value_or(QString());
    }
    SetText(Control(pair.text), text);
}

void GeneralPageTexts::SetText(QWidget* box, const QString& text)
{
    m_bSetting = true;
    if (auto* line = qobject_cast<QLineEdit*>(box)) {
        if (line->text() != text) {
            line->setText(text);
            line->setCursorPosition(0);
        }
    } else if (auto* multi = qobject_cast<QPlainTextEdit*>(box)) {
        if (multi->toPlainText() != text)
            multi->setPlainText(text);
    }
    m_bSetting = false;
}
