#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/ExitHandler.h"
#include "platform/Messages.h"

namespace chordmill {

// Records the message boxes and program ends that the code under test asks for, and puts the
// previous handlers back when it goes out of scope.
class MessageRecorder {
  public:
    struct Message {
        std::string text;
        std::string caption;
        std::string detail;
    };

    MessageRecorder()
        : previousMessage_(SetMessageHandler(
              [this](const String& text, const String& caption, const String& detail) {
                  messages.push_back({text, caption, detail});
              })),
          previousExit_(SetExitHandler([this](int code) { exitCodes.push_back(code); })) {}
    ~MessageRecorder() {
        SetMessageHandler(std::move(previousMessage_));
        SetExitHandler(std::move(previousExit_));
    }
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;

    std::vector<Message> messages;
    std::vector<int> exitCodes;

  private:
    MessageHandler previousMessage_;
    ExitHandler previousExit_;
};

}  // namespace chordmill
