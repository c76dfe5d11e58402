/*
 * Cuts a file into lines from a buffer that Fill extends by one block at a time. Next searches the
 * unread part for a line end, calls Fill when it cannot settle on one, and hands out a view into
 * the buffer. Memory grows with the longest line, not with the length of the file.
 */
#include "platform/LineReader.h"

#include <cerrno>
#include <cstring>

#include "platform/FileError.h"

namespace chordmill {

namespace {

constexpr std::size_t kReadSize = 1 << 20;

// find_first_of("\r\n") would search the two characters for every byte of the text.
std::size_t LineEndFrom(const std::string& text, std::size_t from) {
    for (std::size_t at = from; at < text.size(); ++at) {
        if (text[at] == '\n' || text[at] == '\r') {
            return at;
        }
    }
    return std::string::npos;
}

}  // namespace

LineReader::LineReader(const std::filesystem::path& path)
    : path_(path), file_(OpenPlainFile(path)) {}

LineReader::~LineReader() {
    std::fclose(file_);
}

bool LineReader::Fill() {
    if (atEnd_) {
        return false;
    }
    // Dropping the lines already handed out moves the unread rest to offset 0. Views from earlier
    // calls end here, and offsets taken before are too high by the old start_.
    buffer_.erase(0, start_);
    start_ = 0;
    const std::size_t had = buffer_.size();
    buffer_.resize(had + kReadSize);
    const std::size_t got = std::fread(buffer_.data() + had, 1, kReadSize, file_);
    buffer_.resize(had + got);
    // A short count means the end of the file or an error, and ferror tells which.
    if (got < kReadSize) {
        if (std::ferror(file_) != 0) {
            throw FileError(path_, "Cannot read", std::strerror(errno));
        }
        atEnd_ = true;
    }
    return got > 0;
}

bool LineReader::Next(std::string_view& line) {
    std::size_t searched = start_;
    for (;;) {
        const std::size_t end = LineEndFrom(buffer_, searched);
        // A CR at the end of what is read may be the first half of a CR LF.
        const bool complete = end != std::string::npos &&
                              (end + 1 < buffer_.size() || atEnd_ || buffer_[end] == '\n');
        if (complete) {
            std::size_t next = end + 1;
            const bool crlf =
                buffer_[end] == '\r' && next < buffer_.size() && buffer_[next] == '\n';
            if (!breakSeen_) {
                // The view points at literals, so it stays valid whatever happens to buffer_.
                lineBreak_ = buffer_[end] == '\n' ? "\n" : crlf ? "\r\n" : "\r";
                breakSeen_ = true;
            }
            next += crlf ? 1 : 0;
            line = std::string_view(buffer_).substr(start_, end - start_);
            start_ = next;
            return true;
        }
        const std::size_t consumed = start_;
        const std::size_t scanned = end != std::string::npos ? end : buffer_.size();
        if (!Fill()) {
            if (start_ < buffer_.size()) {
                line = std::string_view(buffer_).substr(start_);
                start_ = buffer_.size();
                return true;
            }
            return false;
        }
        // Fill moved the text down by consumed, so with consumed 100 and scanned 150 the search
        // goes on at 50 and no byte before that is searched twice. A CR that ended the buffer is
        // looked at again, now with the byte after it.
        searched = scanned - consumed;
    }
}

}  // namespace chordmill
