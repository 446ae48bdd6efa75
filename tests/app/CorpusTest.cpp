// SPDX-License-Identifier: GPL-3.0-or-later
// Items through the whole editor: real files from public mods must come back unchanged from a
// visit of every page, and items of random bytes must survive every page and dialog.
#include "support/MainWindowHarness.h"
#include "support/MessageBoxRecorder.h"
#include "support/ModalDriver.h"

#include "framework/core/CArchive.h"
#include "framework/core/CMemFile.h"
#include "framework/widgets/ListViewWidget.h"

#include <QAbstractButton>
#include <QKeySequence>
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

namespace {
// Keys as the user presses them, to whatever has the focus.
void Press(MainWindowHarness& h, const char* keys)
{
    QWidget* target = QApplication::focusWidget();
    QTest::keySequence(target != nullptr ? target : h.Window(),
                       QKeySequence(QString::fromLatin1(keys)));
}

void ClickRow(ListViewWidget* list, int row)
{
    QRect r = list->visualItemRect(list->topLevelItem(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
}
} // namespace

// Records deleted or cut from a real item and taken back by Undo leave nothing to save and
// save as the item came in; the records come back, not the loaded tables they lay in.
TEST(CorpusInTheEditor, DeletedAndUndoneRecordsSaveTheFileAsItWas)
{
    const std::vector<std::filesystem::path> files = CorpusFiles();
    if (files.empty())
        GTEST_SKIP() << "no corpus at " << ORVANDEL_CORPUS_DIR;
    MessageBoxRecorder boxes;
    MainWindowHarness h;
    ASSERT_TRUE(h.Started());
    QTemporaryDir out;
    const QString saved = out.filePath(QStringLiteral("saved.itm"));
    int unchangedFiles = 0;
    int steps = 0;

    for (const std::filesystem::path& file : files) {
        SCOPED_TRACE(file.string());
        ASSERT_TRUE(h.OpenFile(QString::fromStdString(file.string())));
        h.SelectTab(3);
        auto* equipped = h.Control<ListViewWidget>(1028);
        ASSERT_NE(equipped, nullptr);
        if (equipped->topLevelItemCount() > 0) {
            ClickRow(equipped, equipped->topLevelItemCount() - 1);
            QTest::mouseClick(h.Control(1018), Qt::LeftButton); // Delete
            Press(h, "Ctrl+Z");
            ClickRow(equipped, 0);
            Press(h, "Ctrl+X");
            Press(h, "Ctrl+V");
            Press(h, "Ctrl+Z");
            Press(h, "Ctrl+Z");
            steps += 3;
        }
        h.SelectTab(4);
        auto* abilities = h.Control<ListViewWidget>(1029);
        ASSERT_NE(abilities, nullptr);
        if (abilities->topLevelItemCount() > 0) {
            ClickRow(abilities, 0);
            auto* effects = h.Control<ListViewWidget>(1033);
            if (effects->topLevelItemCount() > 0) {
                ClickRow(effects, effects->topLevelItemCount() - 1);
                QTest::mouseClick(h.Control(1035), Qt::LeftButton); // Delete effect
                Press(h, "Ctrl+Z");
                ++steps;
            }
            QTest::mouseClick(h.Control(1012), Qt::LeftButton); // Delete ability
            Press(h, "Ctrl+Z");
            ClickRow(abilities, abilities->topLevelItemCount() - 1);
            Press(h, "Ctrl+X");
            Press(h, "Ctrl+V");
            Press(h, "Ctrl+Z");
            Press(h, "Ctrl+Z");
            steps += 3;
        }
        EXPECT_FALSE(h.Doc().IsModified());
        EXPECT_FALSE(h.Frame().IsCommandEnabled(ID_EDIT_UNDO));
        ASSERT_TRUE(h.SaveAs(saved));
        const ByteVec original = ReadBytes(file);
        const ByteVec bytes = ReadBytes(saved.toStdString());
        EXPECT_EQ(bytes, Canonical(original));
        if (bytes == original)
            ++unchangedFiles;
    }
    EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(u'\n').toStdString();
    EXPECT_GT(steps, static_cast<int>(files.size()));
    // Most real items are in the writer's layout already: those come back byte for byte.
    EXPECT_GT(unchangedFiles, static_cast<int>(files.size()) / 2);
}

namespace {
// An item whose every byte but the counts is random, with a few records in each list.
ByteVec RandomItem(std::uint32_t seed)
{
    std::uint32_t state = seed * 2654435761u + 1;
    auto next = [&state] {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    };
    const int abilities = static_cast<int>(next() % 4);
    const int equipped = static_cast<int>(next() % 4);
    std::vector<int> effects;
    for (int i = 0; i < abilities; ++i)
        effects.push_back(static_cast<int>(next() % 4));
    std::size_t size =
        114 + 56 * static_cast<std::size_t>(abilities) + 48 * static_cast<std::size_t>(equipped);
    for (int n : effects)
        size += 48 * static_cast<std::size_t>(n);
    ByteVec file(size);
    for (std::uint8_t& b : file)
        b = static_cast<std::uint8_t>(next());
    auto put16 = [&file](std::size_t at, int v) {
        file[at] = static_cast<std::uint8_t>(v);
        file[at + 1] = static_cast<std::uint8_t>(v >> 8);
    };
    put16(0x68, abilities);
    put16(0x70, equipped);
    for (int i = 0; i < abilities; ++i)
        put16(114 + 56 * static_cast<std::size_t>(i) + 0x1E, effects[static_cast<std::size_t>(i)]);
    return file;
}

int g_presses = 0;

// Presses the button id of the modal dialog that opens next.
void PressWhenModalOpens(int id)
{
    WhenModalOpens([id](QWidget* dialog) {
        ++g_presses;
        auto* button = dialog->findChild<QAbstractButton*>(QString::number(id));
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
    });
}
} // namespace

TEST(RandomItemsInTheEditor, EveryPageAndDialogTakesAnyBytes)
{
    MessageBoxRecorder boxes;
    boxes.answers.assign(1000, IDNO); // never save on the way
    MainWindowHarness h;
    ASSERT_TRUE(h.Started());
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("random.itm"));
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        const ByteVec item = RandomItem(seed);
        {
            std::ofstream out(path.toStdString(), std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(item.data()),
                      static_cast<std::streamsize>(item.size()));
        }
        ASSERT_TRUE(h.OpenFile(path));
        for (int tab : {0, 1, 2, 3, 4})
            h.SelectTab(tab);
        // Abilities: load each one, OK its unknown bytes and the properties of its first effect.
        auto* abilities = h.Control<ListViewWidget>(1029);
        ASSERT_NE(abilities, nullptr);
        for (int row = 0; row < abilities->topLevelItemCount(); ++row) {
            QRect r = abilities->visualItemRect(abilities->topLevelItem(row));
            QTest::mouseClick(abilities->viewport(), Qt::LeftButton, {}, r.center());
            PressWhenModalOpens(IDOK);
            QTest::mouseClick(h.Control(1013), Qt::LeftButton);
            auto* effects = h.Control<ListViewWidget>(1033);
            if (effects->topLevelItemCount() > 0) {
                QRect e = effects->visualItemRect(effects->topLevelItem(0));
                PressWhenModalOpens(IDOK);
                QTest::mouseDClick(effects->viewport(), Qt::LeftButton, {}, e.center());
            }
        }
        // Statistics/Effects: the header's unknown bytes and the first equipped effect.
        h.SelectTab(3);
        PressWhenModalOpens(IDOK);
        QTest::mouseClick(h.Control(1011), Qt::LeftButton);
        auto* equipped = h.Control<ListViewWidget>(1028);
        if (equipped->topLevelItemCount() > 0) {
            QRect e = equipped->visualItemRect(equipped->topLevelItem(0));
            PressWhenModalOpens(IDOK);
            QTest::mouseDClick(equipped->viewport(), Qt::LeftButton, {}, e.center());
        }
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        // Whatever the dialogs wrote, the item saves in the writer's layout and opens again.
        const QString saved = dir.filePath(QStringLiteral("saved.itm"));
        ASSERT_TRUE(h.SaveAs(saved));
        const ByteVec bytes = ReadBytes(saved.toStdString());
        EXPECT_EQ(bytes.size(), item.size());
        EXPECT_EQ(Canonical(bytes), bytes);
    }
    // Every seed opened the header dialog, and most also ability and effect dialogs.
    EXPECT_GT(g_presses, 80);
}
