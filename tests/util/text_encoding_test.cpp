#include <gtest/gtest.h>

#include "platform/TStringList.h"
#include "support/TempDir.h"
#include "util/TextEncoding.h"

using namespace chordmill;

namespace {

// The same comments in three encodings, as a shop's programs carry them.
const char* const kShiftJisPocket =
    "O0001 (\x83\x7C\x83\x50\x83\x62\x83\x67\x89\xC1\x8D\x48"
    " \x8D\x72\x8E\xE6\x82\xE8)";
const char* const kUtf8Pocket = "O0001 (ポケット加工 荒取り)";
const char* const kLatin1Rough =
    "(FRAISE \xD8"
    "10 - \xC9"
    "BAUCHE \xE0 2 mm)";
const char* const kUtf8Rough = "(FRAISE Ø10 - ÉBAUCHE à 2 mm)";

TEST(TextEncoding, GuessesEachProgramOnceFromAllItsLines) {
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        TextEncoding guessed;
    };
    const Case cases[] = {
        {"plain ASCII", {"%", "G01X1.", "M30"}, TextEncoding::Utf8},
        {"UTF-8 with a byte-order mark", {"\xEF\xBB\xBF%", kUtf8Pocket}, TextEncoding::Utf8},
        {"Shift-JIS",
         {"%", kShiftJisPocket, "G03 X0. Y10. I-10. J0. (\x89\x7E\x8C\xCA R10)"},
         TextEncoding::ShiftJis},
        // 95 5C is a character of two bytes whose second byte is the backslash.
        {"Shift-JIS with a 5C second byte", {"(\x95\x5C)"}, TextEncoding::ShiftJis},
        // E0 before a blank starts no Shift-JIS character.
        {"Latin-1", {"G01X1.", kLatin1Rough}, TextEncoding::Latin1},
        {"UTF-8 on one line, Latin-1 on the next", {kUtf8Pocket, "(\xE0 )"}, TextEncoding::Latin1},
        {"a UTF-8 character cut short", {"(\xE3\x83)"}, TextEncoding::ShiftJis},
    };
    for (const Case& c : cases) {
        TStringList lines;
        for (const std::string& line : c.lines) {
            lines.Add(line);
        }
        EXPECT_EQ(GuessEncoding(lines), c.guessed) << c.name;
    }
}

TEST(TextEncoding, TakesOnlyWellFormedUtf8ForUtf8) {
    const std::pair<const char*, bool> cases[] = {
        {"G01X1.", true},
        {"(ポケット)", true},
        {"(\xF0\x9F\x94\xA7)", true},   // four bytes
        {"(\xE3\x83)", false},          // cut short
        {"(\xC0\xAF)", false},          // an overlong slash
        {"(\xED\xA0\x80)", false},      // a surrogate
        {"(\xF4\x90\x80\x80)", false},  // above U+10FFFF
        {"(\x83\x7C)", false},          // a continuation byte first
    };
    for (const auto& [text, valid] : cases) {
        EXPECT_EQ(IsValidUtf8(text), valid) << text;
    }
}

TEST(TextEncoding, DecodesForDisplayOnly) {
    struct Case {
        std::string bytes;
        TextEncoding encoding;
        std::string shown;
    };
    const Case cases[] = {
        {kShiftJisPocket, TextEncoding::ShiftJis, kUtf8Pocket},
        {"(\x95\x5C)", TextEncoding::ShiftJis, "(表)"},
        {"\\G01", TextEncoding::ShiftJis, "\\G01"},  // 5C alone stays a backslash
        {kLatin1Rough, TextEncoding::Latin1, kUtf8Rough},
        {std::string("\xEF\xBB\xBF") + kUtf8Pocket, TextEncoding::Utf8, kUtf8Pocket},
        // The user's choice is followed even where it does not fit: bad bytes show as U+FFFD.
        {"(\xE0 )", TextEncoding::ShiftJis, "(\xEF\xBF\xBD )"},
        {"(\xE0 )", TextEncoding::Utf8, "(\xEF\xBF\xBD )"},
        {kUtf8Pocket, TextEncoding::Latin1, "O0001 (\xC3\xA3\xC2\x83\xC2\x9D"},
    };
    for (const Case& c : cases) {
        const std::string shown = ToUtf8(c.bytes, c.encoding);
        EXPECT_EQ(shown.substr(0, c.shown.size()), c.shown) << EncodingName(c.encoding);
        EXPECT_TRUE(IsValidUtf8(shown)) << shown;
    }
}

TEST(TextEncoding, GuessesAFileLineByLine) {
    TempDir dir;
    const std::string sjis =
        dir.Write("SJIS.NC", std::string("%\r\n") + kShiftJisPocket + "\r\nM30\r\n");
    const std::string latin = dir.Write("LATIN.NC", std::string(kLatin1Rough) + "\n");
    EXPECT_EQ(GuessFileEncoding(sjis), TextEncoding::ShiftJis);
    EXPECT_EQ(GuessFileEncoding(latin), TextEncoding::Latin1);
    EXPECT_STREQ(EncodingName(TextEncoding::ShiftJis), "Shift-JIS");
}

}  // namespace
