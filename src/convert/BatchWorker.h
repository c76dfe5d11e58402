#pragma once

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <deque>
#include <exception>
#include <functional>
#include <iterator>
#include <mutex>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "platform/String.h"

namespace chordmill {

// Does work on batches in a thread of its own, in the order they are handed over. Where the
// work has a part that needs no order (making chord text), that part may run first, several
// batches at once: on the worker's thread, on the handing thread while it would wait for room,
// and on further threads where there are cores for them. At most a few batches wait, so
// memory stays bounded.
// Once the work throws, the worker stops, drops what waits and keeps the exception for Finish.
template <typename Batch>
class BatchWorker {
  public:
    explicit BatchWorker(std::function<void(Batch&)> work) : BatchWorker({}, 0, std::move(work)) {}

    // prepare runs once for each batch, before work takes it; preparers is the number of
    // threads of its own it gets besides.
    BatchWorker(std::function<void(Batch&)> prepare, int preparers,
                std::function<void(Batch&)> work)
        : prepare_(std::move(prepare)), work_(std::move(work)) {
        for (int i = 0; i < preparers; ++i) {
            preparers_.emplace_back([this] { RunPreparer(); });
        }
        thread_ = std::thread([this] { Run(); });
    }

    ~BatchWorker() {  // abandons what waits
        {
            const std::lock_guard lock(mutex_);
            closed_ = true;
            failed_ = true;
        }
        changed_.notify_all();
        Join();
    }

    BatchWorker(const BatchWorker&) = delete;
    BatchWorker& operator=(const BatchWorker&) = delete;

    // Waits while the queue is full, preparing waiting batches meanwhile; answers false,
    // dropping the batch, once the work failed.
    bool Hand(Batch batch) {
        std::unique_lock lock(mutex_);
        while (slots_.size() >= MostWaiting() && !failed_) {
            // The newest, which the worker needs last, so that it rarely waits for this thread.
            if (!Prepare(Newest(), lock)) {
                changed_.wait(lock);
            }
        }
        if (failed_) {
            return false;
        }
        slots_.push_back({std::move(batch), prepare_ ? State::Waiting : State::Prepared, nullptr});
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
            Join();
        }
        if (error_) {
            std::rethrow_exception(error_);
        }
    }

  private:
    static constexpr std::size_t kMostWaiting = 4;

    enum class State { Waiting, Preparing, Prepared };
    struct Slot {
        Batch batch;
        State state = State::Waiting;
        std::exception_ptr error;  // what preparing it threw
    };
    using Slots = std::deque<Slot>;

    std::size_t MostWaiting() const { return kMostWaiting + preparers_.size(); }

    void Join() {
        if (thread_.joinable()) {
            thread_.join();
        }
        for (std::thread& preparer : preparers_) {
            if (preparer.joinable()) {
                preparer.join();
            }
        }
    }

    typename Slots::iterator Oldest() {
        return std::find_if(slots_.begin(), slots_.end(),
                            [](const Slot& slot) { return slot.state == State::Waiting; });
    }
    typename Slots::iterator Newest() {
        const auto newest = std::find_if(slots_.rbegin(), slots_.rend(), [](const Slot& slot) {
            return slot.state == State::Waiting;
        });
        return newest == slots_.rend() ? slots_.end() : std::prev(newest.base());
    }

    // Prepares the slot at, unless it is the end; false then. Slots stay in place while others
    // are added and the first removed, so it works without the lock.
    bool Prepare(typename Slots::iterator at, std::unique_lock<std::mutex>& lock) {
        if (at == slots_.end()) {
            return false;
        }
        Slot& slot = *at;
        slot.state = State::Preparing;
        lock.unlock();
        try {
            prepare_(slot.batch);
        } catch (...) {
            slot.error = std::current_exception();
        }
        lock.lock();
        slot.state = State::Prepared;
        changed_.notify_all();
        return true;
    }

    void RunPreparer() {
        std::unique_lock lock(mutex_);
        for (;;) {
            changed_.wait(lock, [this] { return Oldest() != slots_.end() || closed_ || failed_; });
            if (failed_ || !Prepare(Oldest(), lock)) {
                return;
            }
        }
    }

    void Run() {
        for (;;) {
            Batch batch;
            std::exception_ptr prepareError;
            {
                std::unique_lock lock(mutex_);
                // The first batch is prepared here unless another thread is at it already.
                changed_.wait(lock, [this] {
                    return (!slots_.empty() && slots_.front().state != State::Preparing) ||
                           (closed_ && slots_.empty()) || failed_;
                });
                if (slots_.empty() || failed_) {
                    return;
                }
                if (slots_.front().state == State::Waiting) {
                    Prepare(slots_.begin(), lock);
                }
                batch = std::move(slots_.front().batch);
                prepareError = slots_.front().error;
                slots_.pop_front();
            }
            changed_.notify_all();
            try {
                if (prepareError) {
                    std::rethrow_exception(prepareError);
                }
                work_(batch);
            } catch (...) {
                const std::lock_guard lock(mutex_);
                error_ = std::current_exception();
                failed_ = true;
                changed_.notify_all();
                return;
            }
        }
    }

    std::function<void(Batch&)> prepare_;
    std::function<void(Batch&)> work_;
    std::mutex mutex_;
    std::condition_variable changed_;
    Slots slots_;
    bool closed_ = false;
    bool failed_ = false;
    std::exception_ptr error_;
    // Threads last, so that they start once the rest is in place.
    std::vector<std::thread> preparers_;
    std::thread thread_;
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
