#include "framework/widgets/PushButtonWidget.h"

PushButtonWidget::PushButtonWidget(const ControlSite& s, const QString& text, QWidget* parent)
    : QPushButton(text, parent), site(s)
{
    connect(this, &QPushButton::clicked, this,
            [this] { site.Notify(MsgKind::Command, BN_CLICKED); });
}
