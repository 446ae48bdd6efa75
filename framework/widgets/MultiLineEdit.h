#pragma once

#include "framework/widgets/ControlSite.h"

#include <QPlainTextEdit>

// A multi-line edit; EN_CHANGE on every change of its text. Like the single-line edit it takes
// no drops.
class MultiLineEdit : public QPlainTextEdit {
    Q_OBJECT
public:
    MultiLineEdit(const ControlSite& site, QWidget* parent);

    ControlSite site;

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
};
