#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/String.h"

namespace chordmill {

// An ordered list of text lines, kept back to back in chunks of a few megabytes, so that a
// program of a million lines costs little more than its text and growing never moves (or
// doubles) the whole text at once.
class TStringList {
  public:
    void Add(std::string_view line);
    void AddStrings(const TStringList& other);
    int Count() const { return first_ + static_cast<int>(lines_.size()); }
    bool IsEmpty() const { return lines_.empty(); }

    // Throws std::out_of_range for an index outside 0 .. Count() - 1, or before the lines
    // that DropBefore kept.
    std::string_view operator[](int index) const {
        if (index < first_ || index >= Count()) {
            ThrowOutOfRange(index);
        }
        const std::size_t at = static_cast<std::size_t>(index - first_);
        const LineEnd& line = lines_[at];
        const std::size_t begin = BeginOf(at);
        return std::string_view(chunks_[line.chunk]).substr(begin, line.end - begin);
    }
    String Strings(int index) const { return String((*this)[index]); }

    void Delete(int index);  // throws std::out_of_range like operator[]
    void Clear();
    // Frees the lines before index, keeping at least the last; the others keep their
    // indexes. For a program read as a stream, whose earlier lines nothing reads again.
    void DropBefore(int index);

    // Replaces the content by the file's lines: a line ends at LF, CR LF or a lone CR; a last
    // line without a line break counts; an empty file has no lines. The list's line break
    // becomes the file's first one (CR LF for a file without any).
    // Throws FileError naming the path.
    void LoadFromFile(const std::filesystem::path& path);
    // Writes every line followed by the list's line break, replacing the target atomically.
    // Throws FileError naming the path.
    void SaveToFile(const std::filesystem::path& path) const;

    // What ends every line when the list is saved: CR LF unless set otherwise.
    std::string_view LineBreak() const { return lineBreak_; }
    void SetLineBreak(std::string_view lineBreak) { lineBreak_ = lineBreak; }

    // Splits text into lines as LoadFromFile does and appends them.
    void AddText(std::string_view text);

  private:
    // Where a line ends: its chunk and the offset after its last byte. It begins where the
    // line before it ends when both share a chunk, else at the chunk's start.
    struct LineEnd {
        std::uint32_t chunk;
        std::uint32_t end;
    };

    std::size_t BeginOf(std::size_t at) const {
        if (at == 0) {
            return firstBegin_;
        }
        return lines_[at - 1].chunk == lines_[at].chunk ? lines_[at - 1].end : 0;
    }
    [[noreturn]] static void ThrowOutOfRange(int index);

    std::vector<std::string> chunks_;  // never grown beyond their reserved capacity
    std::vector<LineEnd> lines_;
    int first_ = 0;                 // the index of lines_[0]
    std::uint32_t firstBegin_ = 0;  // where lines_[0] begins in its chunk
    std::string lineBreak_ = "\r\n";
};

// The first line break of text (LF, CR LF or a lone CR), or CR LF when it has none.
std::string_view FirstLineBreak(std::string_view text);

}  // namespace chordmill
