#include "interpreter/Ncgeometry.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>

#include "interpreter/BlockRewriting.h"
#include "interpreter/CommentText.h"
#include "plane/PlaneMath.h"
#include "platform/RunError.h"
#include "util/NumberText.h"
#include "util/Text.h"

namespace chordmill {

namespace {

constexpr double kNoToolDiameter = -999.0;
// Programs round R words; an R this much shorter than half the chord still means a semicircle.
constexpr double kSemicircleSlack = 0.002;
// A block that gives both R and I/J/K must put the centre this close to one place: what
// rounding the printed words leaves, no more.
constexpr double kCentresAgree = 0.001;
// An arc that ends this close to its start in its plane is a whole turn.
constexpr double kSamePoint = 1e-9;
// Heights closer than this are one height: far below any printed digit, far above what sums
// of increments leave in the last bits.
constexpr double kSameHeight = 1e-9;

// Kept as the comment state of a row without comments whose whole line is its code text.
constexpr int kAllCode = 3;

CommentState StoredCommentState(int stored) {
    return stored == kAllCode ? CommentState::None : static_cast<CommentState>(stored);
}

// Lines with these need a code text of their own: capitals, and without the ";" comment.
bool HoldsLowerCaseOrLineComment(std::string_view line) {
    return std::any_of(line.begin(), line.end(),
                       [](char c) { return (c >= 'a' && c <= 'z') || c == ';'; });
}

// Whether a comment after ";" holds a word with a number (X20.), which controls that end the
// block at ";" read as one.
bool HoldsWord(std::string_view lineComment) {
    for (std::size_t at = 0; at < lineComment.size(); ++at) {
        const char letter = static_cast<char>(lineComment[at] | 0x20);
        if (letter >= 'a' && letter <= 'z' && !ValueTextAt(lineComment, at + 1).empty()) {
            return true;
        }
    }
    return false;
}

bool StartsWithBlockDelete(std::string_view line) {
    const std::size_t first = line.find_first_not_of(" \t");
    return first != std::string_view::npos && line[first] == '/';
}

bool Contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

// What follows an axis letter programs the axis when it starts with a digit or with a minus
// and a digit.
bool StartsPosition(std::string_view rest) {
    if (!rest.empty() && IsDigit(rest[0])) {
        return true;
    }
    return rest.size() >= 2 && rest[0] == '-' && IsDigit(rest[1]);
}

// The axis is programmed when its letter is followed by a digit or by a minus and a digit.
bool AxisGiven(const BlockWords& words, char letter) {
    const std::string_view code = words.Block();
    const std::size_t at = words.Find(letter);
    const char variable[] = {'$', letter};
    if (at == std::string_view::npos || (code.find('$') != std::string_view::npos &&
                                         Contains(code, std::string_view(variable, 2)))) {
        return false;
    }
    return StartsPosition(code.substr(at + 1));
}

// A number too large to be a position (it read as infinite, or sums of such gave no number)
// is no part of the extents, which the drawings use for their axes.
void Widen(double& low, double& high, double lowValue, double highValue) {
    if (std::isfinite(lowValue) && std::isfinite(highValue)) {
        low = MinOf(low, lowValue);
        high = MaxOf(high, highValue);
    }
}

struct ArcBox {
    double aMin, aMax, bMin, bMax;
};

// The angle of a point about a centre, in degrees from 0 up to 360.
double AngleAbout(double cA, double cB, double a, double b) {
    const double angle = AngleOf(cA, cB, a, b);
    return angle < 0 ? angle + 360 : angle;
}

// The box of an arc from s to e about c, in plane coordinates (a, b): its end points, and the
// circle's extreme point in each axis direction that the arc passes.
ArcBox BoxOfArc(double sA, double sB, double eA, double eB, double cA, double cB, double r,
                bool clockwise) {
    ArcBox box{MinOf(sA, eA), MaxOf(sA, eA), MinOf(sB, eB), MaxOf(sB, eB)};
    const double startAngle = AngleAbout(cA, cB, sA, sB);
    const double endAngle = AngleAbout(cA, cB, eA, eB);
    // How far the arc turns from its start, the way it runs: all around when it ends where it
    // starts.
    const auto turnTo = [&](double angle) {
        const double turn = clockwise ? startAngle - angle : angle - startAngle;
        return turn < 0 ? turn + 360 : turn;
    };
    const double sweep = IsEqual(startAngle, endAngle) ? 360 : turnTo(endAngle);
    if (turnTo(0) <= sweep) {
        box.aMax = MaxOf(box.aMax, cA + r);
    }
    if (turnTo(90) <= sweep) {
        box.bMax = MaxOf(box.bMax, cB + r);
    }
    if (turnTo(180) <= sweep) {
        box.aMin = MinOf(box.aMin, cA - r);
    }
    if (turnTo(270) <= sweep) {
        box.bMin = MinOf(box.bMin, cB - r);
    }
    return box;
}

struct CentreFromR {
    bool formed = false;
    double a = 0, b = 0, radius = 0;
};

// The centre of an arc given by its radius word, in plane coordinates (a, b). Works in the
// plane's right-handed frame (u, v), where G03 turns counter-clockwise; for G18 that frame is
// (Z, X), the mirror of (a, b) = (X, Z).
CentreFromR CentreOfRadiusArc(double sA, double sB, double eA, double eB, double rWord,
                              bool clockwise, bool mirrored) {
    CentreFromR result;
    if (mirrored) {
        std::swap(sA, sB);
        std::swap(eA, eB);
    }
    const double du = eA - sA;
    const double dv = eB - sB;
    const double chord = Hypot(du, dv);
    const double r = std::fabs(rWord);
    if (!(chord > 0) || !(r > 0) || !std::isfinite(chord) || !std::isfinite(r)) {
        return result;
    }
    const double half = chord / 2;
    double offset = 0;  // from the chord's middle towards the centre, along the left normal
    if (r < half) {
        if (half - r > kSemicircleSlack) {
            return result;
        }
        result.radius = half;
    } else {
        offset = std::sqrt((r - half) * (r + half));
        result.radius = r;
    }
    // Counter-clockwise arcs of at most 180 degrees have their centre left of the chord.
    const bool left = (!clockwise) == (rWord > 0);
    const double side = left ? offset / chord : -offset / chord;
    double cu = sA + du / 2 - dv * side;
    double cv = sB + dv / 2 + du * side;
    if (mirrored) {
        std::swap(cu, cv);
    }
    result.formed = true;
    result.a = cu;
    result.b = cv;
    return result;
}

}  // namespace

kNcGeometry::kNcGeometry(int toolChangeCode, String open1, String close1, String open2,
                         String close2, String open3, String close3) {
    Initialize(toolChangeCode, std::move(open1), std::move(close1), std::move(open2),
               std::move(close2), std::move(open3), std::move(close3));
}

void kNcGeometry::Reset() {
    static_cast<kNcXYZIJK&>(*this) = kNcXYZIJK();
    static_cast<kNcGCode&>(*this) = kNcGCode();
    static_cast<kNcTool&>(*this) = kNcTool();
    static_cast<kNcNumber&>(*this) = kNcNumber();
    static_cast<kNcFeed&>(*this) = kNcFeed();
    Initialize(6, "(", ")", "", "", "", "");
}

void kNcGeometry::Initialize(int changeCode, String open1, String close1, String open2,
                             String close2, String open3, String close3) {
    texts = TStringList();
    for (kDoubleList* column : {&endX, &endY, &endZ, &toolDiameter}) {
        *column = kDoubleList();
    }
    arcCentres_ = std::vector<ArcCentre>();
    commentStates = kIntList();
    rowFacts = std::vector<RowFacts>();
    firstFactsRow = 0;
    arcRows = std::deque<ArcMove>();
    unformableArcRows = std::vector<int>();
    unreadWordRows = std::vector<int>();
    gotoRows = std::vector<int>();
    for (int axis = 0; axis < 3; ++axis) {
        unknownSince[axis] = 0;
        unknownCause[axis] = UnknownCause::None;
    }
    cycle_ = CycleState{};
    polarSince_ = 0;
    scalingSince_ = 0;
    inverseTimeSince_ = 0;
    absoluteCentresSince_ = 0;
    jumpsSince_ = 0;
    inch_ = ModeSwitch::Kept;
    inchProgram_ = false;
    commentOpen[0] = std::move(open1);
    commentClose[0] = std::move(close1);
    commentOpen[1] = std::move(open2);
    commentClose[1] = std::move(close2);
    commentOpen[2] = std::move(open3);
    commentClose[2] = std::move(close3);
    delimiterStarts.clear();
    for (int pair = 0; pair < 3; ++pair) {
        for (const String* delimiter : {&commentOpen[pair], &commentClose[pair]}) {
            if (!delimiter->empty() && delimiterStarts.find(delimiter->front()) == String::npos) {
                delimiterStarts += delimiter->front();
            }
        }
    }
    feedCharsStartDelimiters = delimiterStarts.find_first_of(" GNXYZ+-.0123456789") != String::npos;
    toolChangeCode = changeCode;
    ResetExtents();
    toolChangeX = 0.0;
    toolChangeY = 0.0;
    toolChangeZ = kHomeZ;
    xGiven = false;
    yGiven = false;

    texts.Add("G90G00G17");
    kNcXYZIJK::Set(0, 0, kHomeZ, 0, 0, 0);
    kNcTool::Set(0, 0, 0, 2);
    kNcNumber::Set(0, 4);
    endX.Add(0);
    endY.Add(0);
    endZ.Add(kHomeZ);
    toolDiameter.Add(kNoToolDiameter);
    commentStates.Add(static_cast<int>(CommentState::None));
    rowFacts.push_back({});
    rowCount = 1;
    feedContextRows_ = 0;
}

void kNcGeometry::ResetExtents() {
    maxX = kUnsetMaxExtent;
    maxY = kUnsetMaxExtent;
    minX = kUnsetMinExtent;
    minY = kUnsetMinExtent;
}

void kNcGeometry::ReserveFor(int lines) {
    // Reserving exactly for every small reading would copy the whole table each time; the
    // columns double by themselves.
    if (lines < rowCount) {
        return;
    }
    const int rows = rowCount + lines;
    kNcXYZIJK::Reserve(rows);
    kNcGCode::Reserve(rows);
    kNcTool::Reserve(rows);
    kNcNumber::Reserve(rows);
    kNcFeed::Reserve(rows);
    for (kDoubleList* column : {&endX, &endY, &endZ, &toolDiameter}) {
        column->Reserve(rows);
    }
    commentStates.Reserve(rows);
    rowFacts.reserve(static_cast<std::size_t>(rows));
}

// ---- Reading ----

int kNcGeometry::ReadFile(const String& path, ProgressControl* progress, std::stop_token stop,
                          const MessagePump& pump) {
    TStringList lines;
    lines.LoadFromFile(path);
    return ReadLinesWithProgress(lines, progress, std::move(stop), pump);
}

int kNcGeometry::ReadLinesWithProgress(const TStringList& lines, ProgressControl* progress,
                                       std::stop_token stop, const MessagePump& pump) {
    const int count = lines.Count();
    const Color savedColor = progress != nullptr ? progress->GetColor() : 0;
    String savedText;
    String ofCount = FormatInt(count, 1);
    ofCount.insert(ofCount.begin(), '/');
    ReserveFor(count);
    texts.SetLineBreak(lines.LineBreak());
    for (int i = 0; i < count; ++i) {
        if (i == count - 1 && progress != nullptr) {
            savedText = progress->GetText();
            progress->SetText("Please wait a moment!");
        }
        if (pump) {
            pump();
        }
        if (stop.stop_requested()) {
            throw RunError(RunError::Kind::Stopped, "stopped while reading");
        }
        AddBlock(lines[i]);
        if (progress != nullptr) {
            progress->SetColor(clYellow);
            progress->SetText(FormatInt(i, 1) + ofCount);
        }
    }
    if (progress != nullptr) {
        progress->SetText(savedText);
        progress->SetColor(savedColor);
    }
    return rowCount;
}

int kNcGeometry::ReadLines(const TStringList& lines) {
    ReserveFor(lines.Count());
    texts.SetLineBreak(lines.LineBreak());
    for (int i = 0; i < lines.Count(); ++i) {
        AddBlock(lines[i]);
    }
    return rowCount;
}

int kNcGeometry::AddBlock(std::string_view line) {
    if (rowCount % kForgetEvery == 0) {
        ForgetWordsBefore(rowCount - 1);
    }
    // Plain feeds make up most of a finishing program.
    if (ReadsStraightFeeds()) {
        if (feedContextRows_ != rowCount) {
            feedContext_ = ContextForFeeds();
            feedContextRows_ = rowCount;
        }
        if (const std::optional<StraightFeed> feed = StraightFeedOf(line, feedContext_)) {
            AddStraightFeed(line, *feed);
            // After a straight feed only the tool's place differs for the next one.
            feedContext_.feedsWithoutG = true;
            feedContext_.commentState = CommentState::None;
            std::copy(std::begin(feed->end), std::end(feed->end), std::begin(feedContext_.end));
            feedContextRows_ = rowCount;
            return rowCount;
        }
    }
    return AddBlockInFull(line);
}

int kNcGeometry::AddStraightFeed(std::string_view line, const StraightFeed& feed) {
    // Each column as the whole way stores it for such a block: it writes nothing but its
    // axis words, G01 and N, in absolute mode, outside comments, with the tool outside a cycle.
    texts.Add(line);
    MotionCodes codes;
    codes.setsMotion = feed.SetsMotion();
    BlockLetters letters;
    letters.held = feed.axes << ('X' - 'A');
    letters.held |= feed.SetsMotion() ? BlockLetters::Of("G") : 0;
    letters.held |= feed.numberText.empty() ? 0 : BlockLetters::Of("N");
    rowFacts.push_back({RowKind::StraightFeed, codes, letters});
    kNcXYZIJK::ParseAxes(feed.text, feed.end);
    kNcTool::Carry();
    kNcNumber::ParseValueText(feed.numberText, feed.number);
    kNcFeed::Carry();
    kNcGCode::ParseMotion(feed.motionText, 1.0);
    toolDiameter.Add(toolDiameter.Get(rowCount - 1));
    cycle_.active = false;
    endX.Add(feed.end[0]);
    endY.Add(feed.end[1]);
    endZ.Add(feed.end[2]);
    WidenExtents(feed);
    for (int axis = 0; axis < 3; ++axis) {
        if ((feed.axes & (1u << axis)) != 0) {
            unknownSince[axis] = 0;
            unknownCause[axis] = UnknownCause::None;
        }
    }
    commentStates.Add(kAllCode);
    return ++rowCount;
}

int kNcGeometry::AddBlockInFull(std::string_view line) {
    const int row = rowCount;
    // Unbalanced delimiters end the program before the next line is read, so the table
    // never holds half a row.
    if (PreviousCommentState(row) == CommentState::Unbalanced) {
        throw RunError(RunError::Kind::UnbalancedComment, "the comment brackets ( ) do not balance",
                       row - 1, GetText(row - 1));
    }
    texts.Add(line);
    xGiven = false;
    yGiven = false;

    // A line in capitals without ";" is its own code text; others need theirs made.
    const bool allCode =
        IsAllCode(line, PreviousCommentState(row)) && !HoldsLowerCaseOrLineComment(line);
    const CommentState state = ReadCodeText(row, line, allCode);
    // The words of the block are found in one pass, and once more only when it is rewritten.
    const BlockWords written(working);
    SetAxisFlags(written);
    if (written.UnreadWordAt() != std::string_view::npos ||
        (!allCode && HoldsWord(GetLineComment(row)))) {
        unreadWordRows.push_back(row);
    }
    const ProgramJump jump = JumpOf(written);
    if (jump != ProgramJump::None && jumpsSince_ == 0) {
        jumpsSince_ = row;
    }
    if (jump == ProgramJump::Goto) {
        gotoRows.push_back(row);
    }
    const double previousEnd[] = {endX.Get(row - 1), endY.Get(row - 1), endZ.Get(row - 1)};
    SpecialBlock special = RewriteSpecialBlocks(
        working, written, {toolChangeCode, toolChangeX, toolChangeY, toolChangeZ}, previousEnd);
    if (special.dwell) {
        xGiven = false;
    }
    if (special.toolChange) {
        ResetExtents();
    }
    rowFacts.push_back({special.motionless ? RowKind::Motionless : RowKind::Other, special.codes,
                        written.Letters()});

    std::optional<BlockWords> rewrittenWords;
    if (special.rewritten) {
        rewrittenWords.emplace(working);
    }
    const BlockWords& words = rewrittenWords ? *rewrittenWords : written;
    kNcXYZIJK::Parse(words);
    kNcTool::Parse(words);
    kNcNumber::Parse(words);
    kNcFeed::Parse(words);
    kNcGCode::Parse(words);
    FollowModes(row, special);

    toolDiameter.Add(state == CommentState::None ? toolDiameter.Get(row - 1)
                                                 : ToolDiameterOf(row, GetCommentText(row)));
    EvaluateMotion(row, special, words);
    TrackKnownAxes(row, special);
    commentStates.Add(allCode ? kAllCode : static_cast<int>(state));
    return ++rowCount;
}

void kNcGeometry::ForgetRowsBefore(int row) {
    row = std::min(row, rowCount - 1);
    if (row <= firstFactsRow) {
        return;
    }
    texts.DropBefore(row);
    for (kDoubleList* column : {&endX, &endY, &endZ, &toolDiameter}) {
        column->DropBefore(row);
    }
    arcCentres_.erase(
        arcCentres_.begin(),
        std::lower_bound(arcCentres_.begin(), arcCentres_.end(), row,
                         [](const ArcCentre& centre, int at) { return centre.row < at; }));
    commentStates.DropBefore(row);
    ForgetWordsBefore(row);
    const int entry = row - 1;
    for (kNcWord* word : {&nonModal, &motion, &plane, &distanceMode, &radiusComp, &lengthComp,
                          &cycle, &returnLevel, &macroCall, &workOffset, &extraWorkOffset}) {
        word->DropBefore(entry);
    }
    feedValues.DropBefore(entry);
    givenFlags.DropBefore(entry);
    rowFacts.erase(rowFacts.begin(), rowFacts.begin() + (row - firstFactsRow));
    firstFactsRow = row;
    arcRows.erase(arcRows.begin(),
                  std::lower_bound(arcRows.begin(), arcRows.end(), row,
                                   [](const ArcMove& arc, int at) { return arc.row < at; }));
    for (std::vector<int>* rows : {&unformableArcRows, &unreadWordRows, &gotoRows}) {
        rows->erase(rows->begin(), std::lower_bound(rows->begin(), rows->end(), row));
    }
}

void kNcGeometry::ForgetWordsBefore(int row) {
    // S and the feed columns hold row n + 1 in entry n.
    const int entry = row - 1;
    for (kNcWord* word : {&x, &y, &z, &i, &j, &k, &t, &h, &d, &s, &n, &f}) {
        word->DropBefore(entry);
    }
    feedTexts.DropBefore(entry);
}

kNcGeometry::FeedContext kNcGeometry::ContextForFeeds() const {
    FeedContext context;
    const int last = rowCount - 1;
    if (last < 1) {
        return context;
    }
    context.commentState = GetCommentStateOf(last);
    // Without a G word the block feeds only in the mode of G01 outside a canned cycle.
    context.feeds = DistanceModeAt(last) == DistanceMode::Absolute &&
                    IsAllCode(std::string_view(), context.commentState);
    context.feedsWithoutG = GetMotion(last) == 1 && !IsCycle(last);
    context.end[0] = endX.Get(last);
    context.end[1] = endY.Get(last);
    context.end[2] = endZ.Get(last);
    return context;
}

std::optional<kNcGeometry::StraightFeed> kNcGeometry::StraightFeedOf(
    std::string_view line, const FeedContext& context) const {
    if (!context.feeds) {
        return std::nullopt;
    }
    StraightFeed feed;
    for (std::size_t at = 0; at < line.size();) {
        const char letter = line[at];
        if (letter == ' ') {
            ++at;
            continue;
        }
        if (letter == 'G') {
            const std::string_view value = ValueTextAt(line, at + 1);
            if (feed.SetsMotion() || (value != "01" && value != "1")) {
                return std::nullopt;
            }
            feed.motionText = value;
            at += 1 + value.size();
            continue;
        }
        if (letter == 'N') {
            const ValueRead value = ReadValueAt(line, at + 1);
            if (!feed.numberText.empty() || value.text.empty() || value.text.front() == '$') {
                return std::nullopt;
            }
            feed.numberText = value.text;
            feed.number = value.value;
            at += 1 + value.text.size();
            continue;
        }
        const unsigned axis = static_cast<unsigned>(letter - 'X');
        if (axis > 2 || (feed.axes & (1u << axis)) != 0) {
            return std::nullopt;
        }
        const ValueRead value = ReadValueAt(line, at + 1);
        // A number that runs on (X1.2.3) ends the walk at its next character; one with no
        // digit (X-) is left to the whole way, which refuses it.
        const std::size_t size = value.text.size();
        if (size == 0 || value.text.front() == '$' ||
            (!IsDigit(value.text.back()) && (size == 1 || !IsDigit(value.text[size - 2])))) {
            return std::nullopt;
        }
        feed.axes |= 1u << axis;
        feed.text[axis] = value.text;
        feed.end[axis] = value.value;
        at += 1 + value.text.size();
    }
    // The characters read above start no delimiter unless the comment settings make them.
    if ((!feed.SetsMotion() && !context.feedsWithoutG) ||
        (feedCharsStartDelimiters && !IsAllCode(line, context.commentState))) {
        return std::nullopt;
    }
    for (int axis = 0; axis < 3; ++axis) {
        if ((feed.axes & (1u << axis)) == 0) {
            feed.end[axis] = context.end[axis];
        }
    }
    feed.xGiven = StartsPosition(feed.text[0]);
    feed.yGiven = StartsPosition(feed.text[1]);
    return feed;
}

std::optional<kNcGeometry::StraightFeed> kNcGeometry::StraightFeedNext(
    std::string_view line) const {
    if (!ReadsStraightFeeds()) {
        return std::nullopt;
    }
    return StraightFeedOf(line, ContextForFeeds());
}

void kNcGeometry::WidenExtents(const StraightFeed& feed) {
    if (feed.xGiven) {
        Widen(minX, maxX, feed.end[0], feed.end[0]);
    }
    if (feed.yGiven) {
        Widen(minY, maxY, feed.end[1], feed.end[1]);
    }
}

void kNcGeometry::SetAxisFlags(const BlockWords& code) {
    const std::size_t firstG = code.Find('G');
    if (firstG != std::string_view::npos && Contains(code.Block().substr(firstG), "G28")) {
        return;
    }
    xGiven = AxisGiven(code, 'X');
    yGiven = AxisGiven(code, 'Y');
}

double kNcGeometry::ToolDiameterOf(int row, std::string_view commentText) const {
    const String comment = RemoveBlanks(UpperCase(commentText));
    bool keyFound = false;
    double diameter = kNoToolDiameter;
    for (const String& key : diameterKeys) {
        if (Contains(comment, key)) {
            diameter = NumberAfter(comment, key);
            keyFound = true;
        }
    }
    for (const String& key : radiusKeys) {
        keyFound = keyFound || Contains(comment, key);
    }
    return keyFound ? diameter : toolDiameter.Get(row - 1);
}

// ---- Motion ----

void kNcGeometry::EvaluateMotion(int row, const SpecialBlock& special, const BlockWords& words) {
    const int previous = row - 1;
    const double start[] = {endX.Get(previous), endY.Get(previous), endZ.Get(previous)};
    const kNcWord* axisWords[] = {&x, &y, &z};
    const bool incremental = DistanceModeAt(row) == DistanceMode::Incremental;
    // The axes the block gives a value: not a letter without one, nor those filled in on the
    // return to absolute mode, which only repeat where the tool is, nor those whose value the
    // control computes.
    unsigned written = 0;
    for (int axis = 0; axis < 3; ++axis) {
        if (!words.ValueText(kAxisLetters[axis]).empty()) {
            written |= 1u << axis;
        }
    }
    written &= ~(special.filledAxes | special.unreadableAxes);
    double end[3];
    for (int axis = 0; axis < 3; ++axis) {
        const bool given = (written & (1u << axis)) != 0;
        if (special.coordinateSetting) {
            // The values named are where the tool now is, in either distance mode.
            end[axis] = given ? axisWords[axis]->Get(row) : start[axis];
        } else if (special.motionless || !given) {
            end[axis] = start[axis];
        } else if (incremental) {
            end[axis] = start[axis] + axisWords[axis]->Get(row);
        } else {
            end[axis] = axisWords[axis]->Get(row);
        }
    }
    FollowCannedCycle(row, special, words, start, end);
    endX.Add(end[0]);
    endY.Add(end[1]);
    endZ.Add(end[2]);
    if (xGiven) {
        Widen(minX, maxX, end[0], end[0]);
    }
    if (yGiven) {
        Widen(minY, maxY, end[1], end[1]);
    }
    if (IsArc(MotionAt(row))) {
        // A dwell moves on no arc, whatever offsets it holds.
        EvaluateArc(row, words, written, special.namedAxes & ~special.unreadableAxes,
                    special.positionsAxes && !special.holdsDwell);
    }
}

void kNcGeometry::EvaluateArc(int row, const BlockWords& words, unsigned writtenAxes,
                              unsigned namedAxes, bool positionsAxes) {
    const int previous = row - 1;
    const Plane arcPlane = PlaneOf(TruncateToInt(plane.Get(row)));
    const Frame frame = FrameOf(arcPlane);
    const bool clockwise = MotionAt(row) == Motion::ClockwiseArc;
    const kDoubleList* ends[] = {&endX, &endY, &endZ};
    const kNcWord* offsets[] = {&i, &j, &k};
    // The plane's axes in drawing order (a, b): X before Z for G18, so its (X, Z) coordinates
    // are the mirror of its right-handed frame (Z, X).
    const bool mirrored = arcPlane == Plane::ZX;
    const int axisA = mirrored ? frame.v : frame.u;
    const int axisB = mirrored ? frame.u : frame.v;
    const double sA = ends[axisA]->Get(previous);
    const double sB = ends[axisB]->Get(previous);
    const double eA = ends[axisA]->Get(row);
    const double eB = ends[axisB]->Get(row);
    const kNcWord& offsetA = *offsets[axisA];
    const kNcWord& offsetB = *offsets[axisB];
    double p = offsetA.Get(row);
    double q = offsetB.Get(row);
    double r = Hypot(p, q);

    const bool moving = IsMove(row);
    const bool offsetsWritten =
        !offsetA.ExtractValueText(words).empty() || !offsetB.ExtractValueText(words).empty();
    const std::string_view rText = words.ValueText('R');
    bool centresDisagree = false;
    if (!rText.empty() && (moving || offsetsWritten)) {
        const CentreFromR centre =
            CentreOfRadiusArc(sA, sB, eA, eB, TextToNumber(rText, 1), clockwise, mirrored);
        if (!offsetsWritten && centre.formed) {
            p = centre.a - sA;
            q = centre.b - sB;
            r = centre.radius;
        }
        // One control takes R, another I/J/K, another stops: only the same centre is safe.
        const double apart = Hypot(centre.a - (sA + p), centre.b - (sB + q));
        centresDisagree = offsetsWritten && !(centre.formed && apart <= kCentresAgree);
    }
    const bool planarMotion = sA != eA || sB != eB;
    if (moving && r == 0 && (planarMotion || !rText.empty())) {
        unformableArcRows.push_back(row);
    }

    const double cA = sA + p;
    const double cB = sB + q;
    arcCentres_.push_back({row,
                           {arcPlane == Plane::YZ ? 0.0 : cA,
                            arcPlane == Plane::YZ   ? cA
                            : arcPlane == Plane::ZX ? 0.0
                                                    : cB,
                            arcPlane == Plane::XY ? 0.0 : cB},
                           r});

    const bool clockwiseInAB = mirrored ? !clockwise : clockwise;
    const ArcBox box = BoxOfArc(sA, sB, eA, eB, cA, cB, r, clockwiseInAB);
    const bool updateA = arcPlane == Plane::YZ ? yGiven : xGiven;
    if (updateA) {
        double& high = arcPlane == Plane::YZ ? maxY : maxX;
        double& low = arcPlane == Plane::YZ ? minY : minX;
        Widen(low, high, box.aMin, box.aMax);
    }
    if (arcPlane == Plane::XY && yGiven) {
        Widen(minY, maxY, box.bMin, box.bMax);
    }

    const bool fullCircle =
        r != 0 && std::fabs(eA - sA) <= kSamePoint && std::fabs(eB - sB) <= kSamePoint;
    // The first line has no known start: the conversion refuses it if it moves on an arc. A
    // block that names no arc word (a tool change while G02 is in force) moves by itself.
    // A reference return, a machine move, a setting or a tool change moves by its own rules.
    const bool namesArcWords = namedAxes != 0 || offsetsWritten || !rText.empty();
    if (row < 2 || !namesArcWords || !positionsAxes || IsMotionless(row) || IsCycle(row)) {
        return;
    }
    // From a start the table does not know, an arc that seems to end where it starts may
    // move all the same: it is recorded, to be refused.
    if (moving || fullCircle || StartUnknownOf(row, frame, writtenAxes).first != 0) {
        RecordArcRow(row, frame, writtenAxes, fullCircle, centresDisagree);
    }
}

std::pair<int, UnknownCause> kNcGeometry::StartUnknownOf(int row, const Frame& frame,
                                                         unsigned writtenAxes) const {
    if (DistanceModeAt(row) == DistanceMode::Incremental) {
        return {0, UnknownCause::None};
    }
    // An absolute arc needs its start in the plane, and its start height when it names one.
    const bool normalWritten = (writtenAxes & (1u << frame.normal)) != 0;
    for (const int axis : {frame.u, frame.v, frame.normal}) {
        if (unknownSince[axis] != 0 && (axis != frame.normal || normalWritten)) {
            return {unknownSince[axis], unknownCause[axis]};
        }
    }
    return {0, UnknownCause::None};
}

void kNcGeometry::RecordArcRow(int row, const Frame& frame, unsigned writtenAxes, bool fullCircle,
                               bool centresDisagree) {
    const bool incremental = DistanceModeAt(row) == DistanceMode::Incremental;
    const kNcWord* words[] = {&x, &y, &z};
    const kDoubleList* ends[] = {&endX, &endY, &endZ};
    const int normal = frame.normal;
    const bool normalWritten = (writtenAxes & (1u << normal)) != 0;
    // Judged on the program's own numbers: what sums of increments leave in the last bits
    // does not make a flat arc a helix.
    const double normalMove = incremental ? words[normal]->Get(row)
                                          : words[normal]->Get(row) - ends[normal]->Get(row - 1);
    const bool helix = normalWritten && std::fabs(normalMove) > kSameHeight;

    ArcMove arc;
    arc.row = row;
    arc.plane = PlaneOf(GetPlane(row));
    arc.frame = frame;
    for (int axis = 0; axis < 3; ++axis) {
        arc.start[axis] = ends[axis]->Get(row - 1);
        arc.end[axis] = ends[axis]->Get(row);
        arc.axisWords[axis] = words[axis]->Get(row);
    }
    const ArcCentre& centre = arcCentres_.back();
    for (const int axis : {frame.u, frame.v}) {
        arc.centre[axis] = centre.centre[axis];
    }
    arc.radius = centre.radius;
    arc.clockwise = MotionAt(row) == Motion::ClockwiseArc;
    arc.fullCircle = fullCircle;
    arc.helix = helix;
    arc.incremental = incremental;
    arc.blockDelete = StartsWithBlockDelete(texts[row]);
    std::tie(arc.startUnknownRow, arc.startUnknownCause) = StartUnknownOf(row, frame, writtenAxes);
    const std::pair<ChordlessMode, int> modes[] = {
        {ChordlessMode::Polar, polarSince_},
        {ChordlessMode::Scaling, scalingSince_},
        {ChordlessMode::InverseTime, inverseTimeSince_},
        {ChordlessMode::AbsoluteCentres, absoluteCentresSince_},
        {ChordlessMode::Jumps, jumpsSince_}};
    for (const auto& [mode, since] : modes) {
        if (since != 0) {
            arc.chordless = mode;
            arc.chordlessSince = since;
            break;
        }
    }
    arc.centresDisagree = centresDisagree;
    arcRows.push_back(arc);
}

void kNcGeometry::FollowCannedCycle(int row, const SpecialBlock& special, const BlockWords& words,
                                    const double* start, double* end) {
    const bool drills = IsCycle(row) && !special.motionless && special.namedAxes != 0;
    if (!drills) {
        cycle_.active = IsCycle(row) && cycle_.active;
        return;
    }
    const Frame frame = FrameOf(PlaneOf(GetPlane(row)));
    const int drillAxis = frame.normal;
    if (!cycle_.active) {
        cycle_ = CycleState{};
        cycle_.active = true;
        cycle_.initialLevel = start[drillAxis];
        cycle_.initialKnown = unknownSince[drillAxis] == 0;
    }
    // K (L on older controls) repeats the hole, in G91 a step further each time; K0 only
    // stores the cycle, and the tool stays.
    const std::string_view repeatText =
        words.ValueText('K').empty() ? words.ValueText('L') : words.ValueText('K');
    const int repeats = repeatText.empty() ? 1 : TruncateToInt(ValueOfText(repeatText));
    cycle_.drillsNothing = repeats <= 0;
    if (cycle_.drillsNothing) {
        std::copy(start, start + 3, end);
    } else if (DistanceModeAt(row) == DistanceMode::Incremental) {
        for (const int axis : {frame.u, frame.v}) {
            end[axis] = start[axis] + repeats * (end[axis] - start[axis]);
        }
    }
    const std::string_view rText = words.ValueText('R');
    if (!rText.empty()) {
        const double r = ValueOfText(rText);
        // In incremental mode R is the distance from the initial level.
        const bool incremental = DistanceModeAt(row) == DistanceMode::Incremental;
        cycle_.rLevel = incremental ? cycle_.initialLevel + r : r;
        cycle_.rKnown = !incremental || cycle_.initialKnown;
        cycle_.rGiven = true;
    }
    // The hole is drilled, then the tool goes back up: to the R level with G99, to the
    // level it started from with G98 (or to R when that lies higher).
    const bool toR = TruncateToInt(returnLevel.Get(row)) == 99;
    if (!cycle_.rGiven) {
        cycle_.returnKnown = false;
        return;
    }
    if (cycle_.drillsNothing) {
        return;
    }
    end[drillAxis] = toR ? cycle_.rLevel : std::max(cycle_.initialLevel, cycle_.rLevel);
    cycle_.returnKnown = toR ? cycle_.rKnown : cycle_.initialKnown && cycle_.rKnown;
}

void kNcGeometry::FollowModes(int row, SpecialBlock& special) {
    // Where the tool stands in the coordinates of another work offset, the table cannot know.
    if (special.namesWorkOffset && (workOffset.Get(row) != workOffset.Get(row - 1) ||
                                    extraWorkOffset.Get(row) != extraWorkOffset.Get(row - 1))) {
        special.shiftedAxes = 0b111;
    }
    if (special.polar != ModeSwitch::Kept) {
        polarSince_ = special.polar == ModeSwitch::On ? row : 0;
    }
    if (special.scaling != ModeSwitch::Kept) {
        scalingSince_ = special.scaling == ModeSwitch::On ? row : 0;
    }
    if (special.inverseTime != ModeSwitch::Kept) {
        inverseTimeSince_ = special.inverseTime == ModeSwitch::On ? row : 0;
    }
    if (special.absoluteCentres != ModeSwitch::Kept) {
        absoluteCentresSince_ = special.absoluteCentres == ModeSwitch::On ? row : 0;
    }
    // The control converts the position to the new unit; the table keeps the old numbers.
    if (special.inch != ModeSwitch::Kept) {
        if (inch_ != ModeSwitch::Kept && inch_ != special.inch) {
            special.shiftedAxes = 0b111;
            special.shiftCause = UnknownCause::UnitChange;
        }
        if (inch_ == ModeSwitch::Kept) {
            inchProgram_ = special.inch == ModeSwitch::On;
        }
        inch_ = special.inch;
    }
}

void kNcGeometry::TrackKnownAxes(int row, const SpecialBlock& special) {
    const bool absolute = DistanceModeAt(row) == DistanceMode::Absolute;
    for (int axis = 0; axis < 3; ++axis) {
        const unsigned bit = 1u << axis;
        const bool readable = (special.namedAxes & ~special.unreadableAxes & bit) != 0;
        // In polar coordinates the axis words are no place in the table's coordinates.
        if ((special.shiftedAxes & bit) != 0 || (polarSince_ != 0 && readable)) {
            unknownSince[axis] = row;
            unknownCause[axis] = (special.shiftedAxes & bit) != 0 ? special.shiftCause
                                                                  : UnknownCause::CoordinateSystem;
        }
        if (readable && polarSince_ == 0 &&
            (special.coordinateSetting || (absolute && special.positionsAxes))) {
            unknownSince[axis] = 0;
            unknownCause[axis] = UnknownCause::None;
        }
        if ((special.unknownAxes & bit) != 0) {
            unknownSince[axis] = row;
            unknownCause[axis] = special.cause;
        }
    }
    // A drilling cycle leaves the tool at its return level, which the table knows when its
    // R level and, for G98, the level it started from are known.
    if (IsCycle(row) && !special.motionless && special.namedAxes != 0 && !cycle_.drillsNothing) {
        const int drillAxis = FrameOf(PlaneOf(GetPlane(row))).normal;
        if (cycle_.returnKnown) {
            unknownSince[drillAxis] = 0;
            unknownCause[drillAxis] = UnknownCause::None;
        } else {
            unknownSince[drillAxis] = row;
            unknownCause[drillAxis] = UnknownCause::CannedCycle;
        }
    }
}

bool kNcGeometry::IsMove(int row) const {
    row = LastRowFor(row);
    return row > 1 && MovesFromPrevious(row);
}

bool kNcGeometry::MovesFromPrevious(int row) const {
    row = LastRowFor(row);
    if (row < 1 || IsMotionless(row)) {
        return false;
    }
    const double distance = Distance(endX.Get(row - 1), endY.Get(row - 1), endZ.Get(row - 1),
                                     endX.Get(row), endY.Get(row), endZ.Get(row));
    return !IsZero(distance, 14);
}

const ArcMove* kNcGeometry::GetArc(int row) const {
    row = LastRowFor(row);
    // The converter asks for the row just read: the last arc, or none.
    if (arcRows.empty() || arcRows.back().row <= row) {
        return arcRows.empty() || arcRows.back().row != row ? nullptr : &arcRows.back();
    }
    const auto found = std::lower_bound(arcRows.begin(), arcRows.end(), row,
                                        [](const ArcMove& arc, int at) { return arc.row < at; });
    return found == arcRows.end() || found->row != row ? nullptr : &*found;
}

bool kNcGeometry::IsArcUnformable(int row) const {
    return std::binary_search(unformableArcRows.begin(), unformableArcRows.end(), LastRowFor(row));
}

bool kNcGeometry::HoldsUnreadWord(int row) const {
    return std::binary_search(unreadWordRows.begin(), unreadWordRows.end(), LastRowFor(row));
}

bool kNcGeometry::JumpsToLabel(int row) const {
    return std::binary_search(gotoRows.begin(), gotoRows.end(), LastRowFor(row));
}

// ---- Accessors ----

kNcGeometry::ArcCentre kNcGeometry::ArcCentreOf(int row) const {
    const int at = std::clamp(LastRowFor(row), firstFactsRow, rowCount - 1);
    const auto found =
        std::lower_bound(arcCentres_.begin(), arcCentres_.end(), at,
                         [](const ArcCentre& centre, int wanted) { return centre.row < wanted; });
    return found != arcCentres_.end() && found->row == at ? *found : ArcCentre{};
}
double kNcGeometry::GetCenterX(int row) const {
    return ArcCentreOf(row).centre[0];
}
double kNcGeometry::GetCenterY(int row) const {
    return ArcCentreOf(row).centre[1];
}
double kNcGeometry::GetCenterZ(int row) const {
    return ArcCentreOf(row).centre[2];
}
double kNcGeometry::GetRadius(int row) const {
    return ArcCentreOf(row).radius;
}
double kNcGeometry::GetToolDiameter(int row) const {
    return toolDiameter.Get(LastRowFor(row));
}
bool kNcGeometry::IsG00(int row) const {
    return MotionAt(row) == Motion::Rapid;
}
bool kNcGeometry::IsG01(int row) const {
    return MotionAt(row) == Motion::Feed;
}
bool kNcGeometry::IsG02(int row) const {
    return MotionAt(row) == Motion::ClockwiseArc;
}
bool kNcGeometry::IsG03(int row) const {
    return MotionAt(row) == Motion::CounterClockwiseArc;
}

int kNcGeometry::GetCompensation(int row) const {
    const int code = TruncateToInt(radiusComp.Get(LastRowFor(row)));
    return code == 40 ? 0 : code;
}

int kNcGeometry::GetPlane(int row) const {
    return TruncateToInt(plane.Get(row));
}

CommentState kNcGeometry::GetCommentStateOf(int row) const {
    return StoredCommentState(commentStates.Get(LastRowFor(row)));
}

String kNcGeometry::GetText(int row) const {
    return texts.Strings(row);
}

// ---- Comments ----

CommentState kNcGeometry::PreviousCommentState(int row) const {
    return row < 1 ? CommentState::None : StoredCommentState(commentStates.Get(row - 1));
}

CommentState kNcGeometry::CommentStateOf(std::string_view line, std::string_view open,
                                         std::string_view close, int row) const {
    return CommentStateOfLine(line, open, close, PreviousCommentState(row));
}

String kNcGeometry::StripComment(std::string_view line, std::string_view open,
                                 std::string_view close, int row) const {
    return StripCommentOfLine(line, open, close, PreviousCommentState(row));
}

String kNcGeometry::ExtractComment(std::string_view line, std::string_view open,
                                   std::string_view close, int row) const {
    return ExtractCommentOfLine(line, open, close, PreviousCommentState(row));
}

CommentState kNcGeometry::GetCommentState(int row) const {
    return CommentStateAfter(texts[row], PreviousCommentState(row));
}

CommentState kNcGeometry::CommentStateAfter(std::string_view line,
                                            CommentState previousState) const {
    CommentState state = CommentStateOfLine(line, commentOpen[0], commentClose[0], previousState);
    int last = 0;
    for (int pair = 1; pair < 3; ++pair) {
        if (ClosesAll(state) && !commentOpen[pair].empty()) {
            const String rest =
                StripCommentOfLine(line, commentOpen[last], commentClose[last], previousState);
            if (!rest.empty()) {
                state =
                    CommentStateOfLine(rest, commentOpen[pair], commentClose[pair], previousState);
                last = pair;
            }
        }
    }
    return state;
}

bool kNcGeometry::IsAllCode(std::string_view line, CommentState previousState) const {
    // Most lines hold no character a delimiter starts with: no comment opens, closes or goes
    // on in them, and the whole line is code. An empty first opening delimiter would make
    // every line comment, so that case takes the general walk.
    return ClosesAll(previousState) && !commentOpen[0].empty() &&
           std::none_of(delimiterStarts.begin(), delimiterStarts.end(),
                        [line](char start) { return line.find(start) != std::string_view::npos; });
}

CommentState kNcGeometry::ReadCodeText(int row, std::string_view line, bool allCode) {
    if (allCode) {
        working.assign(line);
        return CommentState::None;
    }
    working = GetCodeText(row);
    return GetCommentState(row);
}

std::string_view kNcGeometry::CodeTextOf(int row, String& storage) const {
    if (commentStates.Get(row) == kAllCode) {
        return texts[row];
    }
    storage = GetCodeText(row);
    return storage;
}

std::string_view kNcGeometry::WrittenCodeTextOf(int row, String& storage) const {
    if (commentStates.Get(row) == kAllCode) {
        return texts[row];
    }
    storage = GetWrittenCodeText(row);
    return storage;
}

String kNcGeometry::GetCodeText(int row) const {
    String code = GetWrittenCodeText(row);
    for (char& c : code) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return code;
}

String kNcGeometry::GetLineComment(int row) const {
    // A line that is all code holds no ";". A row being read has no state stored yet.
    if (row < rowCount && commentStates.Get(row) == kAllCode) {
        return {};
    }
    const String code = CodeWithLineComment(row);
    const std::size_t semicolon = code.find(';');
    if (semicolon == String::npos) {
        return {};
    }
    return code.substr(semicolon, code.find_last_not_of(" \t") + 1 - semicolon);
}

String kNcGeometry::GetWrittenCodeText(int row) const {
    String code = CodeWithLineComment(row);
    const std::size_t semicolon = code.find(';');
    if (semicolon != String::npos) {
        code.resize(semicolon);
    }
    return code;
}

String kNcGeometry::CodeWithLineComment(int row) const {
    const CommentState previous = PreviousCommentState(row);
    String code = StripComment(texts[row], commentOpen[0], commentClose[0], row);
    for (int pair = 1; pair < 3; ++pair) {
        if (ClosesAll(previous) && !commentOpen[pair].empty() && !code.empty()) {
            code = StripComment(code, commentOpen[pair], commentClose[pair], row);
        }
    }
    return code;
}

String kNcGeometry::GetCommentText(int row) const {
    // A row being read has no state stored yet.
    if (row < rowCount && commentStates.Get(row) == kAllCode) {
        return {};
    }
    const CommentState previous = PreviousCommentState(row);
    const std::string_view line = texts[row];
    String comments = ExtractComment(line, commentOpen[0], commentClose[0], row);
    int last = 0;
    for (int pair = 1; pair < 3; ++pair) {
        if (ClosesAll(previous) && !commentOpen[pair].empty()) {
            const String rest = StripComment(line, commentOpen[last], commentClose[last], row);
            if (!rest.empty()) {
                comments += ExtractComment(rest, commentOpen[pair], commentClose[pair], row);
                last = pair;
            }
        }
    }
    return comments;
}

}  // namespace chordmill
