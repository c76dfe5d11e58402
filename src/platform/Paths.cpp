/*
 * Takes paths apart as text and answers questions about the files they name. SplitPath does the
 * cutting, and PathDir, PathName, PathExt and PathBase pick from its pieces without touching the
 * disk. UniqueFileName builds on them to probe for a free name. Checks on the file system use the
 * error_code forms of std::filesystem, so a path that cannot be examined gives a plain answer
 * instead of an exception, though LoadTextFile can still throw FileError while reading.
 */
#include "platform/Paths.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "platform/SystemFiles.h"

namespace chordmill {

namespace fs = std::filesystem;

namespace {

bool IsSeparator(char c) {
    return c == '/' || c == '\\';
}
bool HasDrive(std::string_view path) {
    return path.size() >= 2 && path[1] == ':' &&
           ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
}

// n with at least two digits: 01, 02, ..., 99, 100.
String TwoDigits(int n) {
    String digits = std::to_string(n);
    if (n < 10) {
        digits.insert(digits.begin(), '0');
    }
    return digits;
}

}  // namespace

bool IsDirectory(const String& path) {
    std::error_code ec;
    return !path.empty() && fs::is_directory(path, ec);
}

// The four pieces joined in order give path again: "C:\nc\part.txt" becomes "C:", "\nc\", "part"
// and ".txt". No output may be the same string as path, because rest is a view into it while the
// outputs are written.
void SplitPath(const String& path, String& drive, String& folder, String& base, String& ext) {
    std::string_view rest(path);
    drive.clear();
    if (HasDrive(rest)) {
        drive = String(rest.substr(0, 2));
        rest.remove_prefix(2);
    }
    std::size_t cut = 0;
    for (std::size_t i = 0; i < rest.size(); ++i) {
        if (IsSeparator(rest[i])) {
            cut = i + 1;
        }
    }
    folder = String(rest.substr(0, cut));
    const std::string_view name = rest.substr(cut);
    // Searched in the name alone, so a point in a folder's name is no extension. The last point
    // counts: "a.b.nc" gives "a.b" and ".nc", and ".nc" gives an empty base.
    const std::size_t point = name.rfind('.');
    if (point == std::string_view::npos) {
        base = String(name);
        ext.clear();
    } else {
        base = String(name.substr(0, point));
        ext = String(name.substr(point));
    }
}

String PathDir(const String& path) {
    String drive, folder, base, ext;
    SplitPath(path, drive, folder, base, ext);
    // "/nc/part.txt" gives "/nc", while "/part.txt" keeps "/", since an empty result would mean no
    // folder at all.
    if (folder.size() > 1) {
        folder.pop_back();  // a root keeps its separator
    }
    return drive + folder;
}

String PathName(const String& path) {
    String drive, folder, base, ext;
    SplitPath(path, drive, folder, base, ext);
    return base + ext;
}

String PathExt(const String& path) {
    String drive, folder, base, ext;
    SplitPath(path, drive, folder, base, ext);
    return ext;
}

String PathBase(const String& path) {
    String drive, folder, base, ext;
    SplitPath(path, drive, folder, base, ext);
    return base;
}

String JoinPath(const String& folder, const String& name) {
    // Adding a separator to an empty folder would turn a relative name into one at the root.
    if (folder.empty()) {
        return name;
    }
    if (IsSeparator(folder.back())) {
        return folder + name;
    }
    return folder + kPathSeparator + name;
}

String ExeFolder() {
    return ExecutableFolder().string() + kPathSeparator;
}

String UniqueFileName(const String& path, const String& suffix) {
    const String folder = PathDir(path);
    const String base = PathBase(path);
    const String ext = PathExt(path);
    for (int n = 1;; ++n) {
        // For "nc/part.txt" and the suffix "new" the first try is "part_new01.txt". The answer is
        // the name alone, so the caller joins the folder to it again.
        String name = base + "_" + suffix + TwoDigits(n) + ext;
        std::error_code ec;
        // Any entry of that name counts as taken: a folder could not be written over either.
        if (!fs::exists(JoinPath(folder, name), ec)) {
            return name;
        }
    }
}

bool OpenTextFile(std::FILE*& file, const String& path) {
    file = OpenForReading(path);
    return file != nullptr;
}

std::int64_t FileSizeOf(const String& path) {
    // A folder or a device would open, or block, without being a program file.
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) {
        return -1;
    }
    const std::uintmax_t size = fs::file_size(path, ec);
    std::FILE* file = nullptr;
    // Opening the file proves that it can be read, which its size alone does not.
    if (ec || !OpenTextFile(file, path)) {
        return -1;
    }
    std::fclose(file);
    return static_cast<std::int64_t>(size);
}

bool LoadTextFile(TStringList& dest, const String& path) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) {
        return false;
    }
    // Loading goes through a list of its own because LoadFromFile replaces content and line break.
    // So dest keeps both its lines and its line break, and is unchanged if reading throws.
    TStringList lines;
    lines.LoadFromFile(path);
    dest.AddStrings(lines);
    return true;
}

}  // namespace chordmill
