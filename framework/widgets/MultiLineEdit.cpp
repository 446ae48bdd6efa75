#include "framework/widgets/MultiLineEdit.h"

#include <QDropEvent>

MultiLineEdit::MultiLineEdit(const ControlSite& s, QWidget* parent)
    : QPlainTextEdit(parent), site(s)
{
    setAcceptDrops(false);
    connect(this, &QPlainTextEdit::textChanged, this,
            [this] { site.Notify(MsgKind::Command, EN_CHANGE); });
}

void MultiLineEdit::dragEnterEvent(QDragEnterEvent* event) { event->ignore(); }

void MultiLineEdit::dragMoveEvent(QDragMoveEvent* event) { event->ignore(); }

void MultiLineEdit::dropEvent(QDropEvent* event) { event->ignore(); }
