// The editor with little memory left: the largest item opened and its pages shown while the
// address space may grow by only so much. Whatever fails says so and leaves the document as it
// was, or the item is not opened; the program never aborts. Each run is a process of its own,
// this test program started again with the limit in its environment.
#include "support/MainWindowHarness.h"
#include "support/MessageBoxRecorder.h"

#include "item/ItemTestSupport.h"
#include "views/PageTestSupport.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>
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

} // namespace

TEST(EditorMemory, Run)
{
    const QByteArray headroom = qgetenv("ORVANDEL_MEMORY_HEADROOM_MB");
    if (headroom.isEmpty())
        GTEST_SKIP() << "run by EditorMemory.LargestItemWithLittleMemoryNeverAborts";
    const QString path = QString::fromLocal8Bit(qgetenv("ORVANDEL_MEMORY_ITEM"));
    const itemtest::ByteVec file = itemtest::ReadFile(QFile::encodeName(path).toStdString());
    MessageBoxRecorder boxes;
    MainWindowHarness w;
    ASSERT_TRUE(w.Started());
    struct rlimit limit {};
    limit.rlim_cur = limit.rlim_max = AddressSpaceInUse() + (headroom.toULongLong() << 20);
    ASSERT_EQ(::setrlimit(RLIMIT_AS, &limit), 0);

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
    }
    w.SelectTab(kAbilitiesTab);
    QCoreApplication::processEvents();
    // The first ability, with its 65535 effects, to the clipboard and back (the item is full,
    // so the paste adds nothing).
    if (auto* abilities = w.Control<ListViewWidget>(kAbilityList);
        abilities != nullptr && abilities->topLevelItemCount() > 0) {
        pagetest::ClickRowText(abilities, 0);
        w.TriggerCommand(ID_EDIT_COPY);
        w.TriggerCommand(ID_EDIT_PASTE);
        QCoreApplication::processEvents();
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
        ASSERT_TRUE(run.waitForFinished(120000)) << mb << " MB";
        const QByteArray output = run.readAll();
        EXPECT_EQ(run.exitStatus(), QProcess::NormalExit)
            << mb << " MB: " << output.right(2000).toStdString();
        EXPECT_EQ(run.exitCode(), 0) << mb << " MB: " << output.right(2000).toStdString();
    }
}
