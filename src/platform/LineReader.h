#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

namespace chordmill {

// Opens a file for reading as a program: a folder, a pipe or a device is refused, since it
// could block or never end. Throws FileError naming the path and the reason.
std::FILE* OpenPlainFile(const std::filesystem::path& path);

// Reads a text file line by line through a buffer of fixed size, splitting the lines as
// TStringList::LoadFromFile does, so a program of any length is read in constant memory.
class LineReader {
  public:
    explicit LineReader(const std::filesystem::path& path);  // throws FileError
    ~LineReader();
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;

    // The next line, valid until the next call; false after the last. Throws FileError.
    bool Next(std::string_view& line);
    // The file's first line break (CR LF for a file without any), known once the first line
    // was read.
    std::string_view LineBreak() const { return lineBreak_; }

  private:
    bool Fill();  // appends more of the file; false at its end

    std::filesystem::path path_;
    std::FILE* file_ = nullptr;
    std::string buffer_;
    std::size_t start_ = 0;  // where the next line begins in buffer_
    bool atEnd_ = false;
    bool breakSeen_ = false;
    std::string_view lineBreak_ = "\r\n";
};

}  // namespace chordmill
