// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

class QTabBar;

// The tab control: one row of tabs over a framed display area in which the owner places its
// page. Only a change the user makes is reported; tabs inserted or selected by code are not.
// Ctrl+Tab / Ctrl+PageDown and Ctrl+Shift+Tab / Ctrl+PageUp go to the next and previous tab
// from anywhere inside it (wrapping round), Home and End on the tab row to the first and last.
class TabControlWidget : public QWidget {
public:
    explicit TabControlWidget(QWidget* parent = nullptr);
    ~TabControlWidget() override;

    QTabBar* tabBar() const { return m_tabBar; }
    int insertTab(int index, const QString& text, long data);
    int count() const;
    int currentIndex() const;
    void setCurrentIndex(int index);
    long tabData(int index) const;
    // The display area for a window rectangle (bLarger false) or the other way round.
    QRect adjustRect(bool bLarger, const QRect& rect) const;
    // Keeps page at the rectangle it has now, but never past the display area of the control's
    // size at any time, so that in a small window the page scrolls instead of being cut off.
    void keepInDisplayArea(QWidget* page);
    // Room for the whole row of tabs and the top of a page.
    QSize minimumSizeHint() const override;

    std::function<void()> onSelChange;
    // Runs first thing in the destructor, while the children still exist.
    std::function<void()> onDestroy;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    // Selects tab index as a click on it would, keeping the focus inside the control.
    void selectByKey(int index);

    void fitPage();

    QTabBar* m_tabBar;
    int m_nProgrammatic = 0;
    QPointer<QWidget> m_page;
    QRect m_pageRect;
};
