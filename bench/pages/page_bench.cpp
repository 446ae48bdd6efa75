// SPDX-License-Identifier: GPL-3.0-or-later
// Times a tab change to the Statistics/Effects and the Abilities page (the page created from
// its runtime class on the document, its initial update, the events that show it, and its
// destruction) on a large item, against the same tab change on an empty item in the same run.
// Then the Abilities tab of an item with 65535 abilities with accessibility off and on
// (QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1), each in a run of its own, since the bridge is chosen
// when the program starts. The accessible column needs an X display and an accessibility bus:
//   xvfb-run -a dbus-run-session -- sh -c
//     "/usr/libexec/at-spi-bus-launcher --launch-immediately & sleep 1; bench/pages/page_bench"
// Also times one keystroke into a string reference's box on the General page (the page stores
// the number, and with a game the text beside it follows) with a game of 100,000 strings
// against without a game.
#include "support/GeneratedGame.h"

#include "framework/CFormView.h"
#include "item/COrvandelDoc.h"
#include "res/ResourceRegistry.h"
#include "views/CAbilityView.h"
#include "views/CGeneralView.h"
#include "views/CStatsView.h"
#include "views/game/GameSession.h"
#include "views/game/PageExtras.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// The window a tab view would be: the parent of the page.
struct HostWnd : CWnd {};

// A page created from its runtime class on the document and initialised, as the tab view does.
CFormView* CreatePage(const CRuntimeClass* pageClass, COrvandelDoc& doc, HostWnd& host)
{
    auto* page = dynamic_cast<CFormView*>(pageClass->CreateObject());
    CCreateContext context;
    context.m_pNewViewClass = pageClass;
    context.m_pCurrentDoc = &doc;
    if (page == nullptr ||
        !page->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL_VIEW,
                      QRect(0, 0, 1024, 1024), &host, 0, &context)) {
        std::fprintf(stderr, "the page could not be created\n");
        std::exit(1);
    }
    page->OnInitialUpdate();
    return page;
}

// One tab change: create the page as the tab view does, show it, destroy it.
void TabChange(const CRuntimeClass* pageClass, COrvandelDoc& doc, HostWnd& host)
{
    CFormView* page = CreatePage(pageClass, doc, host);
    QCoreApplication::processEvents(); // layout and paint, as the event loop does after a click
    page->DestroyWindow();
    QCoreApplication::processEvents();
}

