#include "framework/widgets/MultiLineEdit.h"

MultiLineEdit::MultiLineEdit(const ControlSite& s, QWidget* parent)
    : QPlainTextEdit(parent), site(s)
{
    connect(this, &QPlainTextEdit::textChanged, this,
            [this] { site.Notify(MsgKind::Command, EN_CHANGE); });
}
