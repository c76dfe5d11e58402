// Replacing a file on Windows: in one step (MoveFileExW), and refused with a clear message,
// the old file left whole, when another program holds it open or it is read-only.

#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <optional>
#include <string>

#include "platform/AtomicTextFile.h"
#include "platform/FileError.h"
#include "support/TempDir.h"

using namespace chordmill;
namespace fs = std::filesystem;

namespace {

// Holds the file open as an editor or a DNC sender might: others may read it, but not write,
// rename or delete it.
class HeldOpen {
  public:
    // Does not throw when the file cannot be opened; the tests ask IsOpen() before they rely on
    // the hold.
    explicit HeldOpen(const fs::path& file)
        : handle_(CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr)) {}
    ~HeldOpen() {
        if (IsOpen()) {
            CloseHandle(handle_);
        }
    }
    // A copy would close the same handle twice. As there is no move either, the tests build it in
    // place with optional's emplace.
    HeldOpen(const HeldOpen&) = delete;
    HeldOpen& operator=(const HeldOpen&) = delete;
    // CreateFileW reports failure with INVALID_HANDLE_VALUE, not with null.
    bool IsOpen() const { return handle_ != INVALID_HANDLE_VALUE; }

  private:
    HANDLE handle_;
};

// Counts files and folders directly in folder, not those further down.
std::size_t EntriesIn(const fs::path& folder) {
    return static_cast<std::size_t>(
        std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

void WriteLines(const std::string& file) {
    AtomicTextFile writer(file);
    writer.WriteLine("G01X2.");
    writer.Commit();
}

// The new content is 8 bytes and the old 34, so writing over the old file in place without cutting
// it would leave a tail. No line break is set here, so CR LF is also checked as the default.
TEST(Replace, AnExistingFileIsReplacedWhole) {
    TempDir dir;
    const std::string file = dir.Write("out.nc", "old content, longer than the new\r\n");
    WriteLines(file);
    EXPECT_EQ(TempDir::Read(file), "G01X2.\r\n");
    EXPECT_EQ(EntriesIn(dir.path()), 1u) << "no temporary file is left behind";
}

// The refusal may come from the constructor, WriteLine or Commit, since all three are inside the
// try; what counts is the message and that the old file survives.
TEST(Replace, AFileThatCannotBeReplacedIsRefusedAndKept) {
    struct Case {
        std::string name;
        bool openBeforeWriting;  // else opened between writing and putting in place
        bool readOnly;
        std::string message;
    };
    const Case cases[] = {
        {"held open before", true, false, "another program has the file open"},
        {"held open while writing", false, false, "another program has the file open"},
        {"read-only", true, true, "the file is read-only"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const std::string file = dir.Write("out.nc", "keep me\r\n");
        if (c.readOnly) {
            SetFileAttributesW(fs::path(file).c_str(), FILE_ATTRIBUTE_READONLY);
        }
        std::optional<HeldOpen> other;
        // The read-only case needs no second program: the attribute alone must cause the refusal.
        if (c.openBeforeWriting && !c.readOnly) {
            other.emplace(file);
            ASSERT_TRUE(other->IsOpen()) << c.name;
        }
        try {
            AtomicTextFile writer(file);
            writer.WriteLine("G01X2.");
            // Declared after writer, so when Commit throws the hold is released first and the
            // writer is destroyed after it.
            std::optional<HeldOpen> late;
            if (!c.openBeforeWriting) {
                late.emplace(file);
                ASSERT_TRUE(late->IsOpen()) << c.name;
            }
            writer.Commit();
            ADD_FAILURE() << c.name << ": the file must not be replaced";
        } catch (const FileError& error) {
            const std::string message = error.what();
            EXPECT_NE(message.find("out.nc"), std::string::npos) << c.name << ": " << message;
            EXPECT_NE(message.find(c.message), std::string::npos) << c.name << ": " << message;
        }
        other.reset();
        // Windows does not delete a read-only file, so the attribute is cleared before the
        // temporary folder goes.
        SetFileAttributesW(fs::path(file).c_str(), FILE_ATTRIBUTE_NORMAL);
        EXPECT_EQ(TempDir::Read(file), "keep me\r\n") << c.name;
        EXPECT_EQ(EntriesIn(dir.path()), 1u) << c.name << ": no temporary file is left behind";
    }
}

}  // namespace
