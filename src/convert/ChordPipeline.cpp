#include "convert/ChordPipeline.h"

#include <cstdint>
#include <cstring>

namespace chordmill {

namespace {

// A batch is a fraction of a millisecond of work: long enough that handing it over costs
// little, short enough that the two threads rarely wait for each other.
constexpr long long kBatchLines = 4096;
constexpr std::size_t kBatchBytes = 128 << 10;
constexpr std::size_t kMostWaiting = 4;

}  // namespace

ChordPipeline::ChordPipeline(LineSink& target) : target_(target), worker_([this] { Work(); }) {}

ChordPipeline::~ChordPipeline() {
    {
        const std::lock_guard lock(mutex_);
        closed_ = true;
        abandoned_ = true;
    }
    changed_.notify_all();
    if (worker_.joinable()) {
        worker_.join();
    }
}

void ChordPipeline::AddCopied(std::string_view line) {
    const auto length = static_cast<std::uint32_t>(line.size());
    batch_.copied.append(reinterpret_cast<const char*>(&length), sizeof length);
    batch_.copied.append(line);
    ++batch_.lines;
    HandWhenFull();
}

void ChordPipeline::AddChords(ChordPlan plan) {
    batch_.lines += plan.LineCount();
    batch_.arcs.emplace_back(batch_.copied.size(), std::move(plan));
    HandWhenFull();
}

ChordStats ChordPipeline::Finish() {
    if (worker_.joinable()) {
        if (batch_.lines > 0) {
            Hand();
        }
        {
            const std::lock_guard lock(mutex_);
            closed_ = true;
        }
        changed_.notify_all();
        worker_.join();
    }
    if (error_) {
        std::rethrow_exception(error_);
    }
    return stats_;
}

void ChordPipeline::HandWhenFull() {
    if (batch_.lines >= kBatchLines || batch_.copied.size() >= kBatchBytes) {
        Hand();
    }
}

void ChordPipeline::Hand() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return waiting_.size() < kMostWaiting || error_; });
    if (error_) {
        std::rethrow_exception(error_);
    }
    waiting_.push_back(std::exchange(batch_, Batch()));
    lock.unlock();
    changed_.notify_all();
}

void ChordPipeline::Work() {
    for (;;) {
        Batch batch;
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [this] { return !waiting_.empty() || closed_; });
            if (waiting_.empty() || abandoned_) {
                return;
            }
            batch = std::move(waiting_.front());
            waiting_.pop_front();
        }
        changed_.notify_all();
        try {
            Write(batch);
        } catch (...) {
            const std::lock_guard lock(mutex_);
            error_ = std::current_exception();
            waiting_.clear();
            changed_.notify_all();
            return;
        }
    }
}

void ChordPipeline::Write(const Batch& batch) {
    std::size_t at = 0;
    for (const auto& [copiedBefore, plan] : batch.arcs) {
        WriteCopied(batch.copied, at, copiedBefore);
        WriteChords(plan, target_, stats_);
        at = copiedBefore;
    }
    WriteCopied(batch.copied, at, batch.copied.size());
}

void ChordPipeline::WriteCopied(const String& copied, std::size_t from, std::size_t to) {
    while (from < to) {
        std::uint32_t length = 0;
        std::memcpy(&length, copied.data() + from, sizeof length);
        from += sizeof length;
        target_.AddLine(std::string_view(copied).substr(from, length));
        from += length;
    }
}

}  // namespace chordmill
