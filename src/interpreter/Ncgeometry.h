#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <stop_token>
#include <string_view>
#include <utility>
#include <vector>

#include "interpreter/ArcMove.h"
#include "interpreter/BlockRewriting.h"
#include "interpreter/CommentText.h"
#include "interpreter/Modes.h"

#include "nc/Ncgcode.h"
#include "nc/Ncxyz.h"
#include "nc/Vlist.h"
#include "platform/Progress.h"
#include "platform/String.h"
#include "platform/TStringList.h"

namespace chordmill {

// The extents before any X or Y value: the least above, the greatest below every position.
inline constexpr double kUnsetMinExtent = 9999.0;
inline constexpr double kUnsetMaxExtent = -9999.0;

// The interpreted program: one row per block. Row 0 is the initial state (G90G00G17 at
// X0 Y0 Z500); row i is line i of the program. Accessors that take a row read the last row
// for row 0 and clamp other rows into the table; GetText and GetPlane take rows as they are.
// The words of the axes, the centre offsets, T, H, D, S, N and F keep only the last rows read
// (ForgetWordsBefore): their entries of earlier rows answer the first kept.
class kNcGeometry : public kNcXYZIJK,
                    public kNcGCode,
                    public kNcTool,
                    public kNcNumber,
                    public kNcFeed {
  public:
    explicit kNcGeometry(int toolChangeCode = 6, String open1 = "(", String close1 = ")",
                         String open2 = "", String close2 = "", String open3 = "",
                         String close3 = "");
    kNcGeometry(const kNcGeometry&) = delete;
    kNcGeometry& operator=(const kNcGeometry&) = delete;

    // Back to one row, with the default tool-change code and comment delimiters.
    void Reset();

    // Reading appends to the table; Reset first for a fresh one. A stop requested throws a
    // RunError of kind Stopped before the next line, a line after one with unbalanced comment
    // delimiters one of kind UnbalancedComment that names the faulty line.
    int ReadFile(const String& path, ProgressControl* progress, std::stop_token stop,
                 const MessagePump& pump);  // throws FileError when the file cannot be read
    int ReadLinesWithProgress(const TStringList& lines, ProgressControl* progress,
                              std::stop_token stop, const MessagePump& pump);
    int ReadLines(const TStringList& lines);
    // Reads a straight feed (StraightFeedOf) the short way, every other block the whole way.
    int AddBlock(std::string_view line);
    // AddBlock, always the whole way: what the short way must leave the table as.
    int AddBlockInFull(std::string_view line);
    // A block that feeds the tool in a straight line and changes nothing else: axis words of
    // plain decimals with G01 (or G1), or alone in G01 mode outside a canned cycle, maybe a
    // sequence number, blanks between them, read in absolute mode with no comment open.
    struct StraightFeed {
        unsigned axes = 0;            // the axes it names, a bit per axis
        std::string_view motionText;  // the value text of its G01 (01 or 1): empty without
        double end[3] = {0, 0, 0};
        std::string_view text[3];  // the value texts written, views into the line
        bool xGiven = false;       // X and Y as they widen the extents
        bool yGiven = false;
        std::string_view numberText;  // the value text of its N: empty without
        double number = 0;
        bool SetsMotion() const { return !motionText.empty(); }
        // Feeds of one kind name the same axes, and all hold G01 or none, all N or none.
        unsigned Kind() const {
            return axes | (SetsMotion() ? 8u : 0u) | (numberText.empty() ? 0u : 16u);
        }
    };
    // What the last row read decides of the straight feeds read next; it holds until the
    // table reads another line, so a run of feeds asks for it once.
    struct FeedContext {
        bool feeds = false;          // a row was read, in absolute mode, with no comment open
        bool feedsWithoutG = false;  // in G01 mode outside a canned cycle
        CommentState commentState = CommentState::None;
        double end[3] = {0, 0, 0};  // where the last row left the tool
    };
    FeedContext ContextForFeeds() const;
    // The straight feed that line would be, read next. Straight feeds of one kind read one
    // after another leave the table as reading the last of them alone does, but for the
    // extents, which WidenExtents takes: a run of them can be read as its last line.
    std::optional<StraightFeed> StraightFeedOf(std::string_view line,
                                               const FeedContext& context) const;
    // The straight feed AddBlock would read line as, read next; none where it reads the line
    // the whole way.
    std::optional<StraightFeed> StraightFeedNext(std::string_view line) const;
    void WidenExtents(const StraightFeed& feed);
    // Frees the rows before row (row 0 stays the last row); reading on and every accessor
    // of the rows kept answer as before. A program read as a stream keeps only the rows the
    // next blocks look back at.
    void ForgetRowsBefore(int row);
    // How many rows a streamed reading lets pass between two calls of ForgetRowsBefore, so
    // that freeing them costs little per row.
    static constexpr int kForgetEvery = 4096;

    double GetX(int row) const { return endX.Get(LastRowFor(row)); }
    double GetY(int row) const { return endY.Get(LastRowFor(row)); }
    double GetZ(int row) const { return endZ.Get(LastRowFor(row)); }
    double GetCenterX(int row) const;
    double GetCenterY(int row) const;
    double GetCenterZ(int row) const;  // the centre's Z of G18 and G19 arcs, else 0
    double GetRadius(int row) const;
    double GetToolDiameter(int row) const;
    bool IsG00(int row) const;
    bool IsG01(int row) const;
    bool IsG02(int row) const;
    bool IsG03(int row) const;
    bool IsCycle(int row) const { return TruncateToInt(cycle.Get(LastRowFor(row))) != 80; }
    int GetCompensation(int row) const;
    int GetPlane(int row) const;
    int GetDistanceMode(int row) const {  // 90 or 91
        return TruncateToInt(distanceMode.Get(LastRowFor(row)));
    }
    int GetMotion(int row) const {  // 0, 1, 2, 3 or 33
        return TruncateToInt(motion.Get(LastRowFor(row)));
    }
    DistanceMode DistanceModeAt(int row) const { return DistanceModeOf(GetDistanceMode(row)); }
    // G02.x or G03.x (G02.2 involute, G02.4 3D arc): a curve of the control's own, no arc.
    bool IsArcVariant(int row) const { return IsArcVariantCode(motion.Get(LastRowFor(row))); }
    Motion MotionAt(int row) const {
        const double code = motion.Get(LastRowFor(row));
        return IsArcVariantCode(code) ? Motion::Other : MotionOf(TruncateToInt(code));
    }
    CommentState GetCommentStateOf(int row) const;
    bool IsMove(int row) const;
    // IsMove, with the first line measured from row 0.
    bool MovesFromPrevious(int row) const;
    // A block that sets data or calls a macro (G10, G65, G92): its axis words move nothing.
    bool IsMotionless(int row) const { return KindOf(row) == RowKind::Motionless; }
    // A row read the short way, as a straight feed (StraightFeedOf).
    bool IsStraightFeed(int row) const { return KindOf(row) == RowKind::StraightFeed; }
    // What the codes of row do to the motion of a program it is copied into, as written.
    MotionCodes MotionCodesOf(int row) const { return FactsOf(row).codes; }
    // The address letters of row's code text as written.
    BlockLetters LettersOf(int row) const { return FactsOf(row).letters; }
    // The arc that row moves the tool on, when it is one: an arc-mode block outside a canned
    // cycle that moves, or ends where it starts with a centre (a whole turn). Null otherwise;
    // valid until its row is forgotten or the table reset.
    const ArcMove* GetArc(int row) const;
    // A moving arc row whose centre could not be found (no offsets and no usable R word).
    bool IsArcUnformable(int row) const;
    // A row whose code holds a word that the control reads and no word reader takes: with
    // blanks inside (X 10.), a number that runs on, or a word after ";".
    bool HoldsUnreadWord(int row) const;
    // A row that jumps with GOTO, to a line before it or after it.
    bool JumpsToLabel(int row) const;
    String GetText(int row) const;  // throws std::out_of_range outside 0 .. GetCount() - 1
    std::string_view GetTextView(int row) const { return texts[row]; }

    int GetCount() const { return rowCount; }
    const TStringList* GetTexts() const { return &texts; }
    // Hands over the lines read, leaving the table without any: for a reader that keeps
    // them in sight while the table reads again.
    TStringList TakeTexts() { return std::exchange(texts, TStringList()); }
    double GetMinX() const { return minX; }
    double GetMaxX() const { return maxX; }
    double GetMinY() const { return minY; }
    double GetMaxY() const { return maxY; }
    const std::vector<int>& GetUnformableArcRows() const { return unformableArcRows; }
    // Whether the program works in inches: the first unit it sets, of the rows read, is G20.
    bool IsInchProgram() const { return inchProgram_; }

    // Comment handling of one delimiter pair for the row being read, and over all pairs.
    CommentState CommentStateOf(std::string_view line, std::string_view open,
                                std::string_view close, int row) const;
    String StripComment(std::string_view line, std::string_view open, std::string_view close,
                        int row) const;
    String ExtractComment(std::string_view line, std::string_view open, std::string_view close,
                          int row) const;
    CommentState GetCommentState(int row) const;
    // The state of any line over all pairs, after a line of the given state.
    CommentState CommentStateAfter(std::string_view line, CommentState previousState) const;
    // Whether the whole of line, after a line of previousState, is code: no comment opens,
    // closes or goes on in it.
    bool IsAllCode(std::string_view line, CommentState previousState) const;
    // Whether some character of a straight feed (G, N, X, Y, Z, digits, signs, point, blank)
    // starts a delimiter; only odd comment settings make one.
    bool FeedCharsStartDelimiters() const { return feedCharsStartDelimiters; }
    // The line without its comments, in capitals as controls read it: lower case words
    // (g03 x10.) are the words in capitals. A comment after ";" is not part of it.
    String GetCodeText(int row) const;
    // GetCodeText without its cost for a line that no comment can stand in: a view of the
    // line itself, or of storage filled with GetCodeText.
    std::string_view CodeTextOf(int row, String& storage) const;
    // GetCodeText as written: the same length, its letters in the case the line has them.
    String GetWrittenCodeText(int row) const;
    // GetWrittenCodeText as CodeTextOf makes GetCodeText.
    std::string_view WrittenCodeTextOf(int row, String& storage) const;
    String GetCommentText(int row) const;
    // The comment after ";" as written, from the ";" on (blanks at its end dropped); empty
    // when the line has none.
    String GetLineComment(int row) const;

  private:
    void Initialize(int changeCode, String open1, String close1, String open2, String close2,
                    String open3, String close3);
    void ReserveFor(int lines);
    int LastRowFor(int row) const { return row == 0 ? rowCount - 1 : row; }
    static bool IsArcVariantCode(double code) { return code > 2 && code < 4 && code != 3; }
    CommentState PreviousCommentState(int row) const;
    // Sets working to the code text of row, whose text is line, and answers the row's
    // comment state.
    CommentState ReadCodeText(int row, std::string_view line, bool allCode);
    // The line without its comments in brackets, as written.
    String CodeWithLineComment(int row) const;
    void SetAxisFlags(const BlockWords& code);
    double ToolDiameterOf(int row, std::string_view commentText) const;
    void EvaluateMotion(int row, const SpecialBlock& special, const BlockWords& words);
    void EvaluateArc(int row, const BlockWords& words, unsigned writtenAxes, unsigned namedAxes,
                     bool positionsAxes);
    void RecordArcRow(int row, const Frame& frame, unsigned writtenAxes, bool fullCircle,
                      bool centresDisagree);
    // For an absolute arc whose start the program leaves unknown, the line that made it so
    // and why; {0, None} when the start is known.
    std::pair<int, UnknownCause> StartUnknownOf(int row, const Frame& frame,
                                                unsigned writtenAxes) const;
    void FollowCannedCycle(int row, const SpecialBlock& special, const BlockWords& words,
                           const double* start, double* end);
    // Notes a new coordinate system (another work offset, polar coordinates, scaling) and
    // the modes that chords cannot follow.
    void FollowModes(int row, SpecialBlock& special);
    void TrackKnownAxes(int row, const SpecialBlock& special);
    void ResetExtents();
    // The words that only the block being read looks back at (the axes, the centre offsets,
    // T, H, D, S, N and F as written): every reading forgets their rows before row, which
    // nothing shows or reads again.
    void ForgetWordsBefore(int row);
    // AddBlock of a straight feed that StraightFeedOf read from line.
    int AddStraightFeed(std::string_view line, const StraightFeed& feed);

    TStringList texts;
    kDoubleList endX, endY, endZ;
    // The centre and radius of every row read in an arc mode, in the order of the rows;
    // other rows answer 0.
    struct ArcCentre {
        int row = 0;
        double centre[3] = {0, 0, 0};
        double radius = 0;
    };
    std::vector<ArcCentre> arcCentres_;
    ArcCentre ArcCentreOf(int row) const;
    kDoubleList toolDiameter;
    kIntList commentStates;
    // What the rows are besides their columns.
    enum class RowKind : std::uint8_t { Other, Motionless, StraightFeed };
    struct RowFacts {
        RowKind kind = RowKind::Other;
        MotionCodes codes;
        BlockLetters letters;
    };
    std::vector<RowFacts> rowFacts;
    int firstFactsRow = 0;  // the row of rowFacts[0]
    // The facts of row; those of a row no longer or not yet kept are the defaults.
    RowFacts FactsOf(int row) const {
        const int at = LastRowFor(row) - firstFactsRow;
        return at >= 0 && static_cast<std::size_t>(at) < rowFacts.size()
                   ? rowFacts[static_cast<std::size_t>(at)]
                   : RowFacts{};
    }
    RowKind KindOf(int row) const { return FactsOf(row).kind; }
    // Made once, as each arc row is read; a deque keeps them in place as rows come and go.
    std::deque<ArcMove> arcRows;
    std::vector<int> unformableArcRows;
    std::vector<int> unreadWordRows;
    std::vector<int> gotoRows;
    // The line after which the machine's position on each axis is not known (0: known), and
    // why: absolute arcs cannot start from there.
    int unknownSince[3] = {0, 0, 0};
    UnknownCause unknownCause[3] = {UnknownCause::None, UnknownCause::None, UnknownCause::None};
    // The drilling cycles in a row: where the tool started and the R level it returns to.
    struct CycleState {
        bool active = false;
        double initialLevel = 0;
        bool initialKnown = true;
        double rLevel = 0;
        bool rGiven = false;
        bool rKnown = false;
        bool returnKnown = false;
        bool drillsNothing = false;  // the last block stored the cycle only (K0)
    };
    CycleState cycle_;
    // The lines that turned on polar coordinates, scaling and inverse time feed, while they
    // are in force (0: off).
    int polarSince_ = 0;
    // In polar coordinates the words of a feed are no positions.
    bool ReadsStraightFeeds() const { return polarSince_ == 0; }
    int scalingSince_ = 0;
    int inverseTimeSince_ = 0;
    int absoluteCentresSince_ = 0;
    int jumpsSince_ = 0;  // the first jump of the program (GOTO, WHILE)
    // G20 or G21 as the program last set it; Kept before it sets either.
    ModeSwitch inch_ = ModeSwitch::Kept;
    bool inchProgram_ = false;  // the first of them was G20
    int rowCount = 0;
    // ContextForFeeds as of the row count it was taken at, kept across a run of feeds.
    FeedContext feedContext_;
    int feedContextRows_ = 0;
    String commentOpen[3];
    String commentClose[3];
    String delimiterStarts;  // the first character of every delimiter
    // Some character a straight feed may hold starts a delimiter; only odd settings do that.
    bool feedCharsStartDelimiters = false;
    const String diameterKeys[3] = {"D=", "DIA=", "TOOLDIAMETER="};
    const String radiusKeys[2] = {"R=", "CR="};
    int toolChangeCode = 6;
    double maxX = kUnsetMaxExtent, maxY = kUnsetMaxExtent;
    double minX = kUnsetMinExtent, minY = kUnsetMinExtent;
    double toolChangeX = 0.0, toolChangeY = 0.0, toolChangeZ = kHomeZ;
    bool xGiven = false, yGiven = false;
    String working;  // the working text of the block being read, kept to reuse its buffer
};

}  // namespace chordmill
