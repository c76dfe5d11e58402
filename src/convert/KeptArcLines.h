#pragma once

#include <atomic>
#include <deque>
#include <mutex>

namespace chordmill {

// The lines of the converted program that copy an arc block the run kept, in their order.
// The converter notes each before its line is written; the last check takes each as its line
// passes, perhaps on another thread, and allows an arc there and nowhere else. Take is asked of
// every line written, so it locks only while a kept line waits.
class KeptArcLines {
  public:
    void Note(long long line) {
        {
            const std::lock_guard lock(mutex_);
            lines_.push_back(line);
        }
        waiting_.fetch_add(1, std::memory_order_release);
    }
    // Whether line is the next kept one; it is taken then. Asked of every line in order.
    bool Take(long long line) {
        if (next_ == 0) {
            if (waiting_.load(std::memory_order_acquire) == 0) {
                return false;
            }
            const std::lock_guard lock(mutex_);
            next_ = lines_.front();
            lines_.pop_front();
            waiting_.fetch_sub(1, std::memory_order_relaxed);
        }
        if (line != next_) {
            return false;
        }
        next_ = 0;
        return true;
    }

  private:
    std::mutex mutex_;
    std::deque<long long> lines_;
    std::atomic<long long> waiting_ = 0;
    long long next_ = 0;  // taken off the list, not yet reached; read by the taking thread only
};

}  // namespace chordmill
