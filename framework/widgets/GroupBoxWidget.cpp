// SPDX-License-Identifier: GPL-3.0-or-later
#include "framework/widgets/GroupBoxWidget.h"

#include <QPainter>

GroupBoxWidget::GroupBoxWidget(const QString& title, QWidget* parent) : QGroupBox(title, parent)
{
    // It only frames its neighbours: clicks go to the controls inside it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

void GroupBoxWidget::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QFontMetrics fm(font());
    // An etched line: a dark rectangle with a light one one pixel below and to the right.
    const int top = fm.height() / 2;
    const QRect r(0, top, width() - 2, height() - top - 2);
    p.setPen(palette().color(QPalette::Mid));
    p.drawRect(r);
    p.setPen(palette().color(QPalette::Light));
    p.drawRect(r.translated(1, 1));
    if (title().isEmpty())
        return;
    QRect text(fm.averageCharWidth() + 2, 0, fm.horizontalAdvance(title()) + 4, fm.height());
    p.fillRect(text, palette().window());
    p.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    p.drawText(text, Qt::AlignCenter | Qt::TextSingleLine, title());
}
