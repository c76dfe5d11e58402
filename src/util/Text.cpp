/*
 * Finds, cuts out and replaces pieces of byte strings, with no notion of characters beyond the one
 * three-byte blank it treats like a space. Apart from FindText, positions count from 1, which
 * leaves 0 free to mean absent. RemoveDelimited is built on the others: PositionOf finds the
 * delimiters, MidText copies the piece they bound and ReplaceFirst takes it out. Results are new
 * values; the input is left alone.
 */
#include "util/Text.h"

namespace chordmill {

namespace {

constexpr std::string_view kIdeographicSpace = "\xE3\x80\x80";

}  // namespace

int PositionOf(std::string_view needle, std::string_view text) {
    if (needle.empty()) {
        return 0;
    }
    const std::size_t found = text.find(needle);
    return found == std::string_view::npos ? 0 : static_cast<int>(found) + 1;
}

bool HasBlank(std::string_view text) {
    static constexpr ByteSet kBlanks(" \t");
    return kBlanks.FindIn(text) != std::string_view::npos ||
           text.find(kIdeographicSpace) != std::string_view::npos;
}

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
    result.reserve(text.size() - from.size() + to.size());
    result.append(text.substr(0, i)).append(to).append(text.substr(i + from.size()));
    return result;
}

// Each pass searches from the start again, so text formed by a replacement is replaced too: "aaaa"
// with "aa" to "a" becomes "aaa", "aa", then "a". The loop ends when a pass changes nothing.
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
        if (text.substr(i, kIdeographicSpace.size()) == kIdeographicSpace) {
            // The loop's own step adds the last of the three bytes.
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
    start = std::max(start, 1);
    // Limiting count before the sum keeps start + count from overflowing when a caller passes a
    // huge count to mean the rest.
    count = std::min(count, length);
    if (start + count > length) {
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
    int first = open.empty() ? 1 : PositionOf(open, s);
    if (first == 0 && close.empty()) {
        return s;
    }
    const bool toEnd = close.empty() || close == "\n";
    int last = toEnd ? length : PositionOf(close, s);
    const int cut = static_cast<int>(std::max(open.size(), close.size()));
    while (length >= 1) {
        if (first == 0 && last != 0) {
            first = 1;
        }
        if (first != 0 && last == 0) {
            last = length;
        }
        if (first == 0 && last == 0) {
            return s;
        }
        // A close ahead of the first open cuts from the start: "a}b{c}" loses "a}", then "{c}",
        // and leaves "b".
        if (last < first) {
            first = 1;
        }
        s = ReplaceFirst(s, MidText(s, first, last - first + cut), "");
        length = static_cast<int>(s.size());
        first = PositionOf(open, s);
        last = PositionOf(close, s);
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

}  // namespace chordmill
