/*
 * Passes each message to one process-wide handler, which starts as the writer to standard error
 * and is swapped by SetMessageHandler. ShowMessageText goes through ShowMessageBox, so the same
 * handler receives both.
 */
#include "platform/Messages.h"

#include <iostream>
#include <utility>

namespace chordmill {

namespace {

void WriteToStandardError(const String& text, const String& caption, const String& detail) {
    std::cerr << caption << ": " << text << '\n';
    if (!detail.empty()) {
        std::cerr << detail << '\n';
    }
}

MessageHandler& CurrentHandler() {
    static MessageHandler handler = WriteToStandardError;
    return handler;
}

}  // namespace

MessageHandler SetMessageHandler(MessageHandler handler) {
    // Calling an empty std::function throws std::bad_function_call, so the slot is kept callable.
    if (!handler) {
        handler = WriteToStandardError;
    }
    return std::exchange(CurrentHandler(), std::move(handler));
}

void ShowMessageBox(const String& text, const String& caption, const String& detail) {
    CurrentHandler()(text, caption, detail);
}

void ShowMessageText(const String& text, const String& detail) {
    ShowMessageBox(text, "Message", detail);
}

}  // namespace chordmill
