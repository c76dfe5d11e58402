/*
 * Gathers helpers for paths and files, text, numbers and plane geometry. The path functions take
 * their parts from SplitPath. Numbers are read by removing blanks, finding where the number starts
 * and handing the rest to ReadDecimal. They are written by rounding to whole units of the last
 * decimal where a quick product is sure of the result, and otherwise by printing exact digits and
 * correcting halves; RoundToUnits reads those printed digits back, so both ways round alike. The
 * only state kept between calls is constant tables.
 */
#include "util/Utility.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/Messages.h"
#include "util/UnitsText.h"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kIdeographicSpace = "\xE3\x80\x80";

bool IsSeparator(char c) {
    return c == '/' || c == '\\';
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool StartsNumber(char c) {
    return IsDigit(c) || c == '+' || c == '-' || c == '.';
}

// Only the letter and colon are looked at, so "C:name" without a separator has a drive too.
bool HasDrive(std::string_view path) {
    return path.size() >= 2 && path[1] == ':' &&
           ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
}

// 1-based position of needle in text, 0 when absent or when needle is empty.
int Pos(std::string_view needle, std::string_view text) {
    if (needle.empty()) {
        return 0;
    }
    const std::size_t found = text.find(needle);
    return found == std::string_view::npos ? 0 : static_cast<int>(found) + 1;
}

bool HasBlank(std::string_view text) {
    return text.find_first_of(" \t") != std::string_view::npos ||
           text.find(kIdeographicSpace) != std::string_view::npos;
}

// Reads the longest decimal number at the start of text: sign, digits, point, digits, exponent.
// A lone sign or point reads as 0. Too large a number reads as infinity, too small as zero.
double ReadDecimal(std::string_view text) {
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    const std::size_t mantissa = i;
    std::size_t digits = 0;
    // Needed because from_chars reports too large and too small with the same error; the sign of
    // this estimate tells them apart. "123.4" gives 3 and "0.001" gives -2.
    int magnitude = 0;  // decimal exponent of the leading digit, roughly
    bool leading = true;
    bool afterPoint = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (IsDigit(c)) {
            ++digits;
            if (leading && c != '0') {
                leading = false;
            }
            if (!afterPoint && !leading) {
                ++magnitude;
            } else if (afterPoint && leading) {
                --magnitude;
            }
        } else if (c == '.' && !afterPoint) {
            afterPoint = true;
        } else {
            break;
        }
    }
    // Without a digit there is nothing for from_chars to read, so "+", "." and "-." end here; a
    // minus is kept as negative zero.
    if (digits == 0) {
        return negative ? -0.0 : 0.0;
    }
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) {
            ++j;
        }
        // An e counts as an exponent only when a digit follows, after a sign or not. Otherwise i
        // stays on the e and the number ends before it: "2em" reads as 2.
        if (j < text.size() && IsDigit(text[j])) {
            while (j < text.size() && IsDigit(text[j])) {
                ++j;
            }
            int exponent = 0;
            // from_chars takes a minus but no plus, so a plus is stepped over.
            const std::size_t e = text[i + 1] == '+' ? i + 2 : i + 1;
            if (std::from_chars(text.data() + e, text.data() + j, exponent).ec != std::errc()) {
                // An exponent too long for an int is replaced by one far outside the range of a
                // double; only its sign matters below.
                exponent = text[i + 1] == '-' ? -100000 : 100000;
            }
            magnitude += exponent;
            i = j;
        }
    }
    double value = 0.0;
    // Starts after the sign, because from_chars would reject a plus; the minus is applied at the
    // end.
    const auto result = std::from_chars(text.data() + mantissa, text.data() + i, value);
    if (result.ec == std::errc::result_out_of_range) {
        // from_chars leaves value alone when out of range, so the result is set here: "1e400" has
        // magnitude 401 and becomes infinity, "1e-400" has -399 and becomes zero.
        value = magnitude > 0 ? HUGE_VAL : 0.0;
    }
    return negative ? -value : value;
}

