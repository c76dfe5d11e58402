#include "convert/BackgroundSink.h"

#include <cstring>
#include <utility>

namespace chordmill {

namespace {

constexpr std::size_t kBatchSize = 256 << 10;
constexpr std::size_t kMostWaiting = 4;

}  // namespace

BackgroundSink::BackgroundSink(LineSink& target) : target_(target), worker_([this] { Work(); }) {
    batch_.reserve(kBatchSize + 1024);
}

BackgroundSink::~BackgroundSink() {
    {
        const std::lock_guard lock(mutex_);
        closed_ = true;
        failed_ = true;  // nothing more is passed on
    }
    changed_.notify_all();
    if (worker_.joinable()) {
        worker_.join();
    }
}

void BackgroundSink::AddLine(std::string_view line) {
    const auto length = static_cast<std::uint32_t>(line.size());
    batch_.append(reinterpret_cast<const char*>(&length), sizeof length);
    batch_.append(line);
    if (batch_.size() >= kBatchSize) {
        Hand(std::exchange(batch_, String()));
        batch_.reserve(kBatchSize + 1024);
    }
}

void BackgroundSink::SetLineBreak(std::string_view lineBreak) {
    // Set before the first line, so the target has it before it sees any line.
    target_.SetLineBreak(lineBreak);
}

void BackgroundSink::Hand(String batch) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return waiting_.size() < kMostWaiting || failed_; });
    if (!failed_) {
        waiting_.push_back(std::move(batch));
    }
    lock.unlock();
    changed_.notify_all();
}

void BackgroundSink::Finish() {
    if (!batch_.empty()) {
        Hand(std::exchange(batch_, String()));
    }
    {
        const std::lock_guard lock(mutex_);
        closed_ = true;
    }
    changed_.notify_all();
    worker_.join();
    if (error_) {
        std::rethrow_exception(error_);
    }
}

void BackgroundSink::Work() {
    for (;;) {
        String batch;
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [this] { return !waiting_.empty() || closed_; });
            if (waiting_.empty() || failed_) {
                return;
            }
            batch = std::move(waiting_.front());
            waiting_.pop_front();
        }
        changed_.notify_all();
        try {
            for (std::size_t at = 0; at < batch.size();) {
                std::uint32_t length = 0;
                std::memcpy(&length, batch.data() + at, sizeof length);
                at += sizeof length;
                target_.AddLine(std::string_view(batch).substr(at, length));
                at += length;
            }
        } catch (...) {
            const std::lock_guard lock(mutex_);
            error_ = std::current_exception();
            failed_ = true;
            waiting_.clear();
            changed_.notify_all();
            return;
        }
    }
}

}  // namespace chordmill
