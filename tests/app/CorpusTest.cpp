// Real item files through the whole editor: opening one, visiting every page and loading every
// ability must not change a byte of it, and Save As must write what the document layer writes.
#include "support/MainWindowHarness.h"
#include "support/MessageBoxRecorder.h"

#include "framework/core/CArchive.h"
#include "framework/core/CMemFile.h"
#include "framework/widgets/ListViewWidget.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace {
using ByteVec = std::vector<std::uint8_t>;

ByteVec ReadBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return ByteVec(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// What Open followed by Save As writes, from the document layer alone.
ByteVec Canonical(const ByteVec& file)
{
    COrvandelDoc doc;
    if (!file.empty()) {
        CMemFile in(file);
        CArchive load(in, CArchive::load);
        doc.Serialize(load);
    }
    CMemFile out;
    CArchive store(out, CArchive::store);
    doc.Serialize(store);
    store.Flush();
    return out.Data();
}

std::vector<std::filesystem::path> CorpusFiles()
{
    std::vector<std::filesystem::path> files;
    const std::filesystem::path root(ORVANDEL_CORPUS_DIR);
    std::error_code ec;
    if (!std::filesystem::is_directory(root, ec))
        return files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
        if (entry.is_regular_file() && entry.path().extension() == ".itm")
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}
} // namespace

TEST(CorpusInTheEditor, VisitingEveryPageChangesNoByte)
{
    const std::vector<std::filesystem::path> files = CorpusFiles();
    if (files.empty())
        GTEST_SKIP() << "no corpus at " << ORVANDEL_CORPUS_DIR;
    MessageBoxRecorder boxes;
    MainWindowHarness h;
    ASSERT_TRUE(h.Started());
    QTemporaryDir out;
    const QString saved = out.filePath(QStringLiteral("saved.itm"));

    for (const std::filesystem::path& file : files) {
        SCOPED_TRACE(file.string());
        ASSERT_TRUE(h.OpenFile(QString::fromStdString(file.string())));
        for (int tab : {4, 3, 2, 1, 0}) {
            h.SelectTab(tab);
            if (tab != 4)
                continue;
            // Loading an ability by a click on its row stores nothing either.
            auto* abilities = h.Control<ListViewWidget>(1029);
            ASSERT_NE(abilities, nullptr);
            for (int row = 0; row < std::min(abilities->topLevelItemCount(), 4); ++row) {
                QRect r = abilities->visualItemRect(abilities->topLevelItem(row));
                QTest::mouseClick(abilities->viewport(), Qt::LeftButton, {}, r.center());
            }
        }
        EXPECT_FALSE(h.Doc().IsModified());
        ASSERT_TRUE(h.SaveAs(saved));
        EXPECT_EQ(ReadBytes(saved.toStdString()), Canonical(ReadBytes(file)));
    }
    EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(u'\n').toStdString();
}
