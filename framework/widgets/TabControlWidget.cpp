#include "framework/widgets/TabControlWidget.h"

#include <QPainter>
#include <QStyleOptionTabWidgetFrame>
#include <QTabBar>

namespace {
constexpr int kFrameMargin = 2;
constexpr int kDisplayInset = 2;
} // namespace

TabControlWidget::TabControlWidget(QWidget* parent) : QWidget(parent), m_tabBar(new QTabBar(this))
{
    m_tabBar->setObjectName(QStringLiteral("tabbar"));
    m_tabBar->setDrawBase(false);
    m_tabBar->setExpanding(false);
    m_tabBar->setUsesScrollButtons(true);
    m_tabBar->setFocusPolicy(Qt::StrongFocus);
    connect(m_tabBar, &QTabBar::currentChanged, this, [this](int) {
        if (m_nProgrammatic == 0 && onSelChange)
            onSelChange();
    });
    m_tabBar->move(kFrameMargin, kFrameMargin);
}

TabControlWidget::~TabControlWidget()
{
    if (onDestroy) {
        auto f = std::move(onDestroy);
        f();
    }
}

int TabControlWidget::insertTab(int index, const QString& text, long data)
{
    ++m_nProgrammatic;
    const int pos = m_tabBar->insertTab(index, text);
    m_tabBar->setTabData(pos, QVariant::fromValue(static_cast<qlonglong>(data)));
    --m_nProgrammatic;
    m_tabBar->resize(
        std::min(m_tabBar->sizeHint().width(), std::max(width() - 2 * kFrameMargin, 0)),
        m_tabBar->sizeHint().height());
    return pos;
}

int TabControlWidget::count() const { return m_tabBar->count(); }

int TabControlWidget::currentIndex() const { return m_tabBar->currentIndex(); }

void TabControlWidget::setCurrentIndex(int index)
{
    ++m_nProgrammatic;
    m_tabBar->setCurrentIndex(index);
    --m_nProgrammatic;
}

long TabControlWidget::tabData(int index) const
{
    return static_cast<long>(m_tabBar->tabData(index).toLongLong());
}

QRect TabControlWidget::adjustRect(bool bLarger, const QRect& rect) const
{
    const int top = kFrameMargin + m_tabBar->sizeHint().height() + kDisplayInset;
    const int side = kFrameMargin + kDisplayInset;
    if (bLarger)
        return rect.adjusted(-side, -top, side, side);
    return rect.adjusted(side, top, -side, -side);
}

void TabControlWidget::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    m_tabBar->resize(
        std::min(m_tabBar->sizeHint().width(), std::max(width() - 2 * kFrameMargin, 0)),
        m_tabBar->sizeHint().height());
}

void TabControlWidget::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    QStyleOptionTabWidgetFrame opt;
    opt.initFrom(this);
    const int top = kFrameMargin + m_tabBar->sizeHint().height();
    opt.rect = QRect(kFrameMargin, top, width() - 2 * kFrameMargin, height() - top - kFrameMargin);
    opt.shape = QTabBar::RoundedNorth;
    opt.tabBarSize = m_tabBar->size();
    opt.tabBarRect = m_tabBar->geometry();
    style()->drawPrimitive(QStyle::PE_FrameTabWidget, &opt, &p, this);
}
