// SPDX-License-Identifier: GPL-3.0-or-later
#include "framework/widgets/TabControlWidget.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QShortcut>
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
    m_tabBar->installEventFilter(this);
    // Ctrl+Shift+Tab reaches Qt as Backtab on some platforms and as Tab with Shift on others.
    const struct {
        QKeyCombination key;
        int step;
    } steps[] = {
        {Qt::CTRL | Qt::Key_Tab, 1},
        {Qt::CTRL | Qt::Key_PageDown, 1},
        {Qt::CTRL | Qt::SHIFT | Qt::Key_Tab, -1},
        {Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab, -1},
        {Qt::CTRL | Qt::Key_Backtab, -1},
        {Qt::CTRL | Qt::Key_PageUp, -1},
    };
    for (const auto& s : steps) {
        auto* shortcut = new QShortcut(QKeySequence(s.key), this);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, [this, step = s.step] {
            const int n = count();
            if (n > 0)
                selectByKey(((currentIndex() + step) % n + n) % n);
        });
    }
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
    updateGeometry();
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

void TabControlWidget::selectByKey(int index)
{
    if (index == currentIndex())
        return;
    // The page that had the focus goes with the old tab: the tab row takes it then, so that
    // the keys go on working.
    QWidget* focus = QApplication::focusWidget();
    const bool focusInside = focus != nullptr && isAncestorOf(focus);
    m_tabBar->setCurrentIndex(index);
    QWidget* now = QApplication::focusWidget();
    if (focusInside && (now == nullptr || !isAncestorOf(now)))
        m_tabBar->setFocus(Qt::TabFocusReason);
}

bool TabControlWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_tabBar && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if ((key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && count() > 0 &&
            (key->key() == Qt::Key_Home || key->key() == Qt::Key_End)) {
            selectByKey(key->key() == Qt::Key_Home ? 0 : count() - 1);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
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

void TabControlWidget::keepInDisplayArea(QWidget* page)
{
    m_page = page;
    m_pageRect = page != nullptr ? page->geometry() : QRect();
    fitPage();
}

void TabControlWidget::fitPage()
{
    if (m_page.isNull())
        return;
    const QRect shown = m_pageRect.intersected(adjustRect(false, rect()));
    m_page->setGeometry(shown.isValid() ? shown : QRect(m_pageRect.topLeft(), QSize(1, 1)));
}

QSize TabControlWidget::minimumSizeHint() const
{
    // The top of a page: a few lines of the page's text, as much as its first row of boxes.
    const int pageTop = 4 * fontMetrics().height();
    const int frame = kFrameMargin + kDisplayInset;
    return {m_tabBar->sizeHint().width() + 2 * kFrameMargin,
            frame + m_tabBar->sizeHint().height() + pageTop + frame};
}

void TabControlWidget::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    m_tabBar->resize(
        std::min(m_tabBar->sizeHint().width(), std::max(width() - 2 * kFrameMargin, 0)),
        m_tabBar->sizeHint().height());
    fitPage();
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
