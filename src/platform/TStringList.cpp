/*
 * Keeps the text of the lines in chunks_, while lines_ records just the chunk and end offset of
 * each. A line's start follows from the line before it, so Delete and DropBefore must keep the
 * ends, firstBegin_ and first_ in step. Loading reads the whole file, clears the list and passes
 * the text through AddText to Add; saving writes line by line to an AtomicTextFile and finishes
 * with Commit.
 */
#include "platform/TStringList.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>

#include "platform/AtomicTextFile.h"
#include "platform/FileError.h"
#include "platform/LineReader.h"
#include "platform/RunError.h"

namespace chordmill {

namespace {

constexpr std::size_t kChunkSize = 4 << 20;

std::string ReadWholeFile(const std::filesystem::path& path) {
    std::FILE* file = OpenPlainFile(path);
    std::string text;
    char buffer[1 << 16];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        text.append(buffer, got);
    }
    const bool failed = std::ferror(file) != 0;
    // Saved before fclose, which may change errno.
    const int error = errno;
    std::fclose(file);
    if (failed) {
        throw FileError(path, "Cannot read", std::strerror(error));
    }
    return text;
}

}  // namespace

void TStringList::Add(std::string_view line) {
    if (line.size() > UINT32_MAX) {
        throw RunError(RunError::Kind::TooLarge,
                       "a line of more than 4 GB cannot be kept: split it into blocks");
    }
    // A line is never split between chunks, and a chunk takes it only if it fits the reserved
    // capacity, so appending does not move the text already there. A line longer than kChunkSize
    // gets a chunk of its own size.
    if (chunks_.empty() || chunks_.back().capacity() - chunks_.back().size() < line.size()) {
        chunks_.emplace_back();
        chunks_.back().reserve(std::max(kChunkSize, line.size()));
    }
    std::string& chunk = chunks_.back();
    chunk.append(line);
    lines_.push_back(
        {static_cast<std::uint32_t>(chunks_.size() - 1), static_cast<std::uint32_t>(chunk.size())});
}

void TStringList::AddStrings(const TStringList& other) {
    lines_.reserve(lines_.size() + other.lines_.size());
    // Starts at first_, because reading a line that DropBefore removed would throw.
    for (int i = other.first_; i < other.Count(); ++i) {
        Add(other[i]);
    }
}

void TStringList::ThrowOutOfRange(int index) {
    throw std::out_of_range("List index out of bounds (" + std::to_string(index) + ")");
}

void TStringList::Delete(int index) {
    // operator[] checks the index here, before anything is changed.
    const std::size_t length = (*this)[index].size();
    const std::size_t at = static_cast<std::size_t>(index - first_);
    const std::uint32_t chunk = lines_[at].chunk;
    chunks_[chunk].erase(BeginOf(at), length);
    lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(at));
    // The new first line lies in another chunk, where it begins at offset 0. If it shares the
    // chunk, it moves down to where the deleted line began and firstBegin_ still holds.
    if (at == 0 && !lines_.empty() && lines_.front().chunk != chunk) {
        firstBegin_ = 0;
    }
    // Later lines of the same chunk moved down with the erased bytes. With ends 3, 7 and 12,
    // deleting the middle line removes 4 bytes and leaves the ends 3 and 8; other chunks are
    // untouched.
    for (std::size_t i = at; i < lines_.size() && lines_[i].chunk == chunk; ++i) {
        lines_[i].end -= static_cast<std::uint32_t>(length);
    }
}

void TStringList::Clear() {
    // Swapped out rather than cleared, so a large list gives its memory back.
    std::vector<std::string>().swap(chunks_);
    std::vector<LineEnd>().swap(lines_);
    first_ = 0;
    firstBegin_ = 0;
}

void TStringList::DropBefore(int index) {
    const int wanted = index - first_;
    if (wanted <= 0 || lines_.size() < 2) {
        return;
    }
    const std::size_t dropped = std::min(static_cast<std::size_t>(wanted), lines_.size() - 1);
    // Must come before the erase, since BeginOf reads the entry of the line before, which is about
    // to go.
    firstBegin_ = static_cast<std::uint32_t>(BeginOf(dropped));
    lines_.erase(lines_.begin(), lines_.begin() + static_cast<std::ptrdiff_t>(dropped));
    // Moves up by as many lines as were erased, so Count() stays the same. With first_ 10 and 5
    // lines, DropBefore(100) drops 4, leaving first_ 14 and a count of 15.
    first_ += static_cast<int>(dropped);
    // Chunks that no kept line lies in give their memory back; their places stay, so the
    // lines' chunk numbers hold.
    for (std::uint32_t chunk = 0; chunk < lines_.front().chunk; ++chunk) {
        std::string().swap(chunks_[chunk]);
    }
}

void TStringList::AddText(std::string_view text) {
    // A line ends at LF, CR LF or a lone CR (files from old systems end their lines in CR).
    std::size_t start = 0;
    // Text that ends in a line break adds no empty line after it: "a\n" is one line, "a\n\n" is
    // two.
    while (start < text.size()) {
        const std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            Add(text.substr(start));
            return;
        }
        Add(text.substr(start, end - start));
        start = end + 1;
        if (text[end] == '\r' && start < text.size() && text[start] == '\n') {
            ++start;
        }
    }
}

std::string_view FirstLineBreak(std::string_view text) {
    const std::size_t end = text.find_first_of("\r\n");
    if (end == std::string_view::npos || text[end] == '\n') {
        return end == std::string_view::npos ? "\r\n" : "\n";
    }
    return end + 1 < text.size() && text[end + 1] == '\n' ? "\r\n" : "\r";
}

void TStringList::LoadFromFile(const std::filesystem::path& path) {
    // Read before Clear, so a file that cannot be read leaves the list as it was.
    std::string text = ReadWholeFile(path);
    Clear();
    lineBreak_ = FirstLineBreak(text);
    // Only a reservation: a file with lone CRs has more lines than this counts, and lines_ then
    // grows as usual.
    lines_.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
    AddText(text);
}

void TStringList::SaveToFile(const std::filesystem::path& path) const {
    AtomicTextFile file(path);
    file.SetLineBreak(lineBreak_);
    for (int i = 0; i < Count(); ++i) {
        file.WriteLine((*this)[i]);
    }
    file.Commit();
}

}  // namespace chordmill
