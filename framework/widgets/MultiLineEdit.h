#pragma once

#include "framework/widgets/ControlSite.h"

#include <QPlainTextEdit>

// A multi-line edit; EN_CHANGE on every change of its text.
class MultiLineEdit : public QPlainTextEdit {
    Q_OBJECT
public:
    MultiLineEdit(const ControlSite& site, QWidget* parent);

    ControlSite site;
};
