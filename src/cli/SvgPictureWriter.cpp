// Pictures in a build without the Qt picture module (Windows): SVG is text that the core
// writes itself, so it needs no Qt; PNG is refused when the command line is read.

#include <sstream>

#include "cli/PictureLoader.h"
#include "convert/SvgPicture.h"
#include "platform/AtomicTextFile.h"
#include "platform/FileError.h"

namespace chordmill {

bool WriteToolPathPicture(const ToolPath& path, ViewKind kind, int width, int height,
                          const std::string& file, std::string& error) {
    std::ostringstream text;
    WriteSvgPicture(path, kind, width, height, text);
    try {
        AtomicTextFile picture(file);
        picture.WriteBytes(text.str());
        picture.Commit();
    } catch (const FileError& failure) {
        error = std::string(failure.what()) + ". Check that the folder exists and can be written.";
        return false;
    }
    return true;
}

bool DrawsPng() {
    return false;
}

}  // namespace chordmill
