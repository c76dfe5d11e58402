#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

// A file that could not be read or written; the message names the path and the reason.
class FileError : public std::runtime_error {
  public:
    FileError(const std::filesystem::path& path, const std::string& what, const std::string& reason)
        : std::runtime_error(what + " \"" + path.string() + "\": " + reason), path_(path) {}

    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};
