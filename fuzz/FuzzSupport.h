#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "convert/LineSink.h"
#include "interpreter/Ncgeometry.h"
#include "platform/RunError.h"
#include "platform/TStringList.h"

namespace chordmill {

// Shared by the fuzz targets: reading a program from raw bytes, the checks
// that end the run so the fuzzer keeps the input.

inline std::string_view AsText(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// Answers false when unbalanced comments ended the reading before the last line.
inline bool ReadProgram(const TStringList& lines, kNcGeometry& geometry) {
    try {
        geometry.ReadLines(lines);
        return true;
    } catch (const RunError& error) {
        if (error.kind() != RunError::Kind::UnbalancedComment) {
            throw;
        }
        return false;
    }
}

[[noreturn]] inline void Violated(const char* what, std::string_view text) {
    std::fprintf(stderr, "invariant violated: %s: \"%.*s\"\n", what,
                 static_cast<int>(text.size() > 200 ? 200 : text.size()), text.data());
    std::abort();
}

// "inf" or "nan" in any letter case: what a non-finite number prints as.
inline bool HasNonFiniteText(std::string_view text) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    for (std::size_t at = 0; at + 3 <= text.size(); ++at) {
        const char a = lower(text[at]);
        const char b = lower(text[at + 1]);
        const char c = lower(text[at + 2]);
        if ((a == 'i' && b == 'n' && c == 'f') || (a == 'n' && b == 'a' && c == 'n')) {
            return true;
        }
    }
    return false;
}

// Any text the interpreter derived from the program (lines, code with comments cut out,
// comments) spells inf or nan: then carried words may legitimately do so too.
inline bool ProgramSpellsNonFinite(const kNcGeometry& geometry) {
    for (int row = 1; row < geometry.GetCount(); ++row) {
        if (HasNonFiniteText(geometry.GetTextView(row)) ||
            HasNonFiniteText(geometry.GetCodeText(row)) ||
            HasNonFiniteText(geometry.GetCommentText(row))) {
            return true;
        }
    }
    return false;
}

// Thrown by BoundedListSink: a tiny program may ask for millions of chords (a huge radius at a
// fine tolerance); such an input is dropped rather than converted.
struct OutputTooLarge {};

class BoundedListSink : public LineSink {
  public:
    BoundedListSink(TStringList& lines, int limit) : lines_(lines), limit_(limit) {}
    void AddLine(std::string_view line) override {
        if (lines_.Count() >= limit_) {
            throw OutputTooLarge{};
        }
        lines_.Add(line);
    }

  private:
    TStringList& lines_;
    int limit_;
};

inline constexpr int kOutputLineLimit = 20000;

}  // namespace chordmill
