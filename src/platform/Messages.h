#pragma once

#include <functional>

#include "platform/String.h"

namespace chordmill {

// Message boxes of the core go through a handler that the front end installs: the window
// shows a dialog, the command line writes to standard error, tests record them. The detail,
// often empty, tells where the message comes from; the window shows it under the text.
using MessageHandler =
    std::function<void(const String& text, const String& caption, const String& detail)>;

// Installs handler and answers the one it replaces. An empty handler restores the default,
// which writes "caption: text" and the detail to standard error.
MessageHandler SetMessageHandler(MessageHandler handler);
void ShowMessageBox(const String& text, const String& caption, const String& detail = {});
void ShowMessageText(const String& text, const String& detail = {});  // caption "Message"

}  // namespace chordmill
