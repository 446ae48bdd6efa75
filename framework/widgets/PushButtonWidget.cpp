#include "framework/widgets/PushButtonWidget.h"

#include <QPainter>

PushButtonWidget::PushButtonWidget(const ControlSite& s, const QString& text, QWidget* parent)
    : QPushButton(text, parent), site(s)
{
    connect(this, &QPushButton::clicked, this,
            [this] { site.Notify(MsgKind::Command, BN_CLICKED); });
}

void PushButtonWidget::paintEvent(QPaintEvent* event)
{
    QPushButton::paintEvent(event);
    if (!hasFocus())
        return;
    QPainter painter(this);
    painter.setPen(QPen(palette().color(QPalette::ButtonText), 1, Qt::DotLine));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect().adjusted(4, 4, -5, -5));
}
