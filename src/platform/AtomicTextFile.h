#pragma once

#include <algorithm>
#include <cstdio>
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
        if (file_ == nullptr) {
            ThrowClosed();
        }
        buffer_.append(line);
        // At most two characters: appended one by one, they cost no call.
        for (std::size_t i = 0; i < lineBreakSize_; ++i) {
            buffer_.push_back(lineBreak_[i]);
        }
        if (buffer_.size() >= kBufferSize) {
            Flush();
        }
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

    [[noreturn]] void ThrowClosed() const;
    void Flush();          // hands the full buffer over for writing
    void FinishWriting();  // writes what is left and waits until every byte is written
    void Fail(const char* reason);
    void Discard() noexcept;

    std::filesystem::path target_;
    std::filesystem::path temporary_;
    std::FILE* file_ = nullptr;
    std::string buffer_;  // lines gathered for the next write
    // Writes the full buffers of a large file on a thread of its own; started at the first.
    std::unique_ptr<WriteBehind> behind_;
    char lineBreak_[2] = {'\r', '\n'};
    std::size_t lineBreakSize_ = 2;
};

}  // namespace chordmill
