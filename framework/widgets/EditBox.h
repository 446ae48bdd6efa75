// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "framework/widgets/ControlSite.h"

#include <QLineEdit>

// A single-line edit: optionally digits only (typed and pasted text; text set by code may hold
// anything, such as "-2"), one byte per character, EN_CHANGE on every change of its text. It
// takes no drops: a dropped file would arrive as its address typed into the box.
class EditBox : public QLineEdit {
    Q_OBJECT
public:
    EditBox(const ControlSite& site, bool digitsOnly, QWidget* parent);

    ControlSite site;
    bool digitsOnly() const { return m_digitsOnly; }

    // Sets the text of a single-line edit from code. Without the focus it shows from its first
    // character, as the platform's edit boxes do; Qt would leave the caret at the end and scroll
    // a long value's first digits out of a narrow box. With the focus the caret stays at the
    // end, where the user goes on typing.
    static void SetTextFromCode(QLineEdit* edit, const QString& text);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    bool m_digitsOnly;
};
