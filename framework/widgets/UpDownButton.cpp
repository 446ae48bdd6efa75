#include "framework/widgets/UpDownButton.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>

#include <algorithm>

UpDownButton::UpDownButton(const ControlSite& s, bool wrap, QWidget* parent)
    : QWidget(parent), site(s), m_up(new QToolButton(this)), m_down(new QToolButton(this)),
      m_wrap(wrap)
{
    for (QToolButton* b : {m_up, m_down}) {
        b->setAutoRepeat(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoRaise(false);
    }
    m_up->setArrowType(Qt::UpArrow);
    m_down->setArrowType(Qt::DownArrow);
    m_up->setAccessibleName(QStringLiteral("Up"));
    m_down->setAccessibleName(QStringLiteral("Down"));
    connect(m_up, &QToolButton::clicked, this, [this] { step(+1); });
    connect(m_down, &QToolButton::clicked, this, [this] { step(-1); });
    setFocusPolicy(Qt::NoFocus);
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
        m_buddy->setText(QString::number(value));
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
    m_buddy->setText(QString::number(next));
}

bool UpDownButton::eventFilter(QObject* watched, QEvent* event)
{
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
