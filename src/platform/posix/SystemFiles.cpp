/*
 * Opens, creates, flushes, renames and removes files through POSIX calls; failures become a
 * FileError or a reason string. The calls allow a file to be replaced in steps: CreateFileBeside
 * makes a hidden temporary next to the target, SyncToDisk forces its bytes out and MoveOver
 * renames it onto the target.
 */
#include "platform/SystemFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/FileError.h"
#include "platform/LineReader.h"

namespace chordmill {

namespace fs = std::filesystem;

std::FILE* OpenForReading(const fs::path& path) {
    return std::fopen(path.c_str(), "rb");
}

std::FILE* OpenPlainFile(const fs::path& path) {
    std::error_code ec;
    // status follows symbolic links. A missing file passes both checks below, and the failed open
    // then gives the reason.
    const auto status = fs::status(path, ec);
    if (fs::is_directory(status)) {
        throw FileError(path, "Cannot read", "it is a folder, not a file");
    }
    // A pipe or a device could block or never end; a program is a plain file.
    if (fs::exists(status) && !fs::is_regular_file(status)) {
        throw FileError(path, "Cannot read", "it is not a plain file");
    }
    std::FILE* file = OpenForReading(path);
    if (file == nullptr) {
        throw FileError(path, "Cannot read", std::strerror(errno));
    }
    return file;
}

std::FILE* CreateFileBeside(const fs::path& target, fs::path& created) {
    // For a bare name such as part.nc the folder is "." and the pattern ./.part.nc.XXXXXX. Staying
    // in the target's folder keeps both names on one file system, which rename needs.
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    std::string hiddenName = target.filename().string();
    hiddenName.insert(hiddenName.begin(), '.');
    hiddenName.append(".XXXXXX");
    std::string pattern = (folder / hiddenName).string();
    // mkstemp replaces the six X in place, so pattern holds the real name only after this call.
    const int descriptor = mkstemp(pattern.data());
    if (descriptor < 0) {
        throw FileError(target, "Cannot write", std::strerror(errno));
    }
    created = pattern;
    // Keep the permissions of a file that is replaced; a new file gets the usual ones.
    struct stat existing {};
    if (stat(target.c_str(), &existing) == 0) {
        // mkstemp creates the file with mode 0600, so the mode has to be set in either case.
        fchmod(descriptor, existing.st_mode & 07777);
    } else {
        // The mask can be read only by setting it, so it is put back at once. With 022 a new file
        // gets 0666 & ~022 = 0644.
        const mode_t mask = umask(0);
        umask(mask);
        fchmod(descriptor, 0666 & ~mask);
    }
    std::FILE* file = fdopen(descriptor, "wb");
    if (file == nullptr) {
        // close and the removal may change errno, so it is saved first.
        const int error = errno;
        close(descriptor);
        RemoveFileQuietly(created);
        throw FileError(target, "Cannot write", std::strerror(error));
    }
    return file;
}

void StartWriteOut(std::FILE* file, std::uint64_t offset, std::size_t size) {
    // Only a hint: SyncToDisk reports what fails on the way to the disk.
    sync_file_range(fileno(file), static_cast<off64_t>(offset), static_cast<off64_t>(size),
                    SYNC_FILE_RANGE_WRITE);
}

bool SyncToDisk(std::FILE* file, std::string& reason) {
    // fsync does not see bytes still in the C library's buffer, so fflush comes first.
    if (std::fflush(file) != 0 || fsync(fileno(file)) != 0) {
        reason = std::strerror(errno);
        return false;
    }
    return true;
}

bool MoveOver(const fs::path& from, const fs::path& to, std::string& reason) {
    if (std::rename(from.c_str(), to.c_str()) != 0) {
        reason = std::strerror(errno);
        return false;
    }
    return true;
}

void RemoveFileQuietly(const fs::path& path) noexcept {
    std::remove(path.c_str());
}

fs::path ExecutableFolder() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path(".") : exe.parent_path();
}

}  // namespace chordmill
