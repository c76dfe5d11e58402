/*
 * Loads the picture module from the program's folder when the first picture is drawn and passes
 * each drawing call on to it.
 */
#include "cli/PictureLoader.h"

#include <dlfcn.h>

#include "picture/PictureModule.h"
#include "platform/Paths.h"

namespace chordmill {

namespace {

// The module stays loaded to the end of the program: Qt does not take unloading well.
WritePictureFunction LoadWritePicture(std::string& error) {
    const std::string path = ExeFolder() + kPictureModuleName;
    // RTLD_NOW resolves the module's functions at once, so a missing one is reported here instead
    // of ending the program in the middle of a drawing.
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
        error = std::string("cannot load the picture writer: ") + dlerror();
        return nullptr;
    }
    auto* write = reinterpret_cast<WritePictureFunction>(dlsym(module, kWritePictureSymbol));
    if (write == nullptr) {
        error = "the picture writer " + path + " lacks " + kWritePictureSymbol;
    }
    return write;
}

}  // namespace

bool WriteToolPathPicture(const ToolPath& path, ViewKind kind, int width, int height,
                          const std::string& file, std::string& error) {
    static std::string loadError;
    // Runs once, and a failure is kept too: later calls repeat the stored message without another
    // attempt.
    static const WritePictureFunction write = LoadWritePicture(loadError);
    if (write == nullptr) {
        error = loadError;
        return false;
    }
    return write(path, kind, width, height, file, error);
}

bool DrawsPng() {
    return true;
}

}  // namespace chordmill
