// SPDX-License-Identifier: GPL-3.0-or-later
// The editor with little memory left: the largest item opened and its pages shown while the
// address space may grow by only so much. Whatever fails says so and leaves the document as it
// was, or the item is not opened; the program never aborts. Each run is a process of its own,
// this test program started again with the limit in its environment.
#include "support/MainWindowHarness.h"
#include "support/MessageBoxRecorder.h"

#include "framework/core/MemoryHeadroom.h"

#include "item/ItemTestSupport.h"
#include "views/PageTestSupport.h"

#include <QElapsedTimer>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <sys/prctl.h>
#include <sys/resource.h>

#if defined(__SANITIZE_ADDRESS__)
#define ORVANDEL_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ORVANDEL_TEST_ASAN 1
#endif
#endif

namespace {

constexpr int kAbilitiesTab = 4;
constexpr int kAbilityList = 1029;

std::size_t AddressSpaceInUse()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmSize:", 0) == 0)
            return std::stoul(line.substr(7)) * 1024;
    return 0;
}

// The bytes the document would save, or empty when that needs more memory than there is.
itemtest::ByteVec Saved(COrvandelDoc& doc)
{
    try {
        return itemtest::Save(doc);
    } catch (const std::exception&) {
        return {};
    }
}

// A step of a run done, so that the run that started it sees it is getting on.
void Step(const char* what)
{
    std::printf("step: %s\n", what);
    std::fflush(stdout);
}

// How long a run may go without finishing a step: each takes well under a second alone, so
// only a run that has stopped goes this long, even on a small machine busy with other tests.
constexpr int kStepTimeoutMs = 300000;

// Every thread's stack of a process, as the debugger prints them, or why not.
std::string Backtraces(qint64 pid)
{
    const QString gdb = QStandardPaths::findExecutable(QStringLiteral("gdb"));
    if (gdb.isEmpty())
        return "(no gdb for the backtraces)";
    QProcess debugger;
    debugger.setProcessChannelMode(QProcess::MergedChannels);
    debugger.start(gdb, {QStringLiteral("-p"), QString::number(pid), QStringLiteral("-batch"),
                         QStringLiteral("-ex"), QStringLiteral("thread apply all bt")});
    if (!debugger.waitForFinished(120000)) {
        debugger.kill();
        debugger.waitForFinished();
    }
    return debugger.readAll().toStdString();
}

// How a run went: everything it printed and, when it stopped getting on and was ended for it,
// where each of its threads stood.
struct RunOutcome {
    bool stopped = false;
    QByteArray output;
    std::string stacks;
};

// Waits for a run to end for as long as it keeps finishing steps.
RunOutcome WaitWhileGettingOn(QProcess& run)
{
    RunOutcome outcome;
    QElapsedTimer sinceStep;
    sinceStep.start();
    while (!run.waitForFinished(1000) && run.state() != QProcess::NotRunning) {
        const QByteArray more = run.readAll();
        if (more.contains("step: "))
            sinceStep.restart();
        outcome.output += more;
        if (sinceStep.hasExpired(kStepTimeoutMs)) {
            outcome.stopped = true;
            outcome.stacks = Backtraces(run.processId());
            run.kill();
            run.waitForFinished();
            break;
        }
    }
    outcome.output += run.readAll();
    return outcome;
}

} // namespace

TEST(EditorMemory, Run)
{
    const QByteArray headroom = qgetenv("ORVANDEL_MEMORY_HEADROOM_MB");
    if (headroom.isEmpty())
        GTEST_SKIP() << "run by EditorMemory.LargestItemWithLittleMemoryNeverAborts";
    const QString path = QString::fromLocal8Bit(qgetenv("ORVANDEL_MEMORY_ITEM"));
    // The run that started this one may look at its threads when it stops getting on.
    ::prctl(PR_SET_PTRACER, PR_SET_PTRACER_ANY);
    const itemtest::ByteVec file = itemtest::ReadFile(QFile::encodeName(path).toStdString());
    MessageBoxRecorder boxes;
    MainWindowHarness w;
    ASSERT_TRUE(w.Started());
    struct rlimit limit {};
    limit.rlim_cur = limit.rlim_max = AddressSpaceInUse() + (headroom.toULongLong() << 20);
    ASSERT_EQ(::setrlimit(RLIMIT_AS, &limit), 0);
    Step("limited");

    // What failed said so: the load, or a command after it; the paste into the full item is
    // refused with its own reason.
    auto expectOnlyMemoryMessages = [&boxes](qsizetype from) {
        const QString full = QStringLiteral(
            "The item cannot hold the records on the clipboard: an item file has room for 65535 "
            "records in each list, and for 65535 effects before an ability's own.");
        for (qsizetype i = from; i < boxes.texts.size(); ++i)
            if (boxes.texts[i] != full) {
                EXPECT_EQ(boxes.texts[i], QStringLiteral("The command failed: out of memory."));
            }
    };
    const bool opened = w.OpenFile(path);
    Step("opened or refused");
    if (!opened) {
        ASSERT_FALSE(boxes.texts.isEmpty());
        EXPECT_TRUE(boxes.texts[0].startsWith(QStringLiteral("Failed to open document.\n")))
            << boxes.texts[0].toStdString();
        expectOnlyMemoryMessages(1);
        EXPECT_EQ(w.Doc().GetAbilityCount(), 0);
        std::printf("refused\n");
        return;
    }
    for (int tab = 0; tab < w.TabBar()->count(); ++tab) {
        w.SelectTab(tab);
        QCoreApplication::processEvents();
        Step("tab shown");
    }
    w.SelectTab(kAbilitiesTab);
    QCoreApplication::processEvents();
    Step("abilities shown");
    // The first ability, with its 65535 effects, to the clipboard and back (the item is full,
    // so the paste adds nothing).
    if (auto* abilities = w.Control<ListViewWidget>(kAbilityList);
        abilities != nullptr && abilities->topLevelItemCount() > 0) {
        pagetest::ClickRowText(abilities, 0);
        w.TriggerCommand(ID_EDIT_COPY);
        Step("copied");
        w.TriggerCommand(ID_EDIT_PASTE);
        QCoreApplication::processEvents();
        Step("pasted");
    }
    // The item is still the one opened.
    expectOnlyMemoryMessages(0);
    EXPECT_EQ(w.Doc().GetAbilityCount(), 65535);
    const itemtest::ByteVec now = Saved(w.Doc());
    if (!now.empty()) {
        EXPECT_EQ(now, file);
    }
    std::printf("opened; %lld message boxes\n", static_cast<long long>(boxes.texts.size()));
}

