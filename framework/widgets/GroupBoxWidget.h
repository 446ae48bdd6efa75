// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QGroupBox>

// A group box drawn as the template expects it: the title sits on the frame's top line, so
// the frame fills the template rectangle from half a text line down.
class GroupBoxWidget : public QGroupBox {
    Q_OBJECT
public:
    GroupBoxWidget(const QString& title, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};
