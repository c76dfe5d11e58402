/*
 * Turns feeds and rows into text in one shared buffer, written out whenever a finished entity
 * brings it to kBufferSize and once more in Save. Both kinds of drawing move the same pen, so
 * calls must come in program order. Save ends the drawing.
 */
#include "dxf/DxfStream.h"

#include "platform/FileError.h"
#include "platform/Paths.h"
#include "platform/TStringList.h"

namespace chordmill {

namespace {

constexpr std::size_t kBufferSize = 1 << 20;
constexpr std::string_view kLineBreak = "\r\n";

}  // namespace

DxfStream::DxfStream(const kNcToDxf& templates, const String& path)
    : templates_(templates), path_(path) {
    // The margin lets the entity that crosses kBufferSize fit without reallocation, if it and its
    // line break take at most 4096 bytes.
    buffer_.reserve(kBufferSize + 4096);
    try {
        Begin();
    } catch (const FileError&) {
        // Begin can fail with the file already open; an empty file_ is what turns the draw calls
        // into no-ops.
        file_.reset();
        beginError_ = std::current_exception();
    }
}

void DxfStream::Begin() {
    TStringList header;
    templates_.LoadHeader(header);
    file_.reset();
    file_.emplace(path_);
    file_->SetLineBreak(kLineBreak);
    for (int i = 0; i < header.Count(); ++i) {
        file_->WriteLine(header[i]);
    }
}

void DxfStream::DrawFeed(double x, double y, int compensation) {
    if (file_ && kNcToDxf::DrawFeed(x, y, compensation, pen_, buffer_)) {
        EndEntity();
    }
}

void DxfStream::DrawRow(const kNcGeometry& geometry, int row) {
    if (!file_) {
        return;
    }
    kNcToDxf::DrawRow(geometry, row, pen_, entity_,
                      [this](std::string_view entity) { AddEntity(entity); });
}

void DxfStream::AddEntity(std::string_view entity) {
    buffer_.append(entity);
    EndEntity();
}

void DxfStream::EndEntity() {
    buffer_.append(kLineBreak);
    if (buffer_.size() >= kBufferSize) {
        FlushEntities();
    }
}

void DxfStream::FlushEntities() {
    file_->WriteAndClear(buffer_);
}

void DxfStream::Save(const kNcGeometry& geometry) {
    // Must come before the flush, which uses file_ unchecked.
    if (beginError_) {
        std::rethrow_exception(beginError_);
    }
    // Axis lines bypass the buffer, so the gathered entities go out first.
    FlushEntities();
    if (!kNcToDxf::HasExtents(geometry)) {
        // Without an X or Y value nothing is drawn: the moves written so far go.
        Begin();
    }
    kNcToDxf::AxisLines(geometry, [this](std::string_view line) { file_->WriteLine(line); });
    TStringList footer;
    LoadTextFile(footer, templates_.GetFooterPath());
    for (int i = 0; i < footer.Count(); ++i) {
        file_->WriteLine(footer[i]);
    }
    file_->Commit();
}

}  // namespace chordmill