TEST(EditorMemory, LargestItemWithLittleMemoryNeverAborts)
{
#ifdef ORVANDEL_TEST_ASAN
    GTEST_SKIP() << "the address sanitizer reserves more address space than any limit allows";
#endif
    if (!qgetenv("ORVANDEL_MEMORY_HEADROOM_MB").isEmpty())
        GTEST_SKIP() << "a run";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("largest.itm"));
    {
        COrvandelDoc doc;
        itemtest::Load(doc, itemtest::LargestItemTables());
        ASSERT_TRUE(doc.OnSaveDocument(QFile::encodeName(path).toStdString()));
    }
    // From too little for the load to enough for every page.
    for (int mb = 10; mb <= 400; mb += 30) {
        QProcess run;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ORVANDEL_MEMORY_HEADROOM_MB"), QString::number(mb));
        env.insert(QStringLiteral("ORVANDEL_MEMORY_ITEM"), path);
        run.setProcessEnvironment(env);
        run.setProcessChannelMode(QProcess::MergedChannels);
        run.start(QCoreApplication::applicationFilePath(),
                  {QStringLiteral("--gtest_filter=EditorMemory.Run")});
        const RunOutcome outcome = WaitWhileGettingOn(run);
        const QByteArray& output = outcome.output;
        ASSERT_FALSE(outcome.stopped)
            << mb << " MB: no step for " << kStepTimeoutMs / 1000 << " s; the output:\n"
            << output.right(4000).toStdString() << "\nthe threads:\n"
            << outcome.stacks;
        EXPECT_EQ(run.exitStatus(), QProcess::NormalExit)
            << mb << " MB: " << output.right(2000).toStdString();
        EXPECT_EQ(run.exitCode(), 0) << mb << " MB: " << output.right(2000).toStdString();
    }
}

// The editor's painting once not even a thread's stack fits: the toolkit splits a large fill
// across its threads and waits for them, and a thread it could not start then would be waited
// for for ever.
TEST(EditorMemory, PaintRun)
{
    if (qgetenv("ORVANDEL_MEMORY_PAINT").isEmpty())
        GTEST_SKIP() << "run by EditorMemory.PaintingWithNoRoomForAThreadEnds";
    ::prctl(PR_SET_PTRACER, PR_SET_PTRACER_ANY);
    MainWindowHarness w;
    ASSERT_TRUE(w.Started());
    QImage image(1024, 1024, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    // A gradient, which the toolkit blends line by line rather than filling as one block.
    QLinearGradient gradient(0, 0, 1024, 0);
    gradient.setColorAt(0, QColor(0x12, 0x34, 0x56));
    gradient.setColorAt(1, QColor(0x65, 0x43, 0x21));
    struct rlimit limit {};
    limit.rlim_cur = limit.rlim_max = AddressSpaceInUse() + (std::size_t{1} << 20);
    ASSERT_EQ(::setrlimit(RLIMIT_AS, &limit), 0);
    ASSERT_FALSE(MemoryHeadroom::Available(std::size_t{2} << 20)) << "a thread's stack fits";
    Step("limited");
    painter.fillRect(image.rect(), gradient);
    painter.end();
    EXPECT_EQ(image.pixel(0, 0), qRgb(0x12, 0x34, 0x56));
    EXPECT_EQ(image.pixel(0, 1023), qRgb(0x12, 0x34, 0x56));
    std::printf("painted\n");
}

TEST(EditorMemory, PaintingWithNoRoomForAThreadEnds)
{
#ifdef ORVANDEL_TEST_ASAN
    GTEST_SKIP() << "the address sanitizer reserves more address space than any limit allows";
#endif
    if (!qgetenv("ORVANDEL_MEMORY_PAINT").isEmpty())
        GTEST_SKIP() << "a run";
    QProcess run;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ORVANDEL_MEMORY_PAINT"), QStringLiteral("1"));
    run.setProcessEnvironment(env);
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(QCoreApplication::applicationFilePath(),
              {QStringLiteral("--gtest_filter=EditorMemory.PaintRun")});
    const RunOutcome outcome = WaitWhileGettingOn(run);
    ASSERT_FALSE(outcome.stopped) << "no step for " << kStepTimeoutMs / 1000 << " s; the output:\n"
                                  << outcome.output.right(4000).toStdString() << "\nthe threads:\n"
                                  << outcome.stacks;
    EXPECT_EQ(run.exitStatus(), QProcess::NormalExit) << outcome.output.toStdString();
    EXPECT_EQ(run.exitCode(), 0) << outcome.output.toStdString();
    EXPECT_TRUE(outcome.output.contains("painted\n")) << outcome.output.toStdString();
}
