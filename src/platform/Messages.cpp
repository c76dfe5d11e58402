#include "platform/Messages.h"

#include <iostream>
#include <utility>

namespace chordmill {

namespace {

void WriteToStandardError(const String& text, const String& caption) {
    std::cerr << caption << ": " << text << '\n';
}

MessageHandler& CurrentHandler() {
    static MessageHandler handler = WriteToStandardError;
    return handler;
}

}  // namespace

MessageHandler SetMessageHandler(MessageHandler handler) {
    if (!handler) {
        handler = WriteToStandardError;
    }
    return std::exchange(CurrentHandler(), std::move(handler));
}

void ShowMessageBox(const String& text, const String& caption) {
    CurrentHandler()(text, caption);
}

void ShowMessageText(const String& text) {
    ShowMessageBox(text, "Message");
}

}  // namespace chordmill
