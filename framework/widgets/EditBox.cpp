// SPDX-License-Identifier: GPL-3.0-or-later
#include "framework/widgets/EditBox.h"

#include <QDropEvent>
#include <QValidator>

namespace {
// Judges only what the user inserts, so text set by code is never refused or rewritten.
class InsertionFilter : public QValidator {
public:
    InsertionFilter(QLineEdit* edit, bool digitsOnly) : QValidator(edit), m_digitsOnly(digitsOnly)
    {
        m_accepted = edit->text();
        connect(edit, &QLineEdit::textChanged, this, [this](const QString& t) { m_accepted = t; });
    }

    // The line edit has already taken the new text when it asks, so the text before the change
    // is the last one it reported.
    State validate(QString& input, int&) const override
    {
        const QString& old = m_accepted;
        qsizetype prefix = 0;
        qsizetype limit = std::min(old.size(), input.size());
        while (prefix < limit && old[prefix] == input[prefix])
            ++prefix;
        qsizetype suffix = 0;
        while (suffix < limit - prefix &&
               old[old.size() - 1 - suffix] == input[input.size() - 1 - suffix])
            ++suffix;
        const QString inserted = input.mid(prefix, input.size() - prefix - suffix);
        for (QChar c : inserted) {
            if (c.unicode() > 0xFF)
                return Invalid;
            if (m_digitsOnly && !(c >= u'0' && c <= u'9'))
                return Invalid;
        }
        return Acceptable;
    }

private:
    QString m_accepted;
    bool m_digitsOnly;
};
} // namespace

EditBox::EditBox(const ControlSite& s, bool digitsOnly, QWidget* parent)
    : QLineEdit(parent), site(s), m_digitsOnly(digitsOnly)
{
    setValidator(new InsertionFilter(this, digitsOnly));
    setAcceptDrops(false);
    connect(this, &QLineEdit::textChanged, this,
            [this] { site.Notify(MsgKind::Command, EN_CHANGE); });
}

void EditBox::SetTextFromCode(QLineEdit* edit, const QString& text)
{
    edit->setText(text);
    if (!edit->hasFocus())
        edit->setCursorPosition(0);
}

void EditBox::dragEnterEvent(QDragEnterEvent* event) { event->ignore(); }

void EditBox::dragMoveEvent(QDragMoveEvent* event) { event->ignore(); }

void EditBox::dropEvent(QDropEvent* event) { event->ignore(); }
