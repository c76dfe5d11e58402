/*
 * Checks a run before it writes: whether the input can be converted at all, and which outputs
 * would destroy a file. FindOverwrites judges each output against the input, the outputs before it
 * and the disk, and DescribeOverwrites turns its findings into text for the user. Nothing here
 * changes the disk, so the answers hold only until the files change.
 */
#include "convert/FileSafety.h"

#include <algorithm>
#include <filesystem>

#include "platform/Paths.h"
#include "util/Text.h"

namespace chordmill {

namespace {

// equivalent asks the disk, so two spellings or links of one existing file match; for a file not
// there yet it fails, and the normalised absolute paths decide.
bool SameFile(const String& a, const String& b) {
    std::error_code error;
    if (std::filesystem::equivalent(a, b, error)) {
        return true;
    }
    const auto normal = [](const String& path) {
        std::error_code ignored;
        return std::filesystem::absolute(path, ignored).lexically_normal();
    };
    return normal(a) == normal(b);
}

bool IsFileInTheWay(const String& path) {
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    return std::filesystem::exists(status) && !std::filesystem::is_directory(status);
}

}  // namespace

bool IsDrawingFile(const String& path) {
    return UpperCase(PathExt(path)) == ".DXF";
}

String DrawingInputMessage(const String& path) {
    return path +
           " is a DXF drawing, not an NC program. Choose the NC program; the drawings are made "
           "from it.";
}

bool HoldsNoBlock(const TStringList& texts) {
    // Row 0 is skipped, so a list with one entry or none holds no block.
    for (int row = 1; row < texts.Count(); ++row) {
        if (!RemoveBlanks(texts[row]).empty()) {
            return false;
        }
    }
    return true;
}

String NoBlockMessage(const String& path) {
    return path + " holds no NC block, so there is nothing to convert. Choose the NC program.";
}

// Each output gets at most one entry, the first kind that fits: with outputs {a, a} the second is
// Twice, and the first is judged by input and disk alone. keep excuses Existing only.
std::vector<Overwrite> FindOverwrites(const String& input, const std::vector<String>& outputs,
                                      const String& keep) {
    std::vector<Overwrite> found;
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        const String& output = outputs[i];
        const auto namedBefore = [&](const String& other) { return SameFile(output, other); };
        if (SameFile(output, input)) {
            found.push_back({output, Overwrite::Kind::Input});
        } else if (std::any_of(outputs.begin(), outputs.begin() + i, namedBefore)) {
            found.push_back({output, Overwrite::Kind::Twice});
        } else if (IsFileInTheWay(output) && (keep.empty() || !SameFile(output, keep))) {
            found.push_back({output, Overwrite::Kind::Existing});
        }
    }
    return found;
}

String DescribeOverwrites(const std::vector<Overwrite>& overwrites) {
    String text;
    for (const Overwrite& overwrite : overwrites) {
        text += overwrite.path;
        switch (overwrite.kind) {
            case Overwrite::Kind::Input:
                text += " is the program being converted\n";
                break;
            case Overwrite::Kind::Twice:
                text += " would be written twice in this run\n";
                break;
            case Overwrite::Kind::Existing:
                text += " exists and would be replaced\n";
                break;
        }
    }
    return text;
}

}  // namespace chordmill
