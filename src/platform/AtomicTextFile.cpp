#include "platform/AtomicTextFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/FileError.h"

namespace fs = std::filesystem;

namespace {
constexpr std::size_t kBufferSize = 1 << 16;
}

AtomicTextFile::AtomicTextFile(const fs::path& target) : target_(target) {
    std::error_code ec;
    if (fs::is_directory(target, ec)) {
        throw FileError(target, "Cannot write", "a folder of that name exists");
    }
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    std::string hiddenName = target.filename().string();
    hiddenName.insert(hiddenName.begin(), '.');
    hiddenName.append(".XXXXXX");
    std::string pattern = (folder / hiddenName).string();
    const int descriptor = mkstemp(pattern.data());
    if (descriptor < 0) {
        throw FileError(target, "Cannot write", std::strerror(errno));
    }
    temporary_ = pattern;
    // Keep the permissions of a file that is replaced; a new file gets the usual ones.
    struct stat existing {};
    if (stat(target.c_str(), &existing) == 0) {
        fchmod(descriptor, existing.st_mode & 07777);
    } else {
        const mode_t mask = umask(0);
        umask(mask);
        fchmod(descriptor, 0666 & ~mask);
    }
    buffer_.reserve(kBufferSize + 256);
    file_ = fdopen(descriptor, "wb");
    if (file_ == nullptr) {
        const int error = errno;
        close(descriptor);
        Discard();
        throw FileError(target, "Cannot write", std::strerror(error));
    }
}

AtomicTextFile::~AtomicTextFile() {
    Discard();
}

void AtomicTextFile::WriteLine(std::string_view line) {
    if (file_ == nullptr) {
        throw FileError(target_, "Cannot write", "the file is already closed");
    }
    buffer_.append(line);
    buffer_.append(lineBreak_);
    if (buffer_.size() >= kBufferSize) {
        Flush();
    }
}

void AtomicTextFile::WriteBytes(std::string_view bytes) {
    if (file_ == nullptr) {
        throw FileError(target_, "Cannot write", "the file is already closed");
    }
    buffer_.append(bytes);
    if (buffer_.size() >= kBufferSize) {
        Flush();
    }
}

void AtomicTextFile::Flush() {
    if (!buffer_.empty() &&
        std::fwrite(buffer_.data(), 1, buffer_.size(), file_) != buffer_.size()) {
        Fail(std::strerror(errno));
    }
    buffer_.clear();
}

void AtomicTextFile::Commit() {
    if (file_ == nullptr) {
        throw FileError(target_, "Cannot write", "the file is already closed");
    }
    Flush();
    if (std::fflush(file_) != 0 || fsync(fileno(file_)) != 0) {
        Fail(std::strerror(errno));
    }
    std::FILE* file = file_;
    file_ = nullptr;
    if (std::fclose(file) != 0) {
        Fail(std::strerror(errno));
    }
    if (std::rename(temporary_.c_str(), target_.c_str()) != 0) {
        Fail(std::strerror(errno));
    }
    temporary_.clear();
}

void AtomicTextFile::Fail(const char* reason) {
    const std::string message = reason;
    Discard();
    throw FileError(target_, "Cannot write", message);
}

void AtomicTextFile::Discard() noexcept {
    if (file_ != nullptr) {
        std::fclose(file_);
        file_ = nullptr;
    }
    if (!temporary_.empty()) {
        std::remove(temporary_.c_str());
        temporary_.clear();
    }
}
