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
    position = ClampIndex(index, GetCount());
    return values[position];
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
    position = ClampIndex(index, GetCount());
    return values[position];
}

void kIntList::Reserve(int n) {
    if (n > 0) {
        values.reserve(static_cast<std::size_t>(n));
    }
}
