#include "picture/PictureModule.h"

#include <type_traits>

#include "picture/PictureFile.h"

namespace chordmill {

extern "C" bool ChordmillWritePicture(const ToolPath& path, ViewKind kind, int width, int height,
                                      const std::string& file, std::string& error) {
    // The loader finds the function by the name; the type must be the one it expects.
    static_assert(std::is_same_v<decltype(&ChordmillWritePicture), WritePictureFunction>);
    QString message;
    if (WritePictureFile(path, kind, QSize(width, height), QString::fromStdString(file), message)) {
        return true;
    }
    error = message.toStdString();
    return false;
}

}  // namespace chordmill
