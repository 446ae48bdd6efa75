// Times a tab change to the Statistics/Effects and the Abilities page (the page created from
// its runtime class on the document, its initial update, the events that show it, and its
// destruction) on a large item, against the same tab change on an empty item in the same run.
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

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// The window a tab view would be: the parent of the page.
struct HostWnd : CWnd {};

// One tab change: create the page as the tab view does, show it, destroy it.
void TabChange(const CRuntimeClass* pageClass, COrvandelDoc& doc, HostWnd& host)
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

// The median of one keystroke's store and refresh in the identified name's number box, in
// microseconds: a digit typed at the end, then taken back, so the box never empties.
double KeystrokeMicros(COrvandelDoc& doc, HostWnd& host, int runs)
{
    const CRuntimeClass* pageClass = RUNTIME_CLASS(CGeneralView);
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
    PageExtras::AttachTo(page); // as the tab view does
    auto* box = qobject_cast<QLineEdit*>(page->GetDlgItem(1010)->GetSafeHwnd());
    box->setFocus();
    box->end(false);
    QCoreApplication::processEvents();
    std::vector<double> times;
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

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    RegisterOrvandelResources();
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
    GameSession::Instance().SetGameFolder({});
    const double without = KeystrokeMicros(named, host, 10 * runs);
    GameSession::Instance().SetGameFolder(gameDir.path());
    const double with = KeystrokeMicros(named, host, 10 * runs);
    GameSession::Instance().Reset();
    std::printf("\nKeystroke in the identified name's box on General, median of %d: without a game "
                "%.0f us, with a game of %d strings %.0f us, ratio %.2fx (aim: as fast)\n",
                20 * runs, without, GeneratedGame::kStrings, with, with / without);
    host.Detach();
    return 0;
}
