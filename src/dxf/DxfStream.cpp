#include "dxf/DxfStream.h"

#include <cerrno>
#include <cstring>

#include "platform/AtomicTextFile.h"
#include "platform/FileError.h"
#include "platform/Paths.h"
#include "platform/TStringList.h"

namespace chordmill {

namespace {

constexpr std::size_t kBufferSize = 1 << 20;
constexpr std::string_view kLineBreak = "\r\n";

}  // namespace

DxfStream::DxfStream(const kNcToDxf& templates) : templates_(templates), entities_(std::tmpfile()) {
    if (entities_ == nullptr) {
        throw FileError("temporary file", "Cannot write", std::strerror(errno));
    }
    buffer_.reserve(kBufferSize + 4096);
}

DxfStream::~DxfStream() {
    std::fclose(entities_);
}

void DxfStream::DrawRow(const kNcGeometry& geometry, int row) {
    kNcToDxf::DrawRow(geometry, row, pen_, entity_, [this](std::string_view entity) {
        buffer_.append(entity);
        buffer_.append(kLineBreak);
    });
    if (buffer_.size() >= kBufferSize) {
        FlushEntities();
    }
}

void DxfStream::FlushEntities() {
    if (std::fwrite(buffer_.data(), 1, buffer_.size(), entities_) != buffer_.size()) {
        throw FileError("temporary file", "Cannot write", std::strerror(errno));
    }
    buffer_.clear();
}

void DxfStream::Save(const kNcGeometry& geometry, const String& path) {
    FlushEntities();
    TStringList lines;
    templates_.LoadHeader(lines);
    AtomicTextFile file(path);
    file.SetLineBreak(kLineBreak);
    for (int i = 0; i < lines.Count(); ++i) {
        file.WriteLine(lines[i]);
    }
    if (kNcToDxf::AxisLines(geometry, [&file](std::string_view line) { file.WriteLine(line); })) {
        std::rewind(entities_);
        String block(kBufferSize, '\0');
        std::size_t got = 0;
        while ((got = std::fread(block.data(), 1, block.size(), entities_)) > 0) {
            file.WriteBytes(std::string_view(block).substr(0, got));
        }
        if (std::ferror(entities_) != 0) {
            throw FileError("temporary file", "Cannot read", std::strerror(errno));
        }
    }
    lines.Clear();
    LoadTextFile(lines, templates_.GetFooterPath());
    for (int i = 0; i < lines.Count(); ++i) {
        file.WriteLine(lines[i]);
    }
    file.Commit();
}

}  // namespace chordmill
