#include "game/GameFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

TEST(GameFolder, FolderWithNeitherIndexNorStringsIsNoGame)
{
    fs::path dir = fs::temp_directory_path() / "orvandel-game-empty";
    fs::create_directories(dir);
    GameFolder::OpenResult r = GameFolder::Open(dir);
    EXPECT_EQ(r.game, nullptr);
    EXPECT_EQ(r.failure, GameFolder::Failure::NoGameFiles);
    EXPECT_NE(r.reason.find("neither chitin.key nor dialog.tlk"), std::string::npos) << r.reason;
    fs::remove_all(dir);
}
