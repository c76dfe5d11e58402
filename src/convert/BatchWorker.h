#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <string_view>
#include <thread>
#include <utility>

#include "platform/String.h"

namespace chordmill {

// Does work on batches in a thread of its own, in the order they are handed over. At most a
// few batches wait, so memory stays bounded. Once the work throws, the worker stops, drops
// what waits and keeps the exception for Finish.
template <typename Batch>
class BatchWorker {
  public:
    explicit BatchWorker(std::function<void(Batch&)> work)
        : work_(std::move(work)), thread_([this] { Run(); }) {}

    ~BatchWorker() {  // abandons what waits
        {
            const std::lock_guard lock(mutex_);
            closed_ = true;
            failed_ = true;
        }
        changed_.notify_all();
        if (thread_.joinable()) {
            thread_.join();
        }
    }

    BatchWorker(const BatchWorker&) = delete;
    BatchWorker& operator=(const BatchWorker&) = delete;

    // Waits while the queue is full; answers false, dropping the batch, once the work failed.
    bool Hand(Batch batch) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return waiting_.size() < kMostWaiting || failed_; });
        if (failed_) {
            return false;
        }
        waiting_.push_back(std::move(batch));
        lock.unlock();
        changed_.notify_all();
        return true;
    }

    // Waits until every batch is done; rethrows what the work threw.
    void Finish() {
        if (thread_.joinable()) {
            {
                const std::lock_guard lock(mutex_);
                closed_ = true;
            }
            changed_.notify_all();
            thread_.join();
        }
        if (error_) {
            std::rethrow_exception(error_);
        }
    }

  private:
    static constexpr std::size_t kMostWaiting = 4;

    void Run() {
        for (;;) {
            Batch batch;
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
                work_(batch);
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

    std::function<void(Batch&)> work_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Batch> waiting_;
    bool closed_ = false;
    bool failed_ = false;
    std::exception_ptr error_;
    std::thread thread_;  // last, so that it starts once the rest is in place
};

// Lines packed into one text, each after its length, so a batch of them is one allocation.
inline void AppendPackedLine(String& packed, std::string_view line) {
    const auto length = static_cast<std::uint32_t>(line.size());
    packed.append(reinterpret_cast<const char*>(&length), sizeof length);
    packed.append(line);
}

// Calls take(line) for every packed line in packed[from .. to).
template <typename Take>
void ForEachPackedLine(std::string_view packed, std::size_t from, std::size_t to, Take take) {
    while (from < to) {
        std::uint32_t length = 0;
        std::memcpy(&length, packed.data() + from, sizeof length);
        from += sizeof length;
        take(packed.substr(from, length));
        from += length;
    }
}

}  // namespace chordmill
