#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/AtomicTextFile.h"
#include "platform/ExitHandler.h"
#include "platform/FileError.h"
#include "platform/LineReader.h"
#include "platform/TStringList.h"
#include "support/MessageRecorder.h"
#include "support/TempDir.h"

using namespace chordmill;

namespace {

std::vector<std::string> Lines(const TStringList& list) {
    std::vector<std::string> lines;
    for (int i = 0; i < list.Count(); ++i) {
        lines.push_back(list.Strings(i));
    }
    return lines;
}

TEST(TStringList, LoadSplitsAtLineFeedsAndKeepsBytes) {
    struct Case {
        std::string bytes;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"", {}},
        {"\r\n", {""}},
        {"A\r\nB\r\n", {"A", "B"}},
        {"A\nB", {"A", "B"}},
        {"A\r\n\r\nB\n", {"A", "", "B"}},
        {"X1\rY2\r", {"X1", "Y2"}},  // old systems end lines in CR alone
        {"X1\r\rY2\n\r\n", {"X1", "", "Y2", ""}},
        {std::string("N1(\x83\x65\x83\x58\x83\x67)\0\xff\n", 13),
         {std::string("N1(\x83\x65\x83\x58\x83\x67)\0\xff", 12)}},
    };
    TempDir dir;
    for (const Case& c : cases) {
        TStringList list;
        list.Add("old");
        list.LoadFromFile(dir.Write("in.nc", c.bytes));
        EXPECT_EQ(Lines(list), c.lines) << "bytes: " << c.bytes;
    }
}

