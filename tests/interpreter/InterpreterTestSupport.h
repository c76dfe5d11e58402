#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "interpreter/Ncgeometry.h"
#include "platform/Progress.h"
#include "platform/TStringList.h"

namespace chordmill {

// Reads the lines into the geometry, one block each, and answers the number of the last row.
inline int AddBlocks(kNcGeometry& geometry, std::initializer_list<std::string_view> lines) {
    for (const std::string_view line : lines) {
        geometry.AddBlock(line);
    }
    return geometry.GetCount() - 1;
}

inline std::vector<double> PositionOfRow(const kNcGeometry& geometry, int row) {
    return {geometry.GetX(row), geometry.GetY(row), geometry.GetZ(row)};
}

inline TStringList LinesOf(std::initializer_list<std::string_view> lines) {
    TStringList list;
    for (const std::string_view line : lines) {
        list.Add(line);
    }
    return list;
}

// A progress control that remembers everything it was told.
class RecordingProgress : public ProgressControl {
  public:
    RecordingProgress(String text, Color color) : text_(std::move(text)), color_(color) {}

    String GetText() const override { return text_; }
    void SetText(const String& text) override {
        text_ = text;
        texts.push_back(text);
    }
    Color GetColor() const override { return color_; }
    void SetColor(Color color) override {
        color_ = color;
        colors.push_back(color);
    }

    std::vector<std::string> texts;
    std::vector<Color> colors;

  private:
    String text_;
    Color color_;
};

}  // namespace chordmill
