/*
 * Keeps one status line on standard error, overwritten in place by line and row progress alike;
 * the destructor erases it.
 */
#include "cli/TerminalProgress.h"

#include <cstdio>
#include <string>

#include "platform/Console.h"

namespace chordmill {

namespace {
constexpr auto kInterval = std::chrono::milliseconds(100);
}

TerminalProgress::TerminalProgress() : enabled_(StandardErrorIsTerminal()) {}

TerminalProgress::~TerminalProgress() {
    Clear();
}

void TerminalProgress::SetText(const String& text) {
    text_ = text;
    Show("reading line " + text);
}

void TerminalProgress::CountRow() {
    // Looking at the clock for every row would cost more than the row itself.
    if (++rowsConverted_ % 1024 != 0) {
        return;
    }
    Show("converting block " + std::to_string(rowsConverted_));
}

void TerminalProgress::Show(const String& text) {
    if (!enabled_) {
        return;
    }
    const auto now = std::chrono::steady_clock::now();
    // The first text, or the first after Clear, shows at once; one within 100 ms of the last shown
    // is dropped, not queued.
    if (shown_ && now - lastShown_ < kInterval) {
        return;
    }
    lastShown_ = now;
    shown_ = true;
    // Without the erase, a shorter text would leave the tail of a longer one.
    std::fprintf(stderr, "\r\033[K%s", text.c_str());
    std::fflush(stderr);
}

void TerminalProgress::Clear() {
    if (enabled_ && shown_) {
        std::fprintf(stderr, "\r\033[K");
        std::fflush(stderr);
        shown_ = false;
    }
}

}  // namespace chordmill