TEST(TStringList, SaveWritesCrLfAfterEveryLineAndReplacesTheFile) {
    TempDir dir;
    const std::string file = dir.Write("out.nc", "previous content that is longer\n");
    TStringList list;
    list.Add("G01X1.");
    list.Add("");
    list.Add("M30");
    list.SaveToFile(file);
    EXPECT_EQ(TempDir::Read(file), "G01X1.\r\n\r\nM30\r\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1)
        << "no temporary file is left behind";
}

TEST(TStringList, FailuresNameThePath) {
    TempDir dir;
    TStringList list;
    list.Add("X");
    const std::string missing = dir / "missing/out.nc";
    try {
        list.SaveToFile(missing);
        FAIL() << "saving into a missing folder must fail";
    } catch (const FileError& error) {
        EXPECT_NE(std::string(error.what()).find(missing), std::string::npos) << error.what();
    }
    try {
        list.LoadFromFile(dir / "none.nc");
        FAIL() << "loading a missing file must fail";
    } catch (const FileError& error) {
        EXPECT_NE(std::string(error.what()).find("none.nc"), std::string::npos) << error.what();
    }
    EXPECT_THROW(list.LoadFromFile(dir.path()), FileError);
    EXPECT_EQ(list.Count(), 1) << "a failed load keeps the list";
}

TEST(AtomicTextFile, AnAbandonedWriteLeavesTheOldFile) {
    TempDir dir;
    const std::string file = dir.Write("keep.nc", "G00X0\r\n");
    {
        AtomicTextFile writer(file);
        writer.WriteLine("half");
    }
    EXPECT_EQ(TempDir::Read(file), "G00X0\r\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

// Files of several buffers are written on a second thread: they must arrive whole and in
// order when committed, and leave nothing behind when abandoned half-way.
TEST(AtomicTextFile, AFileOfManyBuffersArrivesWholeOrNotAtAll) {
    TempDir dir;
    const std::string file = dir.Write("big.nc", "G00X0\n");
    const auto write = [&file](bool commit) {
        AtomicTextFile writer(file);
        writer.SetLineBreak("\n");
        std::string written;
        for (std::size_t size : {2000000, 300}) {
            std::string chunk(size, 'z');
            written += chunk;
            writer.WriteAndClear(chunk);
        }
        for (int line = 0; line < 400000; ++line) {
            std::string text = std::to_string(line);
            text += "G01X1.2345Y-6.789";
            writer.WriteLine(text);
            written += text + "\n";
            if (line % 100000 == 99999) {
                // Chunks handed over whole, larger and smaller than a buffer, among the lines.
                std::string chunk(line % 200000 == 99999 ? 1500000 : 300, 'a' + line % 7);
                written += chunk;
                writer.WriteAndClear(chunk);
                EXPECT_TRUE(chunk.empty());
            }
        }
        if (commit) {
            writer.Commit();
        }
        return written;
    };
    write(false);
    EXPECT_EQ(TempDir::Read(file), "G00X0\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
    const std::string written = write(true);
    EXPECT_GT(written.size(), 3u << 20);
    EXPECT_EQ(TempDir::Read(file), written);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST(TStringList, IndexDeleteAndAppend) {
    TStringList list;
    list.AddText("A\nBB\nCCC");
    TStringList more;
    more.Add("D");
    list.AddStrings(more);
    list.Delete(1);
    EXPECT_EQ(Lines(list), (std::vector<std::string>{"A", "CCC", "D"}));
    EXPECT_THROW(list[3], std::out_of_range);
    EXPECT_THROW(list.Delete(-1), std::out_of_range);
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
}

TEST(TStringList, LinesStayIntactAcrossItsStorageChunks) {
    TStringList list;
    std::vector<std::string> expected;
    for (int i = 0; i < 300000; ++i) {
        expected.push_back("G01X" + std::to_string(i) +
                           (i % 1000 == 0 ? std::string(9000, ' ') : ""));
        if (i == 150000) {
            expected.push_back(std::string(5 << 20, 'Y'));  // larger than a chunk
        }
    }
    for (const std::string& line : expected) {
        list.Add(line);
    }
    list.Delete(150001);
    expected.erase(expected.begin() + 150001);
    list.Delete(0);
    expected.erase(expected.begin());
    ASSERT_EQ(list.Count(), static_cast<int>(expected.size()));
    for (int i = 0; i < list.Count(); ++i) {
        ASSERT_EQ(list[i], expected[i]) << "line " << i;
    }
    TStringList copy;
    copy.AddStrings(list);
    EXPECT_EQ(copy[list.Count() - 1], expected.back());
}

TEST(TStringList, DroppedLinesAreFreedAndTheOthersKeepTheirIndexes) {
    TStringList list;
    std::vector<std::string> expected;
    // Lines of 100 kB fill a chunk every forty lines, so dropping crosses chunks.
    for (int i = 0; i < 120; ++i) {
        expected.push_back(std::to_string(i) + std::string(100000 + i, 'x'));
        list.Add(expected.back());
    }
    list.DropBefore(85);
    EXPECT_THROW(list[84], std::out_of_range);
    EXPECT_EQ(list.Count(), 120);
    list.Delete(85);
    expected.erase(expected.begin() + 85);
    list.Add("last");
    expected.push_back("last");
    for (int i = 85; i < list.Count(); ++i) {
        ASSERT_EQ(list[i], expected[static_cast<std::size_t>(i)]) << "line " << i;
    }
    list.DropBefore(1000);  // keeps the last line
    EXPECT_EQ(list[list.Count() - 1], "last");
}

// The reader splits as loading does, also where a CR LF or a long line straddles its buffer.
TEST(LineReader, ReadsTheLinesAndTheLineBreakThatLoadingGives) {
    TempDir folder;
    const std::string megabyte(1 << 20, 'a');
    const std::vector<std::string> texts = {
        "",
        "G01X1.",
        "G01X1.\n",
        "A\r\nB\r\n\r\nC",
        "A\rB\r\rC\r",
        "A\nB\r\nC\rD",
        megabyte.substr(1) + "\r\nB\r\n",
        megabyte.substr(1) + "\rB",
        megabyte + megabyte + "\nX\n" + megabyte,
    };
    for (std::size_t n = 0; n < texts.size(); ++n) {
        const std::string path = folder.Write("text" + std::to_string(n), texts[n]);
        TStringList loaded;
        loaded.LoadFromFile(path);
        LineReader reader(path);
        std::string_view line;
        int count = 0;
        while (reader.Next(line)) {
            ASSERT_LT(count, loaded.Count()) << "text " << n;
            EXPECT_EQ(line, loaded[count]) << "text " << n << " line " << count;
            ++count;
        }
        EXPECT_EQ(count, loaded.Count()) << "text " << n;
        EXPECT_EQ(reader.LineBreak(), loaded.LineBreak()) << "text " << n;
    }
    EXPECT_THROW(LineReader(folder / "missing.nc"), FileError);
    EXPECT_THROW(LineReader(folder.path()), FileError);
}

TEST(Handlers, MessagesAndProgramEndReachTheInstalledHandlers) {
    MessageRecorder recorder;
    ShowMessageBox("text", "caption");
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_EQ(recorder.messages[0].text, "text");
    EXPECT_EQ(recorder.messages[0].caption, "caption");
    try {
        EndProgram(-1);
        FAIL() << "EndProgram must not return";
    } catch (const ProgramEnded& ended) {
        EXPECT_EQ(ended.code(), -1);
    }
    EXPECT_EQ(recorder.exitCodes, std::vector<int>{-1});
}

}  // namespace
