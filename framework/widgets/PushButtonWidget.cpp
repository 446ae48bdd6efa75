// SPDX-License-Identifier: GPL-3.0-or-later
#include "framework/widgets/PushButtonWidget.h"

#include <QKeyEvent>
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

void PushButtonWidget::keyPressEvent(QKeyEvent* event)
{
    // Only a dialog makes Qt's buttons take Enter; a form's button takes it the same way.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        mods == Qt::NoModifier) {
        if (!event->isAutoRepeat())
            click();
        event->accept();
        return;
    }
    QPushButton::keyPressEvent(event);
}
