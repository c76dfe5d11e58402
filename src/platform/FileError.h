#pragma once

#include <filesystem>
#include <string>

#include "platform/RunError.h"

namespace chordmill {

// A file that could not be read or written; the message names the path and the reason.
class FileError : public RunError {
  public:
    FileError(const std::filesystem::path& path, const std::string& what, const std::string& reason)
        : RunError(Kind::File, what + " \"" + path.string() + "\": " + reason), path_(path) {}

    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

}  // namespace chordmill
