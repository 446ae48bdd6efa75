// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QWidget>

// One icon on a page: drawn at its own size when it fits, else scaled down with its proportions
// kept (never up), centred; transparent pixels show what lies behind. Takes no focus.
class IconPicture : public QWidget {
    Q_OBJECT
public:
    IconPicture(const QString& accessibleName, QWidget* parent);

    // The picture, or none, with a tooltip: where it came from, or why there is none (none for
    // an empty text).
    void Show(const QImage& image, const QString& tooltip);
    const QImage& Image() const { return m_image; }
    // Where the picture is drawn inside the widget.
    QRect PictureRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_image;
};
