// Times start-up of the main window (shown and idle, then closed) against a bare Qt program's
// empty main window, and one tab change to "Abilities", in the same run; prints ratios.
#include "support/MainWindowHarness.h"

#include "res/ResourceRegistry.h"

#include <QApplication>
#include <QMainWindow>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

namespace {
using Clock = std::chrono::steady_clock;

void settle()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

// Median of n runs of f, in microseconds.
double median(int n, const std::function<void()>& f)
{
    std::vector<double> t;
    for (int i = 0; i < n; ++i) {
        const auto start = Clock::now();
        f();
        t.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}
} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen")
                                                                      : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    RegisterOrvandelResources();
    constexpr int kRuns = 21;

    const double bare = median(kRuns, [] {
        auto* w = new QMainWindow;
        w->resize(800, 600);
        w->show();
        settle();
        delete w;
        settle();
    });
    const double shell = median(kRuns, [] {
        MainWindowHarness h;
        settle();
        h.Stop();
        settle();
    });
    std::printf("start-up, shown, idle and closed: bare %.0f us, editor %.0f us, ratio %.2f\n",
                bare, shell, shell / bare);

    MainWindowHarness h;
    settle();
    const double toGeneral = median(kRuns, [&] {
        h.SelectTab(0);
        settle();
    });
    std::vector<double> changes;
    for (int i = 0; i < kRuns; ++i) {
        h.SelectTab(0);
        settle();
        const auto start = Clock::now();
        h.SelectTab(4);
        settle();
        changes.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    std::sort(changes.begin(), changes.end());
    const double toAbilities = changes[changes.size() / 2];
    std::printf("tab change to Abilities: %.0f us, ratio to bare start-up %.2f, to a click on the "
                "selected tab %.2f\n",
                toAbilities, toAbilities / bare, toAbilities / toGeneral);
    return 0;
}