double NumberAfterWithoutBlanks(std::string_view text, std::string_view prefix) {
    if (text.empty()) {
        return 0.0;
    }
    const int p = Pos(prefix, text);
    // For a prefix that is found this is the position just after it: in "ab=12" with "b=", p is 2
    // and start is 4, which leaves "12". An empty prefix gives 1, the whole text.
    const int start = std::max(1, p + static_cast<int>(prefix.size()));
    if (static_cast<std::size_t>(start) > text.size()) {
        return 0.0;
    }
    std::string_view rest = text.substr(start - 1);
    std::size_t first = 0;
    // Other characters before the number are passed over, so "R12" reads as 12. The first sign or
    // point ends the search even if no digit follows: "a-b7" reads as zero, not 7.
    while (first < rest.size() && !StartsNumber(rest[first])) {
        ++first;
    }
    if (first == rest.size()) {
        return 0.0;
    }
    return ReadDecimal(rest.substr(first));
}

// The double nearest to ten to the power -digits.
double PowerOfTenBelowOne(int digits) {
    // Built once, on the first call. Parsing the text "1e-3" gives the nearest double, which
    // computing a power need not do.
    static const std::array<double, 64> table = [] {
        std::array<double, 64> bounds{};
        for (int d = 0; d < 64; ++d) {
            const std::string text = "1e-" + std::to_string(d);
            std::from_chars(text.data(), text.data() + text.size(), bounds[d]);
        }
        return bounds;
    }();
    if (digits >= 0 && digits < 64) {
        return table[digits];
    }
    // Reached for 64 digits and more, and for negative digits, where the result is above one: -2
    // gives 100.
    return std::pow(10.0, -digits);
}

// Adds one unit of the last digit to the number written in text[0, length), keeping its sign.
std::size_t IncrementMagnitude(char* text, std::size_t length) {
    // Works from the last digit towards the first, carrying through nines and stepping over the
    // point: "1.29" becomes "1.30". When the carry runs out of digits, the text grows by one:
    // "-9.99" becomes "-10.00". The caller's buffer must have room for that extra character.
    std::size_t i = length;
    while (i > 0) {
        --i;
        char& c = text[i];
        if (c == '.') {
            continue;
        }
        if (c == '-') {
            // Back to the first digit, so that the new 1 goes in after the sign.
            ++i;
            break;
        }
        if (c == '9') {
            c = '0';
            if (i == 0) {
                break;
            }
            continue;
        }
        ++c;
        return length;
    }
    // Every digit carried: a new leading 1 at position i (after any sign).
    std::memmove(text + i + 1, text + i, length - i);
    text[i] = '1';
    return length + 1;
}

}  // namespace

// ---- Files and paths ----

bool IsDirectory(const String& path) {
    // With an error code is_directory does not throw; a path that is missing or cannot be looked
    // up answers false.
    std::error_code ec;
    return !path.empty() && fs::is_directory(path, ec);
}

// The four parts joined in order give the path back, because folder keeps its last separator and
// ext its point: "C:\a\b.tar.gz" splits into "C:", "\a\", "b.tar" and ".gz". None of the outputs
// may be the path string itself, since rest keeps viewing it while they are written.
void SplitPath(const String& path, String& drive, String& folder, String& base, String& ext) {
    std::string_view rest(path);
    drive.clear();
    if (HasDrive(rest)) {
        drive = String(rest.substr(0, 2));
        rest.remove_prefix(2);
    }
    std::size_t cut = 0;
    for (std::size_t i = 0; i < rest.size(); ++i) {
        if (IsSeparator(rest[i])) {
            cut = i + 1;
        }
    }
    folder = String(rest.substr(0, cut));
    const std::string_view name = rest.substr(cut);
    // Searched in the name alone, so a point in a folder does not count: "a.b/c" has no extension.
    // A name such as ".profile" is all extension, with an empty base.
    const std::size_t point = name.rfind('.');
    if (point == std::string_view::npos) {
        base = String(name);
        ext.clear();
    } else {
        base = String(name.substr(0, point));
        ext = String(name.substr(point));
    }
}