// The median of the tab change's duration over runs, in microseconds.
double MedianMicros(const CRuntimeClass* pageClass, COrvandelDoc& doc, HostWnd& host, int runs)
{
    TabChange(pageClass, doc, host); // warm up
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        auto start = std::chrono::steady_clock::now();
        TabChange(pageClass, doc, host);
        auto end = std::chrono::steady_clock::now();
        times.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// The durations of one keystroke's store and refresh in the identified name's number box, in
// microseconds, added to times: a digit typed at the end, then taken back, so the box never
// empties.
void KeystrokeMicros(COrvandelDoc& doc, HostWnd& host, int runs, std::vector<double>& times)
{
    CFormView* page = CreatePage(RUNTIME_CLASS(CGeneralView), doc, host);
    PageExtras::AttachTo(page); // as the tab view does
    auto* box = qobject_cast<QLineEdit*>(page->GetDlgItem(1010)->GetSafeHwnd());
    box->setFocus();
    box->end(false);
    QCoreApplication::processEvents();
    for (int i = 0; i < 2 * runs + 2; ++i) {
        const Qt::Key key =
            i % 2 == 0 ? static_cast<Qt::Key>(Qt::Key_0 + i % 10) : Qt::Key_Backspace;
        const auto start = std::chrono::steady_clock::now();
        QTest::keyClick(box, key);
        QCoreApplication::processEvents();
        const auto end = std::chrono::steady_clock::now();
        if (i >= 2) // the first pair warms up
            times.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    }
    page->DestroyWindow();
    QCoreApplication::processEvents();
}

double Median(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

void FillLargeItem(COrvandelDoc& doc, int abilities, int firstAbilityEffects, int equipped)
{
    for (int i = 0; i < abilities; ++i)
        doc.AddAbility();
    for (int j = 0; j < firstAbilityEffects; ++j)
        doc.AddAbilityEffect(0);
    for (int j = 0; j < equipped; ++j)
        doc.AddEquippedEffect();
}

constexpr int kMostAbilities = 65535;
constexpr const char* kChildFlag = "--most-abilities-tab";

// In a run of its own: the median Abilities tab change on an item with the most abilities a
// file can index; prints it and whether accessibility was active.
int MostAbilitiesChild(int runs)
{
    // The bridge becomes active once the accessibility bus has answered.
    if (qEnvironmentVariableIntValue("QT_LINUX_ACCESSIBILITY_ALWAYS_ON") == 1) {
        QElapsedTimer waited;
        waited.start();
        while (!QAccessible::isActive() && waited.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    QWidget hostWidget;
    hostWidget.resize(1100, 1100);
    hostWidget.show();
    HostWnd host;
    host.Attach(&hostWidget);
    COrvandelDoc doc;
    FillLargeItem(doc, kMostAbilities, 0, 0);
    const double us = MedianMicros(RUNTIME_CLASS(CAbilityView), doc, host, runs);
    std::printf("%.0f %d\n", us, QAccessible::isActive() ? 1 : 0);
    host.Detach();
    return 0;
}

// Runs this program as a child in env; the child's time and whether it was accessible.
bool RunChild(const char* self, const QProcessEnvironment& env, int runs, double& us, bool& active)
{
    QProcess child;
    child.setProcessEnvironment(env);
    child.start(QString::fromLocal8Bit(self),
                {QString::fromLatin1(kChildFlag), QString::number(runs)});
    if (!child.waitForFinished(-1) || child.exitCode() != 0)
        return false;
    const QStringList out = QString::fromLatin1(child.readAllStandardOutput()).split(u' ');
    if (out.size() < 2)
        return false;
    us = out[0].toDouble();
    active = out[1].trimmed() == u"1";
    return true;
}

void CompareAccessibility(const char* self, int runs)
{
    QProcessEnvironment off = QProcessEnvironment::systemEnvironment();
    off.remove(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"));
    // The same platform for both runs: the accessibility bridge needs a real display.
    if (!off.value(QStringLiteral("DISPLAY")).isEmpty())
        off.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    QProcessEnvironment on = off;
    on.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
    double offUs = 0;
    double onUs = 0;
    bool offActive = false;
    bool onActive = false;
    std::printf("\nAbilities tab, %d abilities, median of %d runs, accessibility off and on\n",
                kMostAbilities, runs);
    std::printf("%-20s %12s %16s %8s\n", "page", "off (us)", "accessible (us)", "ratio");
    if (!RunChild(self, off, runs, offUs, offActive) || !RunChild(self, on, runs, onUs, onActive)) {
        std::printf("the measuring runs failed\n");
        return;
    }
    if (!onActive) {
        std::printf("%-20s %12.0f %16s %8s  (no accessibility bus or display)\n", "Abilities",
                    offUs, "n/a", "n/a");
        return;
    }
    std::printf("%-20s %12.0f %16.0f %7.2fx%s\n", "Abilities", offUs, onUs, onUs / offUs,
                offActive ? "  (accessibility was on in the off run too)" : "");
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    RegisterOrvandelResources();
    if (argc > 2 && std::strcmp(argv[1], kChildFlag) == 0)
        return MostAbilitiesChild(std::max(1, std::atoi(argv[2])));
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;

    QWidget hostWidget;
    hostWidget.resize(1100, 1100);
    hostWidget.show();
    HostWnd host;
    host.Attach(&hostWidget);

    COrvandelDoc empty;
    COrvandelDoc large;
    FillLargeItem(large, 2000, 500, 500);

    struct Page {
        const char* name;
        const CRuntimeClass* cls;
    };
    const Page pages[] = {
        {"Statistics/Effects", RUNTIME_CLASS(CStatsView)},
        {"Abilities", RUNTIME_CLASS(CAbilityView)},
    };
    std::printf("Tab change, median of %d runs; large item: 2000 abilities, the first with 500 "
                "effects, 500 equipped effects\n",
                runs);
    std::printf("%-20s %12s %12s %8s\n", "page", "empty (us)", "large (us)", "ratio");
    for (const Page& p : pages) {
        const double e = MedianMicros(p.cls, empty, host, runs);
        const double l = MedianMicros(p.cls, large, host, runs);
        std::printf("%-20s %12.0f %12.0f %7.2fx\n", p.name, e, l, l / e);
    }

    // Keystrokes in a string reference's box: the number stays inside the large table.
    QTemporaryDir gameDir;
    if (!gameDir.isValid())
        return 1;
    const GeneratedGame game(
        std::filesystem::path(QFile::encodeName(gameDir.path()).toStdString()));
    COrvandelDoc named;
    named.GetHeader().identifiedName.set(5000);
    // Rounds without and with the game alternate, so that the load of a shared machine weighs
    // on both alike.
    constexpr int kRounds = 10;
    std::vector<double> without;
    std::vector<double> with;
    for (int round = 0; round < kRounds; ++round) {
        GameSession::Instance().SetGameFolder({});
        KeystrokeMicros(named, host, runs, without);
        GameSession::Instance().SetGameFolder(gameDir.path());
        KeystrokeMicros(named, host, runs, with);
    }
    // The part of a keystroke that is the game's own work: the text's look-up in the table and
    // its conversion, for the numbers the keystrokes above made. The rest of the difference is
    // drawing the read-only box whose text changed.
    std::vector<double> lookups;
    std::size_t found = 0;
    for (int i = 0; i < 2 * kRounds * runs; ++i) {
        const std::int32_t ref = i % 2 == 0 ? 50000 + i % 10 : 5000;
        const auto start = std::chrono::steady_clock::now();
        found += GameSession::Instance().StringText(ref).has_value() ? 1 : 0;
        lookups.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
                .count());
    }
    GameSession::Instance().Reset();
    const double lookupUs = Median(std::move(lookups));
    const double withoutUs = Median(std::move(without));
    const double withUs = Median(std::move(with));
    std::printf("\nKeystroke in the identified name's box on General, median of %d in %d "
                "alternating rounds: without a game %.0f us, with a game of %d strings %.0f us, "
                "ratio %.2fx (aim: as fast)\n",
                2 * kRounds * runs, kRounds, withoutUs, GeneratedGame::kStrings, withUs,
                withUs / withoutUs);
    std::printf("  of which the text's look-up: %.1f us (%.2fx of a keystroke without a game, "
                "%zu of %d found); the rest draws the box whose text changed\n",
                lookupUs, (withoutUs + lookupUs) / withoutUs, found, 2 * kRounds * runs);
    host.Detach();
    CompareAccessibility(argv[0], std::max(1, runs / 5));
    return 0;
}
