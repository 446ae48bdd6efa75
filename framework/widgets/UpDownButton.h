// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "framework/widgets/ControlSite.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

class QLineEdit;
class QToolButton;

// An up-down control beside its buddy edit. Each step reads the buddy's text, moves by one
// within a 32-bit range (wrapping at both ends when asked) and writes the new value back as a
// plain integer, which raises the buddy's EN_CHANGE. A step from a text that is not a number,
// or lies outside the range, lands on the nearest bound (the lower bound for a non-number).
// A held arrow steps again after a delay, but only while the user still holds it: repeating
// stops on release, once another window (a message box, a popup) takes the mouse, and when
// the exchange that a step started fails.
class UpDownButton : public QWidget {
    Q_OBJECT
public:
    UpDownButton(const ControlSite& site, bool wrap, QWidget* parent);

    ControlSite site;

    // Takes buddy as the edit it steps; with arrowKeys the buddy's Up and Down keys step too.
    void setBuddy(QLineEdit* buddy, bool arrowKeys);
    QLineEdit* buddy() const { return m_buddy; }
    void setRange(int lower, int upper);
    int lower() const { return m_lower; }
    int upper() const { return m_upper; }
    int position() const;
    void setPosition(int value);
    // One step up (+1) or down (-1).
    void step(int delta);
    // Whether a held arrow is repeating its step.
    bool isRepeating() const { return m_repeat.isActive(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void startHold(QToolButton* arrow);
    // A step of the held arrow; false when it ended the hold.
    bool heldStep();
    bool stillHeld() const;
    void endHold();

    QToolButton* m_up;
    QToolButton* m_down;
    QLineEdit* m_buddy = nullptr;
    int m_lower = 0;
    int m_upper = 100;
    bool m_wrap;
    QPointer<QToolButton> m_held;
    // The arrow a mouse press went to, until its button reacts; then until its click.
    QToolButton* m_pressedByMouse = nullptr;
    QToolButton* m_mouseArrow = nullptr;
    QTimer m_repeat;
};
