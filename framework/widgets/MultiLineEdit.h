// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "framework/widgets/ControlSite.h"

#include <QPlainTextEdit>

// A multi-line edit; EN_CHANGE on every change of its text. Like the single-line edit it takes
// no drops. Read-only it still shows its caret while it has the focus (and the arrow keys move
// it), so that a Tab onto it shows where the focus went.
class MultiLineEdit : public QPlainTextEdit {
    Q_OBJECT
public:
    MultiLineEdit(const ControlSite& site, QWidget* parent);

    ControlSite site;

    void SetReadOnly(bool bReadOnly);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
};
