// SPDX-License-Identifier: GPL-3.0-or-later
// Times whole programs as a user starts them: the editor from launch to its main window shown
// and idle, then closed and ended, against a bare Qt program that shows an empty main window,
// each as its own process, alternating, in the same run; and the editor with a large game folder
// set in its settings against the editor without one. Also times one tab change to "Abilities"
// in process. Prints medians and ratios.
#include "support/GeneratedGame.h"
#include "support/EventLoopTiming.h"
#include "support/MainWindowHarness.h"

#include "framework/AppSettings.h"
#include "res/ResourceRegistry.h"

#include <QApplication>
#include <QMainWindow>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <optional>
#include <vector>

namespace {
using namespace EventLoopTiming;

// Median of n runs of f, in microseconds.
double medianOf(int n, const std::function<void()>& f)
{
    std::vector<double> t;
    for (int i = 0; i < n; ++i) {
        const auto start = Clock::now();
        f();
        t.push_back(Micros(Clock::now() - start));
    }
    return Median(std::move(t));
}

// One launch of program until it has ended, in microseconds; nothing when it failed or did not
// end by itself.
std::optional<double> launch(const QString& program, const QProcessEnvironment& env)
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setStandardErrorFile(QProcess::nullDevice());
    const auto start = Clock::now();
    p.start(program, {});
    if (!p.waitForFinished(30000)) {
        p.kill();
        p.waitForFinished();
        return std::nullopt;
    }
    const double t = Micros(Clock::now() - start);
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return std::nullopt;
    return t;
}
} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen")
                                                                    : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    RegisterOrvandelResources();
    constexpr int kLaunches = 31;
    constexpr int kRuns = 21;

    // Both programs start offscreen with an empty settings folder of their own.
    QTemporaryDir home;
    if (!home.isValid())
        return 1;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("ORVANDEL_EXIT_WHEN_IDLE"), QStringLiteral("1"));
    const QString bareProgram = QStringLiteral(ORVANDEL_BARE_PROGRAM);
    const QString editorProgram = QStringLiteral(ORVANDEL_EDITOR_PROGRAM);

    // The same editor with the generated game kept in its settings, as File, Game Folder...
    // leaves it.
    const GeneratedGame game(std::filesystem::path(
        QFile::encodeName(home.filePath(QStringLiteral("game"))).toStdString()));
    const QString gameConfig = home.filePath(QStringLiteral("config-game"));
    AppSettings::UseLocation(gameConfig);
    AppSettings::SetNames(QStringLiteral("Local AppWizard-Generated Applications"),
                          QStringLiteral("Baldur's Gate Orvandel"));
    AppSettings::SetGameFolder(home.filePath(QStringLiteral("game")));
    AppSettings::UseLocation({});
    QProcessEnvironment gameEnv = env;
    gameEnv.insert(QStringLiteral("XDG_CONFIG_HOME"), gameConfig);

    std::vector<double> bare, editor, withGame;
    // The first launch of each warms the file cache and is not counted.
    for (int i = -1; i < kLaunches; ++i) {
        const std::optional<double> b = launch(bareProgram, env);
        const std::optional<double> e = launch(editorProgram, env);
        const std::optional<double> g = launch(editorProgram, gameEnv);
        if (!b || !e || !g) {
            std::fprintf(stderr, "%s did not start, show and end cleanly\n",
                         !b   ? "the bare program"
                         : !e ? "orvandel"
                              : "orvandel with a game");
            return 1;
        }
        if (i >= 0) {
            bare.push_back(*b);
            editor.push_back(*e);
            withGame.push_back(*g);
        }
    }
    const double bareStart = Median(bare);
    const double editorStart = Median(editor);
    std::printf("start-up to shown and idle, then exit (own process, median of %d): bare Qt "
                "%.1f ms, orvandel %.1f ms, ratio %.2f (aim 1.30 or less)\n",
                kLaunches, bareStart / 1000, editorStart / 1000, editorStart / bareStart);
    const double gameStart = Median(withGame);
    // Each launch with the game against the launch without it just before: the pair shares the
    // machine's load of the moment, which on a shared machine moves the medians more than the
    // game does.
    std::vector<double> pairRatios;
    for (std::size_t i = 0; i < withGame.size(); ++i)
        pairRatios.push_back(withGame[i] / editor[i]);
    const std::size_t pairs = pairRatios.size();
    const double pairRatio = Median(std::move(pairRatios));
    std::printf("start-up with a game folder set (%d strings, %d resources in %d archives): "
                "%.1f ms against %.1f ms without; median ratio of the %zu pairs %.2f "
                "(aim 1.10 or less)\n",
                GeneratedGame::kStrings, GeneratedGame::kResources, GeneratedGame::kArchives,
                gameStart / 1000, editorStart / 1000, pairs, pairRatio);
    const double fastestGame = *std::min_element(withGame.begin(), withGame.end());
    const double fastestEditor = *std::min_element(editor.begin(), editor.end());
    std::printf("  fastest launches: %.1f ms with the game, %.1f ms without, ratio %.2f\n",
                fastestGame / 1000, fastestEditor / 1000, fastestGame / fastestEditor);

    // In process: showing and closing a bare main window is the baseline of a tab change.
    const double bareShow = medianOf(kRuns, [] {
        auto* w = new QMainWindow;
        w->resize(800, 600);
        w->show();
        Settle();
        delete w;
        Settle();
    });
    MainWindowHarness h;
    Settle();
    const double toSelected = medianOf(kRuns, [&] {
        h.SelectTab(0);
        Settle();
    });
    std::vector<double> changes;
    for (int i = 0; i < kRuns; ++i) {
        h.SelectTab(0);
        Settle();
        const auto start = Clock::now();
        h.SelectTab(4);
        Settle();
        changes.push_back(Micros(Clock::now() - start));
    }
    const double toAbilities = Median(std::move(changes));
    std::printf("tab change to Abilities (in process, median of %d): %.0f us, ratio %.2f to "
                "showing a bare main window in process (%.0f us), %.2f to a click on the "
                "selected tab (%.0f us)\n",
                kRuns, toAbilities, toAbilities / bareShow, bareShow, toAbilities / toSelected,
                toSelected);
    return 0;
}
