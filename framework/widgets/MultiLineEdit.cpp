// SPDX-License-Identifier: GPL-3.0-or-later
#include "framework/widgets/MultiLineEdit.h"

#include <QDropEvent>

MultiLineEdit::MultiLineEdit(const ControlSite& s, QWidget* parent)
    : QPlainTextEdit(parent), site(s)
{
    setAcceptDrops(false);
    connect(this, &QPlainTextEdit::textChanged, this,
            [this] { site.Notify(MsgKind::Command, EN_CHANGE); });
}

void MultiLineEdit::SetReadOnly(bool bReadOnly)
{
    setReadOnly(bReadOnly);
    // Qt's read-only text shows no caret; the keyboard selection brings it back.
    if (bReadOnly)
        setTextInteractionFlags(textInteractionFlags() | Qt::TextSelectableByKeyboard);
}

void MultiLineEdit::dragEnterEvent(QDragEnterEvent* event) { event->ignore(); }

void MultiLineEdit::dragMoveEvent(QDragMoveEvent* event) { event->ignore(); }

void MultiLineEdit::dropEvent(QDropEvent* event) { event->ignore(); }
