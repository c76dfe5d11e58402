#pragma once

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace chordmill {

// Writes a text file line by line (each line followed by its line break, CR LF unless set
// otherwise) into a temporary file
// beside the target and renames it over the target on Commit. Until then the target is
// untouched, so a failed or abandoned write never leaves a half-written or damaged file.
class AtomicTextFile {
  public:
    explicit AtomicTextFile(const std::filesystem::path& target);  // throws FileError
    ~AtomicTextFile();                                             // discards an uncommitted file
    AtomicTextFile(const AtomicTextFile&) = delete;
    AtomicTextFile& operator=(const AtomicTextFile&) = delete;

    // throws FileError. Inline: a converted program is millions of short lines.
    void WriteLine(std::string_view line) {
        char* at = RoomFor(line.size() + 2);
        std::memcpy(at, line.data(), line.size());
        std::memcpy(at + line.size(), lineBreak_, 2);
        Filled(line.size() + lineBreakSize_);
    }
    void WriteBytes(std::string_view bytes);  // as they are, without a line break; throws FileError
    // WriteBytes, leaving bytes empty; a buffer of bytes is taken over rather than copied.
    void WriteAndClear(std::string& bytes);
    // LF, CR LF, CR or none; a longer text keeps its first two characters.
    void SetLineBreak(std::string_view lineBreak) {
        lineBreakSize_ = std::min<std::size_t>(lineBreak.size(), 2);
        lineBreak.copy(lineBreak_, lineBreakSize_);
    }
    void Commit();  // throws FileError; the target then holds the lines

  private:
    class WriteBehind;
    static constexpr std::size_t kBufferSize = 1 << 20;
    // A full buffer and the room for the line that fills it.
    static constexpr std::size_t kRoom = kBufferSize + 256;

    // Where the next size bytes go, with room for them; throws FileError.
    char* RoomFor(std::size_t size) {
        if (file_ == nullptr) {
            ThrowClosed();
        }
        if (buffer_.size() - used_ < size) {
            buffer_.resize(used_ + size);
        }
        return buffer_.data() + used_;
    }
    void Filled(std::size_t size) {
        used_ += size;
        if (used_ >= kBufferSize) {
            Flush();
        }
    }
    [[noreturn]] void ThrowClosed() const;
    void Flush();          // hands the full buffer over for writing
    void FinishWriting();  // writes what is left and waits until every byte is written
    void Fail(const char* reason);
    void Discard() noexcept;

    std::filesystem::path target_;
    std::filesystem::path temporary_;
    std::FILE* file_ = nullptr;
    // Lines gathered for the next write: the first used_ bytes. The rest is room, kept in
    // the string's size so that lines are copied in without the string's own checks.
    std::string buffer_;
    std::size_t used_ = 0;
    // Writes the full buffers of a large file on a thread of its own; started at the first.
    std::unique_ptr<WriteBehind> behind_;
    char lineBreak_[2] = {'\r', '\n'};
    std::size_t lineBreakSize_ = 2;
};

}  // namespace chordmill
