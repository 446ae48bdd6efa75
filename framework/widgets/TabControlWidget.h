#pragma once

#include <QWidget>

#include <functional>

class QTabBar;

// The tab control: one row of tabs over a framed display area in which the owner places its
// page. Only a change the user makes is reported; tabs inserted or selected by code are not.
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

    std::function<void()> onSelChange;
    // Runs first thing in the destructor, while the children still exist.
    std::function<void()> onDestroy;

protected:
    void resizeEvent(QResizeEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    QTabBar* m_tabBar;
    int m_nProgrammatic = 0;
};