// Gives the folder without its last separator: "a/b.txt" gives "a", "/b.txt" gives "/", and a bare
// name gives an empty string.
String PathDir(const String& path) {
    String drive, folder, base, ext;
    SplitPath(path, drive, folder, base, ext);
    if (folder.size() > 1) {
        folder.pop_back();  // a root keeps its separator
    }
    return drive + folder;
}

String PathName(const String& path) {
    String drive, folder, base, ext;
    SplitPath(path, drive, folder, base, ext);
    return base + ext;
}

String PathExt(const String& path) {
    String drive, folder, base, ext;
    SplitPath(path, drive, folder, base, ext);
    return ext;
}

String PathBase(const String& path) {
    String drive, folder, base, ext;
    SplitPath(path, drive, folder, base, ext);
    return base;
}

String JoinPath(const String& folder, const String& name) {
    // Without this, a name with no folder would get a leading separator and point to the root.
    if (folder.empty()) {
        return name;
    }
    if (IsSeparator(folder.back())) {
        return folder + name;
    }
    return folder + '/' + name;
}

// On Linux /proc/self/exe links to the running program. If it cannot be read, the current folder
// stands in. Both results end in a separator, so a file name can be appended directly.
String ExeFolder() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) {
        return "./";
    }
    return exe.parent_path().string() + '/';
}

// Counts up until a name is free: "out/a.txt" with suffix "x" tries "a_x01.txt", then "a_x02.txt",
// and after 99 the number simply gets longer. The result is the name alone, without the folder it
// was tested in.
String UniqueFileName(const String& path, const String& suffix) {
    const String folder = PathDir(path);
    const String base = PathBase(path);
    const String ext = PathExt(path);
    for (int n = 1;; ++n) {
        String name = base + "_" + suffix + FormatInt(n, 2) + ext;
        std::error_code ec;
        // Any entry of that name counts as taken: a folder could not be written over either.
        if (!fs::exists(JoinPath(folder, name), ec)) {
            return name;
        }
    }
}

// Binary mode hands over the bytes as they are in the file. On success the caller owns the file
// and must close it; on failure file is null.
bool OpenTextFile(std::FILE*& file, const String& path) {
    file = std::fopen(path.c_str(), "rb");
    return file != nullptr;
}

std::int64_t FileSizeOf(const String& path) {
    // A folder or a device would open, or block, without being a program file.
    struct stat info {};
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return -1;
    }
    // Opened only to learn whether the file can be read; the size comes from stat. An unreadable
    // file thus answers -1, as a missing one does.
    std::FILE* file = nullptr;
    if (!OpenTextFile(file, path)) {
        return -1;
    }
    std::fclose(file);
    return static_cast<std::int64_t>(info.st_size);
}

bool LoadTextFile(TStringList& dest, const String& path) {
    std::error_code ec;
    // Tested before anything is read, so dest is untouched when path is no regular file.
    if (!fs::is_regular_file(path, ec)) {
        return false;
    }
    TStringList lines;
    lines.LoadFromFile(path);
    dest.AddStrings(lines);
    return true;
}

// ---- Text ----

int FindText(std::string_view text, std::string_view pattern) {
    const std::size_t found = text.find(pattern);
    return found == std::string_view::npos ? -1 : static_cast<int>(found);
}

String ReplaceFirst(std::string_view text, std::string_view from, std::string_view to) {
    const int i = FindText(text, from);
    if (i < 0) {
        return String(text);
    }
    String result;
    // from was found inside text, so the subtraction cannot go below zero.
    result.reserve(text.size() - from.size() + to.size());
    result.append(text.substr(0, i)).append(to).append(text.substr(i + from.size()));
    return result;
}

// Replaced text is searched again from the start until a pass changes nothing, so runs shrink
// fully: "a---b" with "--" to "-" becomes "a--b", then "a-b". An empty from would match everywhere
// and is turned away first.
String ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
    if (from.empty()) {
        return String(text);
    }
    String previous;
    String current(text);
    while (current != previous) {
        previous = current;
        current = ReplaceFirst(previous, from, to);
    }
    return current;
}

