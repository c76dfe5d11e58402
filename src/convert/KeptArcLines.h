#pragma once

#include <deque>
#include <mutex>

namespace chordmill {

// The lines of the converted program that copy an arc block the run kept, in their order.
// The converter notes each before its line is written; the last check takes each as its line
// passes, perhaps on another thread, and allows an arc there and nowhere else.
class KeptArcLines {
  public:
    void Note(long long line) {
        const std::lock_guard lock(mutex_);
        lines_.push_back(line);
    }
    // Whether line is the next kept one; it is taken then.
    bool Take(long long line) {
        const std::lock_guard lock(mutex_);
        if (lines_.empty() || lines_.front() != line) {
            return false;
        }
        lines_.pop_front();
        return true;
    }

  private:
    std::mutex mutex_;
    std::deque<long long> lines_;
};

}  // namespace chordmill
