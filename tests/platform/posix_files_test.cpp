// What files do on POSIX only: see not_on_windows in tests/CMakeLists.txt.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "platform/AtomicTextFile.h"
#include "platform/FileError.h"
#include "platform/TStringList.h"
#include "support/TempDir.h"

using namespace chordmill;

namespace {

TEST(TStringList, SaveKeepsThePermissionsOfTheFileItReplaces) {
    TempDir dir;
    const std::string file = dir.Write("out.nc", "previous content\n");
    chmod(file.c_str(), 0640);
    TStringList list;
    list.Add("M30");
    list.SaveToFile(file);
    EXPECT_EQ(TempDir::Read(file), "M30\r\n");
    struct stat info {};
    ASSERT_EQ(stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
}

TEST(AtomicTextFile, AFolderThatVanishesBeforeTheEndIsReported) {
    TempDir dir;
    const std::filesystem::path folder = dir.path() / "out";
    std::filesystem::create_directory(folder);
    AtomicTextFile writer((folder / "prog.nc").string());
    writer.WriteLine("G00X0");
    std::filesystem::remove_all(folder);
    try {
        writer.Commit();
        FAIL() << "committing into a removed folder must fail";
    } catch (const FileError& error) {
        EXPECT_NE(std::string(error.what()).find("prog.nc"), std::string::npos) << error.what();
    }
    EXPECT_FALSE(std::filesystem::exists(folder));
}

}  // namespace