String RemoveBlanks(std::string_view text) {
    String result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == ' ' || c == '\t') {
            continue;
        }
        // Near the end substr gives fewer than three bytes, which cannot match, so no bound needs
        // testing.
        if (text.substr(i, kIdeographicSpace.size()) == kIdeographicSpace) {
            i += kIdeographicSpace.size() - 1;
            continue;
        }
        result.push_back(c);
    }
    return result;
}

String MidText(std::string_view text, int start, int count) {
    const int length = static_cast<int>(text.size());
    if (length < start) {
        return String();
    }
    // A start below 1 moves to the first byte without shortening count: start -2 with count 3
    // gives the first three bytes.
    start = std::max(start, 1);
    count = std::min(count, length);
    if (start + count > length) {
        // Trims count to what is left: six bytes with start 5 and count 4 give 2. When the piece
        // ends exactly at the end, as with start 3 and count 4, count stays the same.
        count = length - start + 1;
    }
    if (count < 1) {
        return String();
    }
    return String(text.substr(start - 1, count));
}

String RemoveDelimited(std::string_view text, std::string_view open, std::string_view close) {
    String s(text);
    int length = static_cast<int>(s.size());
    if (length == 0) {
        return String();
    }
    int first = open.empty() ? 1 : Pos(open, s);
    if (first == 0 && close.empty()) {
        return s;
    }
    // In this mode the cut runs from open to the end of the whole text, and the loop makes a
    // single pass.
    const bool toEnd = close.empty() || close == "\n";
    int last = toEnd ? length : Pos(close, s);
    const int cut = static_cast<int>(std::max(open.size(), close.size()));
    while (length >= 1) {
        if (first == 0 && last != 0) {
            first = 1;
        }
        if (first != 0 && last == 0) {
            // An open that is never closed takes the rest of the text: "ab{c" becomes "ab".
            last = length;
        }
        if (first == 0 && last == 0) {
            return s;
        }
        // A close ahead of the first open ends a piece that began before the text, so the cut
        // starts at 1.
        if (last < first) {
            first = 1;
        }
        // ReplaceFirst removes the piece by its content. It hits the right place because the piece
        // starts either at the first open or at the start of the text, so no equal piece comes
        // earlier.
        s = ReplaceFirst(s, MidText(s, first, last - first + cut), "");
        length = static_cast<int>(s.size());
        first = Pos(open, s);
        last = Pos(close, s);
        if (toEnd) {
            break;
        }
    }
    return s;
}

String UpperCase(std::string_view text) {
    String result(text);
    for (char& c : result) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return result;
}

// ---- Numbers ----

double TextToNumber(std::string_view text, int start) {
    // The number must stand at start itself, blanks aside: "a12" gives 0 here, while NumberAfter
    // would search on and find 12. Blanks inside a number vanish too, so "1 000" reads as 1000.
    if (text.empty()) {
        return 0.0;
    }
    const int length = static_cast<int>(text.size());
    if (length < start) {
        return 0.0;
    }
    std::string_view rest = text.substr(std::max(start, 1) - 1);
    // Declared outside the if because rest goes on viewing it until the return.
    String cleaned;
    if (HasBlank(rest)) {
        cleaned = RemoveBlanks(rest);
        rest = cleaned;
    }
    if (rest.empty() || !StartsNumber(rest.front())) {
        return 0.0;
    }
    return NumberAfterWithoutBlanks(rest, {});
}

// Blanks are removed from text but not from prefix, so prefix must be written without them to be
// found.
double NumberAfter(std::string_view text, std::string_view prefix) {
    if (HasBlank(text)) {
        return NumberAfterWithoutBlanks(RemoveBlanks(text), prefix);
    }
    return NumberAfterWithoutBlanks(text, prefix);
}

