#include "platform/AtomicTextFile.h"

#include <cerrno>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

#include "platform/FileError.h"
#include "platform/SystemFiles.h"

namespace chordmill {

namespace fs = std::filesystem;

// Writes the full buffers on the second core while the next one fills, and has the system
// start putting each on the disk at once, so that the sync of Commit finds little left.
class AtomicTextFile::WriteBehind {
  public:
    explicit WriteBehind(std::FILE* file) : file_(file), worker_([this] { Work(); }) {}
    ~WriteBehind() {
        {
            const std::lock_guard lock(mutex_);
            closing_ = true;
        }
        changed_.notify_all();
        worker_.join();
    }
    WriteBehind(const WriteBehind&) = delete;
    WriteBehind& operator=(const WriteBehind&) = delete;

    // Takes the full buffer for writing once the one before it is taken, and leaves a spare
    // one in its place, written already; answers 0, or the errno of a write that failed.
    int Hand(std::string& full) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return !hasPending_ || error_ != 0; });
        if (error_ != 0) {
            return error_;
        }
        std::swap(pending_, full);
        hasPending_ = true;
        std::swap(full, spare_);
        lock.unlock();
        changed_.notify_all();
        return 0;
    }

    // Waits until every buffer handed over is written; answers the errno of a failed write.
    int Finish() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return (!hasPending_ && !writing_) || error_ != 0; });
        return error_;
    }

  private:
    void Work() {
        std::string writing;
        for (;;) {
            {
                std::unique_lock lock(mutex_);
                if (writing_) {
                    std::swap(spare_, writing);
                    writing_ = false;
                    changed_.notify_all();
                }
                changed_.wait(lock, [this] { return hasPending_ || closing_; });
                // Closing before Finish abandons the file, and what waits with it.
                if (closing_) {
                    return;
                }
                std::swap(writing, pending_);
                hasPending_ = false;
                writing_ = true;
            }
            changed_.notify_all();
            const int error = Write(writing);
            if (error != 0) {
                const std::lock_guard lock(mutex_);
                error_ = error;
                writing_ = false;
                changed_.notify_all();
                return;
            }
        }
    }

    int Write(const std::string& bytes) {
        if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size() ||
            std::fflush(file_) != 0) {
            return errno != 0 ? errno : EIO;
        }
        StartWriteOut(file_, written_, bytes.size());
        written_ += bytes.size();
        return 0;
    }

    std::FILE* const file_;
    std::uint64_t written_ = 0;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::string pending_;
    std::string spare_;
    bool hasPending_ = false;
    bool writing_ = false;
    bool closing_ = false;
    int error_ = 0;
    std::thread worker_;
};

AtomicTextFile::AtomicTextFile(const fs::path& target) : target_(target) {
    std::error_code ec;
    if (fs::is_directory(target, ec)) {
        throw FileError(target, "Cannot write", "a folder of that name exists");
    }
    buffer_.resize(kRoom);
    file_ = CreateFileBeside(target, temporary_);
}

AtomicTextFile::~AtomicTextFile() {
    Discard();
}

void AtomicTextFile::ThrowClosed() const {
    throw FileError(target_, "Cannot write", "the file is already closed");
}

void AtomicTextFile::WriteBytes(std::string_view bytes) {
    std::memcpy(RoomFor(bytes.size()), bytes.data(), bytes.size());
    Filled(bytes.size());
}

void AtomicTextFile::WriteAndClear(std::string& bytes) {
    if (used_ != 0) {
        WriteBytes(bytes);
        bytes.clear();
        return;
    }
    if (file_ == nullptr) {
        ThrowClosed();
    }
    // The empty buffer goes to bytes, with its room for the next ones.
    buffer_.swap(bytes);
    bytes.clear();
    used_ = 0;
    Filled(buffer_.size());
}

void AtomicTextFile::Flush() {
    if (used_ == 0) {
        return;
    }
    if (!behind_) {
        behind_ = std::make_unique<WriteBehind>(file_);
    }
    buffer_.resize(used_);
    if (const int error = behind_->Hand(buffer_); error != 0) {
        Fail(std::strerror(error));
    }
    used_ = 0;
    // The spare comes back with the size it was written with: only a little room is new.
    buffer_.resize(std::max(buffer_.size(), kRoom));
}

void AtomicTextFile::FinishWriting() {
    if (behind_) {
        const int error = behind_->Finish();
        behind_.reset();
        if (error != 0) {
            Fail(std::strerror(error));
        }
    }
    if (used_ != 0 && std::fwrite(buffer_.data(), 1, used_, file_) != used_) {
        Fail(std::strerror(errno));
    }
    used_ = 0;
}

void AtomicTextFile::Commit() {
    if (file_ == nullptr) {
        throw FileError(target_, "Cannot write", "the file is already closed");
    }
    FinishWriting();
    if (std::string reason; !SyncToDisk(file_, reason)) {
        Fail(reason.c_str());
    }
    std::FILE* file = file_;
    file_ = nullptr;
    if (std::fclose(file) != 0) {
        Fail(std::strerror(errno));
    }
    if (std::string reason; !MoveOver(temporary_, target_, reason)) {
        Fail(reason.c_str());
    }
    temporary_.clear();
}

void AtomicTextFile::Fail(const char* reason) {
    const std::string message = reason;
    Discard();
    throw FileError(target_, "Cannot write", message);
}

void AtomicTextFile::Discard() noexcept {
    // The writer stops before the file it writes is closed.
    behind_.reset();
    if (file_ != nullptr) {
        std::fclose(file_);
        file_ = nullptr;
    }
    if (!temporary_.empty()) {
        RemoveFileQuietly(temporary_);
        temporary_.clear();
    }
}

}  // namespace chordmill
