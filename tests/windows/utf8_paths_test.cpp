// Our strings are UTF-8 on Windows too: a path made of one names the file the user named,
// through the platform layer and through std::filesystem alike (src/platform/windows).

#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "convert/FileSafety.h"
#include "platform/AtomicTextFile.h"
#include "platform/FileError.h"
#include "platform/LineReader.h"
#include "platform/Paths.h"
#include "platform/TStringList.h"
#include "support/TempDir.h"

using namespace chordmill;
namespace fs = std::filesystem;

namespace {

struct Name {
    const char* utf8;
    const wchar_t* wide;
};

const Name kNames[] = {
    {"plain.nc", L"plain.nc"},
    {"\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x81\xAE\xE9\x83\xA8\xE5\x93\x81.nc",
     L"\u65E5\u672C\u8A9E\u306E\u90E8\u54C1.nc"},                           // 日本語の部品.nc
    {"caf\xC3\xA9 d\xC3\xA9j\xC3\xA0.nc", L"caf\u00E9 d\u00E9j\u00E0.nc"},  // café déjà.nc
    {"\xF0\x9F\x94\xA7 tool.nc", L"\U0001F527 tool.nc"},                    // beyond U+FFFF
};

TEST(Utf8Paths, AStringMakesThePathOfTheNameItHolds) {
    for (const Name& name : kNames) {
        const fs::path path(std::string(name.utf8));
        EXPECT_EQ(path.wstring(), name.wide) << name.utf8;
        EXPECT_EQ(path.string(), name.utf8);
    }
    // Bytes that are no UTF-8 are refused, not read in some code page.
    EXPECT_THROW(fs::path(std::string("\x83\x65\x83\x58\x83\x67.nc")), fs::filesystem_error);
}

// Written, found, read and protected by name, from the String the command line hands on.
TEST(Utf8Paths, FilesOfEveryNameAreWrittenFoundAndRead) {
    TempDir dir;
    for (const Name& name : kNames) {
        const String file = JoinPath(dir.path().string(), name.utf8);
        AtomicTextFile writer(file);
        writer.SetLineBreak("\n");
        writer.WriteLine("G01X1.");
        writer.Commit();
        EXPECT_TRUE(fs::is_regular_file(dir.path() / name.wide)) << name.utf8;

        LineReader reader(file);
        std::string_view line;
        ASSERT_TRUE(reader.Next(line)) << name.utf8;
        EXPECT_EQ(line, "G01X1.");
        EXPECT_EQ(reader.LineBreak(), "\n");
        EXPECT_EQ(FileSizeOf(file), 7);

        const std::vector<Overwrite> found = FindOverwrites(dir / "input.nc", {file});
        ASSERT_EQ(found.size(), 1u) << name.utf8 << ": an existing file is seen";
        EXPECT_EQ(found[0].kind, Overwrite::Kind::Existing);
    }
    EXPECT_EQ(UniqueFileName(JoinPath(dir.path().string(), kNames[1].utf8), "R"),
              "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x81\xAE\xE9\x83\xA8\xE5\x93\x81_R01.nc");
}

}  // namespace