// Pads with zeros to digits characters, the sign included: 7 with 3 gives "007" and -5 with 3
// gives "-05". Longer numbers are printed whole. A digits value outside 1 to 8 means a width of 9.
String FormatInt(int value, int digits) {
    const int width = digits >= 1 && digits <= 8 ? digits : 9;
    char magnitude[16];
    // Widened first, since the smallest int has no positive counterpart of its own type.
    const long long wide = value;
    const auto end =
        std::to_chars(magnitude, magnitude + sizeof magnitude, wide < 0 ? -wide : wide).ptr;
    const int digitCount = static_cast<int>(end - magnitude);
    const int sign = value < 0 ? 1 : 0;
    String result;
    if (sign != 0) {
        result.push_back('-');
    }
    result.append(static_cast<std::size_t>(std::max(0, width - sign - digitCount)), '0');
    result.append(magnitude, end);
    return result;
}

namespace {

constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2, 1e3,  1e4,  1e5, 1e6,
                                   1e7, 1e8, 1e9, 1e10, 1e11, 1e12};

// The product below is within a quarter of a thousandth of the exact scaled value while it
// stays under 2^40, so only values within that of a half need the exact path.
bool RoundScaledQuickly(double value, int decimals, std::int64_t& units) {
    // Also guards the index into kPowersOfTen, which ends at 12.
    if (decimals < 0 || decimals > 12) {
        return false;
    }
    const double scaled = value * kPowersOfTen[decimals];
    // Written as a negated comparison so that a NaN, which fails every comparison, is turned away
    // too.
    if (!(std::fabs(scaled) < 0x1p40)) {
        return false;
    }
    // Below 2^40 the conversion truncates exactly, without the call std::trunc makes.
    const auto whole = static_cast<std::int64_t>(scaled);
    const double fraction = std::fabs(scaled - static_cast<double>(whole));
    // Too near a half to trust the product: 0.125 with two decimals scales to 12.5 and is left to
    // the exact path. units is not written in that case.
    if (std::fabs(fraction - 0.5) < 1e-3) {
        return false;
    }
    // The conversion drops the fraction towards zero, so rounding up means stepping away from
    // zero: -2.7 with no decimals has whole -2 and fraction 0.7, and gives -3.
    units = fraction > 0.5 ? whole + (scaled < 0 ? -1 : 1) : whole;
    return true;
}

}  // namespace

bool RoundToUnits(double value, int decimals, std::int64_t& units) {
    if (RoundScaledQuickly(value, decimals, units)) {
        return true;
    }
    // decimals is tested before it indexes the table. The limit of 9e18 lies below the largest
    // 64-bit integer, about 9.22e18, which leaves room for rounding up.
    if (!std::isfinite(value) || decimals < 0 || decimals > 12 ||
        std::fabs(value) * kPowersOfTen[decimals] >= 9e18) {
        return false;
    }
    String text;
    // The quick path has just refused these arguments and does so again inside AppendReal, so
    // these are the exactly rounded digits.
    AppendReal(text, value, decimals);
    std::int64_t whole = 0;
    for (char c : text) {
        // Passes over the sign and the point, so "-12.35" is collected as 1235 and negated below.
        if (IsDigit(c)) {
            whole = whole * 10 + (c - '0');
        }
    }
    units = text[0] == '-' ? -whole : whole;
    return true;
}

void AppendUnits(String& out, std::int64_t units, int decimals) {
    char text[kUnitsTextRoom];
    out.append(text, static_cast<std::size_t>(WriteUnits(text, units, decimals) - text));
}

