// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/game/IconPicture.h"

#include <QPainter>

IconPicture::IconPicture(const QString& accessibleName, QWidget* parent) : QWidget(parent)
{
    setAccessibleName(accessibleName);
    setFocusPolicy(Qt::NoFocus);
}

void IconPicture::Show(const QImage& image, const QString& tooltip)
{
    m_image = image;
    setToolTip(tooltip);
    update();
}

QRect IconPicture::PictureRect() const
{
    if (m_image.isNull())
        return {};
    QSize size = m_image.size();
    if (size.width() > width() || size.height() > height())
        size.scale(this->size(), Qt::KeepAspectRatio);
    return {(width() - size.width()) / 2, (height() - size.height()) / 2, size.width(),
            size.height()};
}

void IconPicture::paintEvent(QPaintEvent*)
{
    if (m_image.isNull())
        return;
    QPainter p(this);
    const QRect r = PictureRect();
    if (r.size() == m_image.size()) {
        p.drawImage(r.topLeft(), m_image);
    } else {
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(r, m_image);
    }
}
