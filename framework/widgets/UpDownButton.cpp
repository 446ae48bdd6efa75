// SPDX-License-Identifier: GPL-3.0-or-later
#include "framework/widgets/UpDownButton.h"

#include "framework/CDataExchange.h"
#include "framework/widgets/EditBox.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QToolButton>

#include <algorithm>

UpDownButton::UpDownButton(const ControlSite& s, bool wrap, QWidget* parent)
    : QWidget(parent), site(s), m_up(new QToolButton(this)), m_down(new QToolButton(this)),
      m_wrap(wrap)
{
    for (QToolButton* b : {m_up, m_down}) {
        // The button's own auto-repeat runs on inside a message box's loop and after a
        // release that the box swallowed; the hold is tracked here instead.
        b->setAutoRepeat(false);
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoRaise(false);
        b->installEventFilter(this);
        connect(b, &QToolButton::pressed, this, [this, b] {
            // Also emitted when a held button is dragged back over; only a press starts.
            if (m_pressedByMouse == b) {
                m_pressedByMouse = nullptr;
                m_mouseArrow = b;
                startHold(b);
            }
        });
        connect(b, &QToolButton::released, this, [this, b] {
            if (m_held == b) {
                m_repeat.stop();
                m_held = nullptr;
            }
        });
        connect(b, &QToolButton::clicked, this, [this, b] {
            // The press already stepped; a click without one comes from the keyboard or a
            // screen reader.
            if (m_mouseArrow == b)
                m_mouseArrow = nullptr;
            else
                step(b == m_up ? +1 : -1);
        });
    }
    m_up->setArrowType(Qt::UpArrow);
    m_down->setArrowType(Qt::DownArrow);
    m_up->setAccessibleName(QStringLiteral("Up"));
    m_down->setAccessibleName(QStringLiteral("Down"));
    m_repeat.setSingleShot(true);
    connect(&m_repeat, &QTimer::timeout, this, [this] {
        if (!stillHeld()) {
            endHold();
            return;
        }
        if (heldStep() && m_held != nullptr)
            m_repeat.start(m_held->autoRepeatInterval());
    });
    setFocusPolicy(Qt::NoFocus);
}

void UpDownButton::startHold(QToolButton* arrow)
{
    m_repeat.stop();
    m_held = arrow;
    if (heldStep() && m_held != nullptr)
        m_repeat.start(arrow->autoRepeatDelay());
}

bool UpDownButton::heldStep()
{
    const QPointer<UpDownButton> self(this);
    const unsigned long failures = AfxExchangeFailureCount();
    step(m_held == m_up ? +1 : -1);
    if (self.isNull())
        return false;
    if (AfxExchangeFailureCount() != failures || !stillHeld()) {
        endHold();
        return false;
    }
    return true;
}

bool UpDownButton::stillHeld() const
{
    if (m_held.isNull() || !m_held->isDown() || !isEnabled() || !isVisible())
        return false;
    if (!(QGuiApplication::mouseButtons() & Qt::LeftButton))
        return false;
    // Another window has the mouse now; the release will not come here.
    if (QApplication::activePopupWidget() != nullptr)
        return false;
    QWidget* modal = QApplication::activeModalWidget();
    if (modal != nullptr && modal != window())
        return false;
    QWidget* active = QApplication::activeWindow();
    return active == nullptr || active == window();
}

void UpDownButton::endHold()
{
    m_repeat.stop();
    // The arrows are this control's own children, alive as long as it is.
    QToolButton* const arrow = m_held;
    m_held = nullptr;
    m_mouseArrow = nullptr;
    if (arrow == nullptr || !arrow->isDown())
        return;
    // The button lets go as on a release, without the click a release over it would give.
    arrow->setDown(false);
    const QPointF centre = QRectF(arrow->rect()).center();
    QMouseEvent release(QEvent::MouseButtonRelease, centre, arrow->mapToGlobal(centre),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(arrow, &release);
}

void UpDownButton::setBuddy(QLineEdit* buddy, bool arrowKeys)
{
    m_buddy = buddy;
    if (m_buddy != nullptr && arrowKeys)
        m_buddy->installEventFilter(this);
}

void UpDownButton::setRange(int lower, int upper)
{
    m_lower = lower;
    m_upper = upper;
}

int UpDownButton::position() const
{
    if (m_buddy == nullptr)
        return m_lower;
    bool ok = false;
    long long v = m_buddy->text().trimmed().toLongLong(&ok);
    if (!ok)
        return m_lower;
    return static_cast<int>(
        std::clamp<long long>(v, std::min(m_lower, m_upper), std::max(m_lower, m_upper)));
}

void UpDownButton::setPosition(int value)
{
    if (m_buddy != nullptr)
        EditBox::SetTextFromCode(m_buddy, QString::number(value));
}

void UpDownButton::step(int delta)
{
    if (m_buddy == nullptr || !isEnabled())
        return;
    const long long lo = std::min(m_lower, m_upper);
    const long long hi = std::max(m_lower, m_upper);
    bool ok = false;
    long long current = m_buddy->text().trimmed().toLongLong(&ok);
    long long next = 0;
    if (!ok || current < lo)
        next = lo;
    else if (current > hi)
        next = hi;
    else {
        next = current + delta;
        if (next > hi)
            next = m_wrap ? lo : hi;
        else if (next < lo)
            next = m_wrap ? hi : lo;
    }
    EditBox::SetTextFromCode(m_buddy, QString::number(next));
}

bool UpDownButton::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == m_up || watched == m_down) &&
        (event->type() == QEvent::MouseButtonPress ||
         event->type() == QEvent::MouseButtonRelease) &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        m_pressedByMouse = event->type() == QEvent::MouseButtonPress
                               ? static_cast<QToolButton*>(watched)
                               : nullptr;
        return false;
    }
    if (watched == m_buddy && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) {
            step(key->key() == Qt::Key_Up ? +1 : -1);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void UpDownButton::resizeEvent(QResizeEvent*)
{
    int h = height() / 2;
    m_up->setGeometry(0, 0, width(), h);
    m_down->setGeometry(0, h, width(), height() - h);
}