void AppendReal(String& out, double value, int decimals) {
    std::int64_t units = 0;
    // Whole units have no negative zero, so a small negative value prints without a sign here, as
    // the end of the exact path also ensures.
    if (RoundScaledQuickly(value, decimals, units)) {
        AppendUnits(out, units, decimals);
        return;
    }
    decimals = std::clamp(decimals, 0, 60);
    // The largest double has 309 digits before the point; with a sign, the point and 61 decimals
    // that makes 372 characters, so both buffers have room to spare.
    char text[420];
    std::size_t length =
        std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals).ptr -
        text;
    // to_chars rounds exact halves to even; the printed form rounds them away from zero. A half
    // is exact only when the value has at most decimals + 1 binary places.
    const double scaled = std::ldexp(value, decimals + 1);
    // A scaled value that overflows to infinity skips this block; a value that large is whole and
    // has no half to correct.
    if (std::isfinite(scaled) && std::trunc(scaled) == scaled) {
        char longer[420];
        const std::size_t longerLength = std::to_chars(longer, longer + sizeof longer, value,
                                                       std::chars_format::fixed, decimals + 1)
                                             .ptr -
                                         longer;
        // The longer text is exact here, so a final 5 is a true half. 0.125 with two decimals
        // gives "0.125", is cut to "0.12" and raised to "0.13". With no decimals the point goes as
        // well: "2.5" becomes "2", then "3".
        if (longer[longerLength - 1] == '5') {
            length = longerLength - (decimals == 0 ? 2 : 1);
            std::memcpy(text, longer, length);
            length = IncrementMagnitude(text, length);
        }
    }
    // A value that rounds to zero is printed without a sign.
    std::size_t start = 0;
    if (text[0] == '-' &&
        std::all_of(text + 1, text + length, [](char c) { return c == '0' || c == '.'; })) {
        start = 1;
    }
    out.append(text + start, length - start);
}

String FormatReal(double value, int decimals) {
    String result;
    AppendReal(result, value, decimals);
    return result;
}

String ShortNumber(double value) {
    String text = FormatReal(value, 4);
    const std::size_t point = text.find('.');
    if (point != String::npos) {
        // The point stops the search for trailing zeros, so those of the whole part stay:
        // "10.0000" is cut to "10." and then loses the point.
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.') {
            text.pop_back();
        }
    }
    return text;
}

// ---- Messages ----

void ShowMessageText(const String& text) {
    ShowMessageBox(text, "Message");
}

// ---- Math half ----

kPoint& kPoint::operator=(const kPoint& src) {
    // When operator== calls the two points equal, this one keeps its own coordinates. Assigning a
    // point to itself needs no separate test.
    if (!(*this == src)) {
        x = src.x;
        y = src.y;
    }
    return *this;
}

double MaxOf(double a, double b) {
    return a >= b ? a : b;
}
int MaxOf(int a, int b) {
    return b > a ? b : a;
}
double MinOf(double a, double b) {
    return a > b ? b : a;
}
int MinOf(int a, int b) {
    return b < a ? b : a;
}
double ToDegree(double rad) {
    return rad * 57.29577951308232;
}
double ToRadian(double deg) {
    return deg * 0.017453292519943295;
}

void SwapValues(double& a, double& b) {
    std::swap(a, b);
}

bool IsZero(double x, int digits) {
    // The bound itself counts as zero: with 3 digits, 0.001 passes.
    return std::fabs(x) <= PowerOfTenBelowOne(digits);
}

bool IsEqual(double a, double b) {
    const double difference = a - b;
    // The tolerance grows with the larger operand but does not shrink below that for 1: about
    // 2.2e-16 for small values and 2.2e-13 near 1000.
    return std::fabs(difference) <= 0x1p-52 * MaxOf(1.0, MaxOf(std::fabs(a), std::fabs(b)));
}

// Degrees from -180 to 180, counted from the positive x axis towards positive y: from (0, 0) to
// (0, 1) is 90. Points that coincide have no direction and give 0.
double AngleOf(double x1, double y1, double x2, double y2) {
    if (x1 == x2 && y1 == y2) {
        return 0.0;
    }
    return ToDegree(std::atan2(y2 - y1, x2 - x1));
}

double AngleOf(kPoint from, kPoint to) {
    return AngleOf(from.x, from.y, to.x, to.y);
}

double Hypot(double a, double b) {
    return std::sqrt(a * a + b * b);
}
double Hypot(double a, double b, double c) {
    return std::sqrt(a * a + b * b + c * c);
}

// The differences are squared, so swapping the points gives the same result: (0, 0) and (3, 4) are
// 5 apart either way.
double Distance(double x1, double y1, double x2, double y2) {
    return Hypot(std::fabs(x1 - x2), std::fabs(y1 - y2));
}

double Distance(double x1, double y1, double z1, double x2, double y2, double z2) {
    return Hypot(std::fabs(x1 - x2), std::fabs(y1 - y2), std::fabs(z1 - z2));
}
