/*
 * Feeds single NC blocks to a kNcGCode and compares, group by group, the text and value each G
 * group has stored. Construction already stores the defaults as entry 0, so the first parsed block
 * is entry 1 and Parse answers the entry count, 2 for that block. The two tables work together:
 * kGroups gives what a group holds by default, and a row of kBlockCases names just the groups that
 * differ. Later tests run several blocks through one object to see values carried from entry to
 * entry. The last test asks the code table directly through GCodeOf, without a kNcGCode.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "nc/GCodeTable.h"
#include "nc/Ncgcode.h"
#include "util/NumberText.h"

using namespace chordmill;

namespace {

using GroupMember = kNcWord kNcGCode::*;

// Names a group by a pointer to member, so one loop can visit the groups of any kNcGCode object
// and report the failing one by name.
struct Group {
    GroupMember member;
    const char* name;
    const char* defaultText;
    double defaultValue;
};

// The tests that loop over the groups see exactly these rows, so a group left out here goes
// unchecked by them. For extraWorkOffset the value is the P number: "G54.1P1" is stored with 1,
// not 54.1.
const Group kGroups[] = {
    {&kNcGCode::nonModal, "nonModal", "G28", 28},
    {&kNcGCode::motion, "motion", "G00", 0},
    {&kNcGCode::plane, "plane", "G17", 17},
    {&kNcGCode::distanceMode, "distanceMode", "G90", 90},
    {&kNcGCode::radiusComp, "radiusComp", "G40", 40},
    {&kNcGCode::lengthComp, "lengthComp", "G49", 49},
    {&kNcGCode::cycle, "cycle", "G80", 80},
    {&kNcGCode::returnLevel, "returnLevel", "G98", 98},
    {&kNcGCode::macroCall, "macroCall", "G66", 66},
    {&kNcGCode::workOffset, "workOffset", "G54", 54},
    {&kNcGCode::extraWorkOffset, "extraWorkOffset", "G54.1P1", 1},
};

// What one group holds after the block. An empty text with NoValue is a stored entry too, and
// differs from leaving the group out, which expects its default.
struct Stored {
    GroupMember member;
    const char* text;
    double value;
};

struct BlockCase {
    const char* block;
    std::vector<Stored> stored;  // groups not named carry their defaults
};

// A number alone does not decide the group: "G54.10" has the value 54.1 but belongs to workOffset,
// while "G54.1" belongs to extraWorkOffset. In "G10G91X0" the G10 changes no listed group, so
// distanceMode is the one entry that is named.
const BlockCase kBlockCases[] = {
    {"G91G01X10.", {{&kNcGCode::distanceMode, "G91", 91}, {&kNcGCode::motion, "G01", 1}}},
    {"G1 X5.", {{&kNcGCode::motion, "G1", 1}}},
    {"G02X10.Y0.I5.J0.", {{&kNcGCode::motion, "G02", 2}}},
    {"G17G03X0Y10.R5.", {{&kNcGCode::plane, "G17", 17}, {&kNcGCode::motion, "G03", 3}}},
    {"G43H1Z50.", {{&kNcGCode::lengthComp, "G43", 43}}},
    {"G81X0Y0Z-5.R2.F100", {{&kNcGCode::cycle, "G81", 81}}},
    {"G99G83Z-20.Q2.", {{&kNcGCode::returnLevel, "G99", 99}, {&kNcGCode::cycle, "G83", 83}}},
    {"G28G91Z0", {{&kNcGCode::nonModal, "G28", 28}, {&kNcGCode::distanceMode, "G91", 91}}},
    {"G55", {{&kNcGCode::workOffset, "G55", 55}}},
    {"G54.1P3", {{&kNcGCode::extraWorkOffset, "G54.1P3", 3}}},
    {"G54.1P#5", {{&kNcGCode::extraWorkOffset, "", NoValue}}},
    {"G10G91X0", {{&kNcGCode::distanceMode, "G91", 91}}},
    {"X10.Y20.", {}},
    {"G00 G17", {{&kNcGCode::motion, "G00", 0}, {&kNcGCode::plane, "G17", 17}}},
    // Beyond the basic table.
    {"G1.5X1.", {{&kNcGCode::motion, "G1.5", 1.5}}},
    {"G 01X1.", {}},
    {"G90 G01 X5.", {{&kNcGCode::distanceMode, "G90", 90}, {&kNcGCode::motion, "G01", 1}}},
    {"M03G01S100", {{&kNcGCode::motion, "G01", 1}}},
    {"G04P500", {{&kNcGCode::nonModal, "G04", 4}}},
    {"G41D1G01X1.", {{&kNcGCode::radiusComp, "G41", 41}, {&kNcGCode::motion, "G01", 1}}},
    {"G67G66", {{&kNcGCode::macroCall, "G66", 66}}},
    {"G59.5", {{&kNcGCode::workOffset, "G59.5", 59.5}}},
    {"G54.10", {{&kNcGCode::workOffset, "G54.10", 54.1}}},
    // A G code of no group is passed over; the words after it are read.
    {"G21G91", {{&kNcGCode::distanceMode, "G91", 91}}},
    {"G01G68G91", {{&kNcGCode::motion, "G01", 1}, {&kNcGCode::distanceMode, "G91", 91}}},
    {"G61G03X1.", {{&kNcGCode::motion, "G03", 3}}},
    {"G5.1Q1G90", {{&kNcGCode::distanceMode, "G90", 90}}},
    // A motion code ends a canned cycle unless the block starts one.
    {"G01G81X0Y0Z-5.R2.", {{&kNcGCode::motion, "G01", 1}, {&kNcGCode::cycle, "G81", 81}}},
    {"G33Z-10.", {{&kNcGCode::motion, "G33", 33}}},
    {"G17G18G19G40G41G80G81",
     {{&kNcGCode::plane, "G19", 19},
      {&kNcGCode::radiusComp, "G41", 41},
      {&kNcGCode::cycle, "G81", 81}}},
    // Two words of one group: the last one written is stored, once.
    {"G00G01", {{&kNcGCode::motion, "G01", 1}}},
    {"G01G00X5.", {{&kNcGCode::motion, "G00", 0}}},
    {"G90G91G90", {{&kNcGCode::distanceMode, "G90", 90}}},
    // G54.1 is always consumed; a P number that cannot be read stores NoValue.
    {"G54.1", {{&kNcGCode::extraWorkOffset, "", NoValue}}},
    {"G54.1 P2", {{&kNcGCode::extraWorkOffset, "", NoValue}}},
    {"G54.1P02", {{&kNcGCode::extraWorkOffset, "", NoValue}}},
    {"G54.1P#01", {{&kNcGCode::extraWorkOffset, "", NoValue}}},
    {"G54.1P+2", {{&kNcGCode::extraWorkOffset, "", NoValue}}},
    {"G54.1P3G01X1.", {{&kNcGCode::extraWorkOffset, "G54.1P3", 3}, {&kNcGCode::motion, "G01", 1}}},
    {"G54.1 P2 G91",
     {{&kNcGCode::extraWorkOffset, "", NoValue}, {&kNcGCode::distanceMode, "G91", 91}}},
    {"G54.1P02G01", {{&kNcGCode::extraWorkOffset, "", NoValue}, {&kNcGCode::motion, "G01", 1}}},
    {"G54.1P3G54.1P4", {{&kNcGCode::extraWorkOffset, "G54.1P4", 4}}},
    {"G54.1P4G54.1", {{&kNcGCode::extraWorkOffset, "", NoValue}}},
    {"G54.1P12.7", {{&kNcGCode::extraWorkOffset, "G54.1P12", 12}}},
};

TEST(kNcGCode, StoresTheBlocksGWordsInTheirGroups) {
    for (const BlockCase& c : kBlockCases) {
        // A new object for each row keeps one block's codes from carrying into the next, which
        // would make the defaults the wrong expectation.
        kNcGCode gcode;
        EXPECT_EQ(gcode.Parse(c.block), 2) << c.block;
        for (const Group& group : kGroups) {
            // Start from the default and let a row of c.stored override it. For "G1 X5." motion
            // expects "G1" with 1, and the other ten groups must still hold their defaults, which
            // also catches a word stored in the wrong group.
            std::string text = group.defaultText;
            double value = group.defaultValue;
            for (const Stored& stored : c.stored) {
                if (stored.member == group.member) {
                    text = stored.text;
                    value = stored.value;
                }
            }
            const kNcWord& word = gcode.*group.member;
            EXPECT_EQ(word.GetCount(), 2) << c.block << " " << group.name;
            EXPECT_EQ(word.GetText(1), text) << c.block << " " << group.name;
            // The comparison is exact, also for NoValue, so NoValue has to be an ordinary number
            // that equals itself and not a NaN.
            EXPECT_EQ(word.Get(1), value) << c.block << " " << group.name;
        }
    }
}

TEST(kNcGCode, AMotionCodeEndsACannedCycleAsG80Does) {
    kNcGCode gcode;
    const char* blocks[] = {"G81X5.Y5.Z-3.R2.", "X10.", "G00Z50.", "G82X1.Z-1.R1.", "G02X2.I1."};
    // Entry 0 is the default and entry n belongs to the n-th block: G81 starts a cycle, "X10."
    // carries it, G00 puts G80 back, G82 starts another and G02 ends that one.
    const char* cycles[] = {"G80", "G81", "G81", "G80", "G82", "G80"};
    for (const char* block : blocks) {
        gcode.Parse(block);
    }
    for (int n = 0; n < 6; ++n) {
        EXPECT_EQ(gcode.cycle.GetText(n), cycles[n]) << n;
    }
}

// The argument is the value text without its G. It is read as a number, not matched letter by
// letter: "81.0" and "089" count as 81 and 89. A fraction still matters, as "80.5" starts nothing,
// and an empty text is allowed and answers false.
TEST(kNcGCode, StartsCycleKnowsTheCycleCodesButNotTheirCancel) {
    for (const char* code : {"73", "74", "76", "81", "83", "89", "81.0", "089"}) {
        EXPECT_TRUE(kNcGCode::StartsCycle(code)) << code;
    }
    for (const char* code : {"80", "80.5", "01", "75", "90", "98", "", "8"}) {
        EXPECT_FALSE(kNcGCode::StartsCycle(code)) << code;
    }
}

TEST(kNcGCode, ConstructionStoresTheDefaultsAsBlockZero) {
    const kNcGCode gcode;
    EXPECT_EQ(gcode.count, 1);
    EXPECT_EQ(gcode.address, "G");
    for (const Group& group : kGroups) {
        const kNcWord& word = gcode.*group.member;
        EXPECT_EQ(word.GetCount(), 1) << group.name;
        EXPECT_EQ(word.GetText(0), group.defaultText) << group.name;
        EXPECT_EQ(word.Get(0), group.defaultValue) << group.name;
    }
    // The address runs up to and including the P, so what is read behind it is the P number. That
    // is why the default value of this group is 1.
    EXPECT_EQ(gcode.extraWorkOffset.GetAddress(), "G54.1P");
}

TEST(kNcGCode, GroupsCarryFromBlockToBlock) {
    kNcGCode gcode;
    const char* blocks[] = {"G00", "G01", "X5.", "G28G91Z0", "G90X1."};
    const char* motions[] = {"G00", "G00", "G01", "G01", "G01", "G01"};
    // nonModal shows G28 for blocks that write no such code as well, so a stored G28 does not tell
    // whether its block contained one.
    const char* nonModals[] = {"G28", "G28", "G28", "G28", "G28", "G28"};
    const char* distances[] = {"G90", "G90", "G90", "G90", "G91", "G90"};
    // Starts at 1 because construction has stored entry 0; the five blocks then bring it to 6.
    int count = 1;
    for (const char* block : blocks) {
        EXPECT_EQ(gcode.Parse(block), ++count);
    }
    EXPECT_EQ(gcode.count, 6);
    for (int n = 0; n < 6; ++n) {
        EXPECT_EQ(gcode.motion.GetText(n), motions[n]) << n;
        EXPECT_EQ(gcode.nonModal.GetText(n), nonModals[n]) << n;
        EXPECT_EQ(gcode.distanceMode.GetText(n), distances[n]) << n;
    }
}

TEST(kNcGCode, EveryGroupHoldsOneEntryPerBlock) {
    kNcGCode gcode;
    const char* blocks[] = {
        "G00G01G02G03", "G54.1 P2G54.1P#3G54.1", "",          "G",         "GGG01", "G-1",
        "G$1G01",       "G54.1P3G54.1P02",       "G17G18G17", "G99G98G99", "G10G00"};
    for (const char* block : blocks) {
        const int count = gcode.Parse(block);
        for (const Group& group : kGroups) {
            // Reading by entry number works across groups because they all grow by one per block,
            // whether the block is empty, repeats a group or has an unreadable value. The
            // assertion stops at the first mismatch, since the object is reused and later counts
            // would be off as well. The parentheses are needed because a plain member access binds
            // tighter than the pointer-to-member operator.
            ASSERT_EQ((gcode.*group.member).GetCount(), count) << block << " " << group.name;
        }
    }
    // "G$1G01" is the seventh block and so entry 7. The G01 inside it is part of the value text
    // and is not read as a word of its own.
    EXPECT_EQ(gcode.motion.GetText(7), "G$1G01") << "a $ value takes the rest of the block";
}

// An empty text repeats the last entry, here "G02" as entry 2. A text that is given but has no
// readable value, such as "G54.1P#5", stores an empty text and NoValue instead of carrying the
// default P1. Each call adds an entry to the word passed in, so extraWorkOffset is still at entry
// 1 after two updates of motion.
TEST(kNcGCode, UpdateWordCarriesOnlyAnEmptyText) {
    kNcGCode gcode;
    gcode.UpdateWord(gcode.motion, "G02");
    gcode.UpdateWord(gcode.motion, "");
    gcode.UpdateWord(gcode.extraWorkOffset, "G54.1P#5");
    EXPECT_EQ(gcode.motion.GetText(1), "G02");
    EXPECT_EQ(gcode.motion.GetText(2), "G02");
    EXPECT_EQ(gcode.extraWorkOffset.GetText(1), "");
    EXPECT_EQ(gcode.extraWorkOffset.Get(1), NoValue);
}

TEST(kNcGCode, ModalGroupsStayCompactOverAMillionBlocks) {
    kNcGCode gcode;
    constexpr int kBlocks = 1'000'000;
    // One more than the number of blocks, to leave room for the default entry.
    gcode.Reserve(kBlocks + 1);
    const char* blocks[] = {"G01X1.F300", "G02X2.Y1.I1.", "G03X3.I1.", "X4."};
    for (int n = 0; n < kBlocks; ++n) {
        gcode.Parse(blocks[n % 4]);
    }
    EXPECT_EQ(gcode.count, kBlocks + 1);
    // The four are G00 from construction and G01, G02 and G03 from the blocks; "X4." carries G03
    // and adds no pair. The number depends on the distinct words, not on the number of blocks.
    EXPECT_EQ(gcode.motion.GetPooledCount(), 4);
    EXPECT_EQ(gcode.plane.GetPooledCount(), 1);
    // The block count is a multiple of 4, so the last block is "X4." with a carried G03, and the
    // one before it is the G03 block itself.
    EXPECT_EQ(gcode.motion.GetText(kBlocks), "G03");
    EXPECT_EQ(gcode.motion.Get(kBlocks - 1), 3.0);
}

TEST(kNcGCode, AssignmentOfAFreshObjectStartsAgain) {
    kNcGCode gcode;
    gcode.Parse("G91G01");
    gcode = kNcGCode();
    EXPECT_EQ(gcode.count, 1);
    EXPECT_EQ(gcode.distanceMode.GetCount(), 1);
    EXPECT_EQ(gcode.Parse("G02"), 2);
    // The old G91 would show here if assignment had kept earlier entries.
    EXPECT_EQ(gcode.distanceMode.GetLastText(), "G90");
}

}  // namespace

// The one table every reader of G codes asks: the codes whose neighbours or fractions mean
// something else are where lists used to differ.
TEST(GCodeTable, TellsEachCodeFromItsNeighbours) {
    const struct {
        const char* valueText;
        GGroup group;
        GEffect effect;
        bool startsCycle;
        bool axisWordsAreNoMove;
    } cases[] = {
        {"01", GGroup::Motion, GEffect::None, false, false},
        {"33", GGroup::Motion, GEffect::None, false, false},
        {"04", GGroup::NonModal, GEffect::Dwell, false, true},
        {"13", GGroup::None, GEffect::CircleCycle, false, true},
        {"27", GGroup::None, GEffect::ReferenceReturn, false, true},
        {"38.2", GGroup::None, GEffect::Skip, false, true},
        {"50", GGroup::None, GEffect::CoordinateSystemEnd, false, false},
        {"50.1", GGroup::None, GEffect::CoordinateSystemSetting, false, true},
        {"54.1", GGroup::ExtraWorkOffset, GEffect::None, false, false},
        {"54", GGroup::WorkOffset, GEffect::None, false, false},
        {"69", GGroup::None, GEffect::CoordinateSystemEnd, false, false},
        {"80", GGroup::Cycle, GEffect::None, false, false},
        {"83", GGroup::Cycle, GEffect::None, true, false},
        {"90", GGroup::DistanceMode, GEffect::None, false, false},
        {"90.1", GGroup::None, GEffect::None, false, false},
        {"92", GGroup::NonModal, GEffect::CoordinateSetting, false, true},
        {"92.1", GGroup::NonModal, GEffect::DataSetting, false, true},
        {"110", GGroup::None, GEffect::None, false, false},
    };
    for (const auto& c : cases) {
        // Text and value are both passed, as they are for the other lookups in this test.
        const GCode code = GCodeOf(c.valueText, ValueOfText(c.valueText));
        EXPECT_EQ(code.group, c.group) << c.valueText;
        EXPECT_EQ(code.effect, c.effect) << c.valueText;
        EXPECT_EQ(code.startsCycle, c.startsCycle) << c.valueText;
        // Among these rows the answer is true for each effect except None and CoordinateSystemEnd:
        // "50.1" says yes, "50" says no.
        EXPECT_EQ(code.AxisWordsAreNoMove(), c.axisWordsAreNoMove) << c.valueText;
    }
    for (const char* known : {"00", "05.1", "09", "17", "43", "64", "80", "97"}) {
        EXPECT_TRUE(GCodeOf(known, ValueOfText(known)).known) << known;
    }
    // A code and its fraction are known separately: "05.1" is in the list above, "05" is not.
    for (const char* unknown : {"05", "07.1", "39", "45", "70", "107"}) {
        EXPECT_FALSE(GCodeOf(unknown, ValueOfText(unknown)).known) << unknown;
    }
    // 90.1 has neither group nor effect in the table above, yet it sets a mode, so those two
    // fields do not tell all that a code does.
    EXPECT_EQ(GCodeOf("90.1", 90.1).absoluteCentres, ModeSwitch::On);
    EXPECT_EQ(GCodeOf("20", 20).inch, ModeSwitch::On);
    EXPECT_EQ(GCodeOf("21", 21).inch, ModeSwitch::Off);
    EXPECT_TRUE(GCodeOf("02.2", 2.2).arc) << "a control's own curve is no straight move";
    // 33 is in the Motion group but leaves a cycle running, so endsCycle cannot be derived from
    // the group.
    EXPECT_FALSE(GCodeOf("33", 33).endsCycle);
}
