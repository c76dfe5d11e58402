#include "platform/TStringList.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>

#include "platform/AtomicTextFile.h"
#include "platform/FileError.h"

namespace {

std::string ReadWholeFile(const std::filesystem::path& path) {
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (std::filesystem::is_directory(status)) {
        throw FileError(path, "Cannot read", "it is a folder, not a file");
    }
    // A pipe or a device could block or never end; a program is a plain file.
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
        throw FileError(path, "Cannot read", "it is not a plain file");
    }
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        throw FileError(path, "Cannot read", std::strerror(errno));
    }
    std::string text;
    char buffer[1 << 16];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        text.append(buffer, got);
    }
    const bool failed = std::ferror(file) != 0;
    const int error = errno;
    std::fclose(file);
    if (failed) {
        throw FileError(path, "Cannot read", std::strerror(error));
    }
    return text;
}

}  // namespace

void TStringList::Add(std::string_view line) {
    text_.append(line);
    ends_.push_back(text_.size());
}

void TStringList::AddStrings(const TStringList& other) {
    const std::size_t base = text_.size();
    text_.append(other.text_);
    ends_.reserve(ends_.size() + other.ends_.size());
    for (std::size_t end : other.ends_) {
        ends_.push_back(base + end);
    }
}

std::string_view TStringList::operator[](int index) const {
    if (index < 0 || index >= Count()) {
        throw std::out_of_range("List index out of bounds (" + std::to_string(index) + ")");
    }
    const std::size_t begin = index == 0 ? 0 : ends_[index - 1];
    return std::string_view(text_).substr(begin, ends_[index] - begin);
}

void TStringList::Delete(int index) {
    const std::string_view line = (*this)[index];
    const std::size_t begin = static_cast<std::size_t>(line.data() - text_.data());
    const std::size_t length = line.size();
    text_.erase(begin, length);
    ends_.erase(ends_.begin() + index);
    for (std::size_t i = index; i < ends_.size(); ++i) {
        ends_[i] -= length;
    }
}

void TStringList::Clear() {
    text_.clear();
    ends_.clear();
}

void TStringList::AddText(std::string_view text) {
    // A line ends at LF, CR LF or a lone CR (files from old systems end their lines in CR).
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            Add(text.substr(start));
            return;
        }
        Add(text.substr(start, end - start));
        start = end + 1;
        if (text[end] == '\r' && start < text.size() && text[start] == '\n') {
            ++start;
        }
    }
}

void TStringList::LoadFromFile(const std::filesystem::path& path) {
    std::string text = ReadWholeFile(path);
    Clear();
    ends_.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
    text_.reserve(text.size());
    AddText(text);
}

void TStringList::SaveToFile(const std::filesystem::path& path) const {
    AtomicTextFile file(path);
    for (int i = 0; i < Count(); ++i) {
        file.WriteLine((*this)[i]);
    }
    file.Commit();
}
