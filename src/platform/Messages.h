#pragma once

#include <functional>

#include "platform/String.h"

namespace chordmill {

// Message boxes of the core go through a handler that the front end installs: the window
// shows a dialog, the command line writes to standard error, tests record them.
using MessageHandler = std::function<void(const String& text, const String& caption)>;

// Installs handler and answers the one it replaces. An empty handler restores the default,
// which writes "caption: text" to standard error.
MessageHandler SetMessageHandler(MessageHandler handler);
void ShowMessageBox(const String& text, const String& caption);
void ShowMessageText(const String& text);  // caption "Message"

}  // namespace chordmill
