// SPDX-License-Identifier: GPL-3.0-or-later
// Every real item file of the corpus, opened and saved again: editor output comes back byte for
// byte; files with a stale ability offset differ in exactly that field.
#include "ItemTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

using namespace itemtest;
namespace fs = std::filesystem;

namespace {

struct CorpusFile {
    fs::path path;
    bool identical;
};

// The files the manifest lists, with whether a round trip must reproduce them.
std::vector<CorpusFile> ReadManifest(const fs::path& dir)
{
    std::vector<CorpusFile> files;
    std::ifstream in(dir / "MANIFEST.tsv");
    std::string line;
    std::getline(in, line); // column names
    while (std::getline(in, line)) {
        std::vector<std::string> cols;
        std::stringstream row(line);
        for (std::string col; std::getline(row, col, '\t');)
            cols.push_back(col);
        if (cols.size() < 7)
            continue;
        files.push_back({dir / cols[0], cols[6] == "yes"});
    }
    return files;
}

class ItemCorpus : public testing::Test {
protected:
    void SetUp() override
    {
        dir = ORVANDEL_CORPUS_DIR;
        if (!fs::is_directory(dir))
            GTEST_SKIP() << "no corpus at " << dir;
        files = ReadManifest(dir);
        ASSERT_FALSE(files.empty());
    }
    fs::path dir;
    std::vector<CorpusFile> files;
};

// Checks out against in: equal, or for a stale file equal but for abilityOffset, which is 114.
void ExpectRoundTrip(const CorpusFile& f, const ByteVec& in, const ByteVec& out)
{
    const std::string name = f.path.filename().string();
    if (f.identical) {
        EXPECT_EQ(out, in) << name;
        return;
    }
    ASSERT_EQ(out.size(), in.size()) << name;
    std::vector<std::size_t> differing;
    for (std::size_t i = 0; i < in.size(); ++i)
        if (in[i] != out[i])
            differing.push_back(i);
    ASSERT_FALSE(differing.empty()) << name << " was expected to change";
    EXPECT_GE(differing.front(), 0x64u) << name;
    EXPECT_LE(differing.back(), 0x67u) << name;
    EXPECT_EQ(U32At(out, 0x64), 114u) << name;
}

TEST_F(ItemCorpus, ManifestListsEveryFile)
{
    std::size_t onDisk = 0;
    for (const auto& entry : fs::recursive_directory_iterator(dir))
        if (entry.path().extension() == ".itm")
            ++onDisk;
    EXPECT_EQ(onDisk, files.size());
    for (const CorpusFile& f : files)
        EXPECT_TRUE(fs::is_regular_file(f.path)) << f.path;
}

TEST_F(ItemCorpus, RoundTripThroughTheArchive)
{
    for (const CorpusFile& f : files) {
        const ByteVec in = ReadFile(f.path);
        COrvandelDoc doc;
        ASSERT_NO_THROW(Load(doc, in)) << f.path;
        ExpectRoundTrip(f, in, Save(doc));
    }
}

TEST_F(ItemCorpus, RoundTripThroughOpenAndSave)
{
    TempDir out;
    CapturedErrors errors;
    COrvandelDoc doc; // one document for all, as in the editor
    for (const CorpusFile& f : files) {
        ASSERT_TRUE(doc.OnOpenDocument(f.path.string())) << f.path;
        const fs::path target = out / f.path.filename().string();
        ASSERT_TRUE(doc.OnSaveDocument(target.string())) << f.path;
        ExpectRoundTrip(f, ReadFile(f.path), ReadFile(target));
        // What the editor wrote comes back identical.
        const ByteVec written = ReadFile(target);
        ASSERT_TRUE(doc.OnOpenDocument(target.string()));
        ASSERT_TRUE(doc.OnSaveDocument(target.string()));
        EXPECT_EQ(ReadFile(target), written) << f.path;
    }
    EXPECT_TRUE(errors.Messages().empty());
}

} // namespace
