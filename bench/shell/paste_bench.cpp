// SPDX-License-Identifier: GPL-3.0-or-later
// Times pasting an ability with 10,000 effects into the list of abilities against opening an
// item that holds the same ability with the Abilities page shown, in one process, alternating.
// Prints medians and their ratio.
#include "support/EventLoopTiming.h"
#include "support/MainWindowHarness.h"

#include "framework/AfxMessageBox.h"
#include "framework/AfxRes.h"
#include "framework/CWnd.h"
#include "res/ResourceRegistry.h"
#include "views/RecordClipboard.h"

#include <QApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {
using namespace EventLoopTiming;

constexpr int kEffects = 10000;
constexpr int kAbilityList = 1029;
} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen")
                                                                    : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    RegisterOrvandelResources();
    constexpr int kRuns = 5;

    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    const QString path = dir.filePath(QStringLiteral("many.itm"));
    {
        COrvandelDoc doc;
        const int a = doc.AddAbility();
        for (int j = 0; j < kEffects; ++j)
            doc.GetAbilityEffect(a, doc.AddAbilityEffect(a)).type =
                static_cast<std::uint16_t>(j % 150);
        if (!doc.OnSaveDocument(QFile::encodeName(path).toStdString()))
            return 1;
        RecordClipboard::PutAbility(doc, a);
    }

    // The pasted item is dropped without saving.
    AfxSetMessageBoxHandler([](const QString&, unsigned) { return IDNO; });
    MainWindowHarness h;
    if (!h.Started())
        return 1;
    h.SelectTab(4);
    Settle();
    std::vector<double> opens, pastes;
    for (int i = -1; i < kRuns; ++i) {
        const auto start = Clock::now();
        h.OpenFile(path);
        Settle();
        const double open = Millis(Clock::now() - start);

        h.NewDocument();
        Settle();
        QWidget* list = h.Control(kAbilityList);
        list->setFocus();
        h.Frame().UpdateCommandUI();
        const auto pasteStart = Clock::now();
        h.TriggerCommand(ID_EDIT_PASTE);
        Settle();
        const double paste = Millis(Clock::now() - pasteStart);
        if (h.Doc().GetAbilityCount() != 1 || h.Doc().GetAbilityEffectCount(0) != kEffects) {
            std::fprintf(stderr, "the paste did not give the ability with its %d effects\n",
                         kEffects);
            return 1;
        }
        if (i >= 0) {
            opens.push_back(open);
            pastes.push_back(paste);
        }
    }
    const double open = Median(opens);
    const double paste = Median(pastes);
    std::printf("paste of an ability with %d effects into the Abilities page (median of %d): "
                "%.1f ms; open of an item with it, the page shown: %.1f ms; ratio %.2f (aim 1.5 "
                "or less)\n",
                kEffects, kRuns, paste, open, paste / open);
    std::printf("  history after the paste: %zu bytes\n", h.Doc().History().MemoryUsed());
    return 0;
}
