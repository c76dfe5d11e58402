// chordmill-cli.exe run as a Windows program: its arguments from the UTF-16 command line,
// paths with drive letters, backslashes, spaces and Japanese names, exit codes, refusals,
// a file held open by another program, and bytes on standard output as they are.

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/CliRun.h"
#include "platform/SystemFiles.h"
#include "support/TempDir.h"

using namespace chordmill;
namespace fs = std::filesystem;

namespace {

// 部品 加工 (a folder), 日本語の部品 (a program's name)
const std::wstring kFolder = L"\u90E8\u54C1 \u52A0\u5DE5";
const std::string kFolderUtf8 = "\xE9\x83\xA8\xE5\x93\x81 \xE5\x8A\xA0\xE5\xB7\xA5";
const std::wstring kName = L"\u65E5\u672C\u8A9E\u306E\u90E8\u54C1";
const std::string kNameUtf8 =
    "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x81\xAE\xE9\x83\xA8\xE5\x93\x81";

// With CR LF after each of its six lines. The arc runs from X10. Y0. with I-10., so its centre is
// at X0 Y0; the end, X0. Y10., lies at the same radius of 10. The comment on that line holds bytes
// above 0x7F.
const char* const kProgram =
    "%\r\n"
    "G90G17G00X10.Y0.Z5.\r\n"
    "G01Z0.F200\r\n"
    "G03X0.Y10.I-10.J0.F500(\xE5\x86\x86\xE5\xBC\xA7)\r\n"
    "G01X0.Y20.\r\n"
    "M30\r\n";

// One finished run: the exit code and the raw bytes of both streams, CRs included, since they are
// read back from files in binary mode.
struct Outcome {
    DWORD status = 0;
    std::string out;
    std::string err;
};

// As CommandLineToArgvW reads it back.
std::wstring Quoted(const std::wstring& argument) {
    // Backslashes alone need no quotes, so C:\a\b.nc passes as it is. An empty argument must be
    // quoted, or it would vanish from the line and shift those after it.
    if (!argument.empty() && argument.find_first_of(L" \t\"") == std::wstring::npos) {
        return argument;
    }
    std::wstring quoted = L"\"";
    std::size_t backslashes = 0;
    for (const wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        // Backslashes are special only in front of a quote, so a run of them is held back until
        // the next character is known. Before an ordinary character it is written unchanged;
        // before a quote it is doubled, with one more to escape the quote: one backslash and a
        // quote become three backslashes and a quote.
        quoted.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        quoted += c;
    }
    quoted.append(backslashes * 2, L'\\');
    return quoted + L"\"";
}

// Binary mode keeps CR LF as two bytes, which the line end tests count. A file that cannot be
// opened gives an empty string, not an error.
std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The stream is a temporary, closed at the end of the statement, so the file is complete and no
// longer open when a program is started on it.
void WriteBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}

