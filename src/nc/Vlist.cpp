/*
 * Two growing lists, of doubles and of ints, built alike: values holds the entries still kept and
 * first is the number of the one at its front, so entry n sits at values[n - first]. Get passes
 * the index through ClampIndex and notes the entry it answered in position, even though it is
 * const.
 */
#include "nc/Vlist.h"

kDoubleList::~kDoubleList() = default;

int kDoubleList::Add(double value) {
    values.push_back(value);
    return GetCount();
}

double kDoubleList::Get(int index) const {
    if (values.empty()) {
        return NoValue;
    }
    const int at = ClampIndex(index - first, static_cast<int>(values.size()));
    position = first + at;
    return values[static_cast<std::size_t>(at)];
}

void kDoubleList::Reserve(int n) {
    if (n > 0) {
        values.reserve(static_cast<std::size_t>(n));
    }
}

kIntList::~kIntList() = default;

int kIntList::Add(int value) {
    values.push_back(value);
    return GetCount();
}

int kIntList::Get(int index) const {
    if (values.empty()) {
        return NoIntValue;
    }
    const int at = ClampIndex(index - first, static_cast<int>(values.size()));
    position = first + at;
    return values[static_cast<std::size_t>(at)];
}

void kIntList::Reserve(int n) {
    if (n > 0) {
        values.reserve(static_cast<std::size_t>(n));
    }
}

void kDoubleList::DropBefore(int index) {
    const std::size_t dropped = DroppableBefore(index, first, values.size());
    values.erase(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(dropped));
    // Entries keep their numbers: with first 10, dropping 3 makes first 13, and entry 13 is then
    // values[0].
    first += static_cast<int>(dropped);
}

void kIntList::DropBefore(int index) {
    const std::size_t dropped = DroppableBefore(index, first, values.size());
    values.erase(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(dropped));
    first += static_cast<int>(dropped);
}