// Runs the program beside this test in folder, its standard output and error going to files.
Outcome RunProgram(const std::vector<std::wstring>& arguments, const fs::path& folder) {
    const fs::path program = ExecutableFolder() / L"chordmill-cli.exe";
    // The program's own path comes first, because the started program takes the first item of the
    // line as its name and its arguments from the second on.
    std::wstring line = Quoted(program.wstring());
    for (const std::wstring& argument : arguments) {
        line += L" " + Quoted(argument);
    }
    // A folder of its own for the captured output, so that the folder under test holds only what
    // the test and the program put there; one test counts its entries.
    const TempDir captured;
    const fs::path outFile = captured.path() / L"out.txt";
    const fs::path errFile = captured.path() / L"err.txt";
    // The third member makes the handles inheritable. The TRUE passed to CreateProcessW is needed
    // as well: without either one the child could not write to these files.
    SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    const auto create = [&inherited](const fs::path& file) {
        return CreateFileW(file.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherited, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    };
    const HANDLE out = create(outFile);
    const HANDLE err = create(errFile);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    // Without this flag the handles set below are ignored.
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = out;
    startup.hStdError = err;
    PROCESS_INFORMATION process{};
    Outcome outcome;
    // The program is given by its full path, so no search path is involved. CreateProcessW may
    // write into the command line, hence the modifiable buffer from data(). Relative arguments are
    // resolved against folder, the child's working folder.
    if (CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW,
                       nullptr, folder.c_str(), &startup, &process) == 0) {
        ADD_FAILURE() << "cannot start " << program.string() << ": " << GetLastError();
        // None of the tests expects this status, so the caller's own check fails as well.
        outcome.status = 9999;
    } else {
        // At most two minutes. The wait has to come before the exit code is read: a process still
        // running reports STILL_ACTIVE, 259.
        WaitForSingleObject(process.hProcess, 120000);
        GetExitCodeProcess(process.hProcess, &outcome.status);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
    CloseHandle(out);
    CloseHandle(err);
    outcome.out = Bytes(outFile);
    outcome.err = Bytes(errFile);
    return outcome;
}

bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// kProgram with its lines ended in LF or CR LF.
std::string Program(bool lf) {
    std::string program = kProgram;
    if (lf) {
        // Erases the CR of each pair and leaves its LF, so "%\r\n" becomes "%\n"; the search ends
        // when no pair is left.
        for (std::size_t at; (at = program.find("\r\n")) != std::string::npos;) {
            program.erase(at, 1);
        }
    }
    return program;
}

// What the command line makes of the program, in this process and under a plain name.
std::string ConvertedHere(bool lf) {
    TempDir dir;
    const std::string input = dir.Write("plain.nc", Program(lf));
    std::ostringstream out;
    std::ostringstream err;
    // Runs the converter without a process or a UTF-16 command line, so a difference from
    // RunProgram's result points to those or to the file's name.
    EXPECT_EQ(RunCli({"-q", input}, out, err), 0) << err.str();
    return TempDir::Read(dir / "plain_R01.nc");
}

TEST(WindowsCli, JapaneseNamesInFoldersWithSpacesAreConverted) {
    struct Case {
        std::string name;
        std::wstring argument;   // the input as given
        std::wstring runIn;      // the working folder, under the temporary one
        std::wstring inputName;  // what the program is called in kFolder
    };
    const std::wstring file = kName + L".nc";
    const std::vector<Case> cases = {
        {"drive letter and backslashes", L"<dir>\\" + kFolder + L"\\" + file, L"", file},
        {"forward slashes", L"<dir>/" + kFolder + L"/" + file, L"", file},
        {"name in the working folder", file, kFolder, file},
        {"up and down again", L"..\\" + kFolder + L"\\" + file, L"other", file},
        {"the folder, meaning NcFile.NC in it", L"<dir>\\" + kFolder, L"", L"NcFile.NC"},
    };
    // Converted once, from a plain name: the result must be the same bytes whatever the folder,
    // the name or the way the path was written.
    const std::string expected = ConvertedHere(false);
    for (const Case& c : cases) {
        TempDir dir;
        const fs::path folder = dir.path() / kFolder;
        fs::create_directories(folder);
        // The working folder of the "..\" case; it has to exist before the process can start in
        // it.
        fs::create_directories(dir.path() / L"other");
        WriteBytes(folder / c.inputName, kProgram);
        std::wstring argument = c.argument;
        // The temporary folder is known only here, so the table holds a five-character mark for
        // it. Arguments without the mark stay relative to runIn.
        if (argument.rfind(L"<dir>", 0) == 0) {
            argument.replace(0, 5, dir.path().wstring());
        }
        const Outcome run = RunProgram({L"--dxf", argument}, dir.path() / c.runIn);
        ASSERT_EQ(run.status, 0u) << c.name << "\n" << run.err;
        // Name and extension keep their spelling: NcFile.NC must give NcFile_R01.NC.
        const std::wstring stem = fs::path(c.inputName).stem().wstring();
        EXPECT_EQ(Bytes(folder / (stem + L"_R01" + fs::path(c.inputName).extension().wstring())),
                  expected)
            << c.name;
        EXPECT_TRUE(fs::is_regular_file(folder / (stem + L".dxf"))) << c.name;
        EXPECT_TRUE(fs::is_regular_file(folder / (stem + L"_R01.dxf"))) << c.name;
        // The report names the folder with its drive letter, in UTF-8.
        EXPECT_EQ(run.out.rfind((dir.path() / kFolder).string() + "\n", 0), 0u) << c.name << "\n"
                                                                                << run.out;
        // Characters 1 and 2 of a path such as C:\parts, right after the drive letter.
        EXPECT_EQ(run.out.substr(1, 2), ":\\") << c.name;
    }
}

TEST(WindowsCli, LineEndsStayAsTheProgramHasThem) {
    for (const bool lf : {false, true}) {
        TempDir dir;
        const fs::path input = dir.path() / (kName + L".nc");
        WriteBytes(input, Program(lf));
        const Outcome toFile = RunProgram({L"-q", input.wstring()}, dir.path());
        ASSERT_EQ(toFile.status, 0u) << toFile.err;
        const std::string converted = Bytes(dir.path() / (kName + L"_R01.nc"));
        EXPECT_TRUE(converted == ConvertedHere(lf)) << (lf ? "LF" : "CR LF");
        const auto lines = std::count(converted.begin(), converted.end(), '\n');
        const auto crs = std::count(converted.begin(), converted.end(), '\r');
        // The input has six lines, so this shows that there is real output before the counts are
        // compared.
        EXPECT_GT(lines, 40);
        // With CR LF there are as many CRs as LFs; with LF there is not a single CR.
        EXPECT_EQ(crs, lf ? 0 : lines) << (lf ? "LF" : "CR LF");

        // Standard output in binary mode: the same bytes as the file.
        const Outcome toStdout = RunProgram({L"-q", L"--stdout", input.wstring()}, dir.path());
        // The converted file of the first run is still there, and without --force this run must
        // succeed all the same.
        ASSERT_EQ(toStdout.status, 0u) << toStdout.err;
        EXPECT_TRUE(toStdout.out == converted) << (lf ? "LF" : "CR LF");
    }
}

TEST(WindowsCli, ExistingOutputsAreReplacedOnlyWithForce) {
    TempDir dir;
    const fs::path folder = dir.path() / kFolder;
    fs::create_directories(folder);
    const fs::path input = folder / (kName + L".nc");
    WriteBytes(input, kProgram);
    const fs::path drawing = folder / (kName + L".dxf");
    WriteBytes(drawing, "the customer's own\r\n");

    // Only the drawing is in the way, yet the whole run must be refused: the converted program,
    // which would replace nothing, is not written either.
    const Outcome refused = RunProgram({L"--dxf", input.wstring()}, dir.path());
    EXPECT_EQ(refused.status, 1u);
    EXPECT_TRUE(Has(refused.err, drawing.string() + " exists and would be replaced"))
        << refused.err;
    EXPECT_TRUE(Has(refused.err, "nothing written")) << refused.err;
    EXPECT_EQ(Bytes(drawing), "the customer's own\r\n");
    EXPECT_FALSE(fs::exists(folder / (kName + L"_R01.nc")));

    const Outcome forced = RunProgram({L"--dxf", L"--force", input.wstring()}, dir.path());
    EXPECT_EQ(forced.status, 0u) << forced.err;
    EXPECT_TRUE(Has(Bytes(drawing), "ENTITIES"));
}

TEST(WindowsCli, AnOutputHeldOpenByAnotherProgramIsNamedAndKept) {
    TempDir dir;
    const fs::path input = dir.path() / (kName + L".nc");
    WriteBytes(input, kProgram);
    const fs::path output = dir.path() / L"out file.nc";
    WriteBytes(output, "keep me\r\n");
    // As an editor or a DNC sender holds it: others may read it, but not replace it.
    const HANDLE held = CreateFileW(output.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    // Without the hold the run below would prove nothing, so the test stops here.
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    const Outcome run = RunProgram({L"-o", output.wstring(), input.wstring()}, dir.path());
    CloseHandle(held);
    EXPECT_EQ(run.status, 1u);
    EXPECT_TRUE(Has(run.err, output.string())) << run.err;
    EXPECT_TRUE(Has(run.err, "another program has the file open")) << run.err;
    EXPECT_TRUE(Has(run.err, "nothing written")) << run.err;
    EXPECT_EQ(Bytes(output), "keep me\r\n");
    // The input and the output; RunProgram captures in another folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 2)
        << "no temporary file is left behind";
}

// Status 0 is success, 1 a file that is refused or missing, 2 arguments that cannot be used. The
// cases share one folder and run in order: the last is refused because the one before it has left
// its picture there.
TEST(WindowsCli, ExitCodesAndMessagesAsOnLinux) {
    TempDir dir;
    const fs::path input = dir.path() / (kName + L".nc");
    WriteBytes(input, kProgram);
    struct Case {
        std::string name;
        std::vector<std::wstring> arguments;
        DWORD status;
        std::string message;  // in standard output for status 0, else in standard error
    };
    const std::vector<Case> cases = {
        {"version", {L"--version"}, 0, "chordmill-cli 1.4\n"},
        {"help", {L"--help"}, 0, "(.svg; one input only)"},
        {"unknown option", {L"--fast", input.wstring()}, 2, "unknown option --fast"},
        {"missing file",
         {L"-q", (dir.path() / L"\u7121\u3044.nc").wstring()},
         1,
         (dir.path() / L"\u7121\u3044.nc").string() + ": nothing written"},
        {"a device", {L"NUL"}, 1, "not a plain file"},
        {"a PNG picture",
         {L"--picture", L"p.png", input.wstring()},
         2,
         "this build draws pictures as SVG only"},
        {"an SVG picture", {L"-q", L"--picture", L"\u56F3.svg", input.wstring()}, 0, ""},
        {"the SVG picture again",
         {L"-q", L"--picture", L"\u56F3.svg", input.wstring()},
         1,
         "exists and would be replaced"},
    };
    for (const Case& c : cases) {
        const Outcome run = RunProgram(c.arguments, dir.path());
        EXPECT_EQ(run.status, c.status) << c.name << "\n" << run.err;
        EXPECT_TRUE(Has(c.status == 0 ? run.out : run.err, c.message)) << c.name << "\n"
                                                                       << run.out << run.err;
    }
    // The picture was given by a bare name, so it lands in the working folder.
    EXPECT_TRUE(Has(Bytes(dir.path() / L"\u56F3.svg"), "<svg"));
    EXPECT_FALSE(fs::exists(dir.path() / L"p.png"));
}

}  // namespace
