#include "platform/SystemFiles.h"

#define WIN32_LEAN_AND_MEAN
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <atomic>
#include <cerrno>
#include <cstring>

#include "platform/FileError.h"
#include "platform/LineReader.h"
#include "platform/windows/WideText.h"

namespace chordmill {

namespace fs = std::filesystem;

namespace {

constexpr const char* kHeldOpen = "another program has the file open; close it there and try again";
constexpr const char* kReadOnly =
    "the file is read-only; clear its read-only attribute to replace it";

// The C runtime's FILE on a handle of ours; the handle is closed with it.
std::FILE* FileOnHandle(HANDLE handle, int flags, const char* mode) {
    const int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(handle), flags);
    if (descriptor == -1) {
        CloseHandle(handle);
        return nullptr;
    }
    std::FILE* file = _fdopen(descriptor, mode);
    if (file == nullptr) {
        _close(descriptor);
    }
    return file;
}

// Why target cannot be replaced: held open by a program that does not share its deletion,
// or read-only. Empty when neither is known.
std::string WhyNotReplaceable(const fs::path& target) {
    const DWORD attributes = GetFileAttributesW(target.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        return {};
    }
    if ((attributes & FILE_ATTRIBUTE_READONLY) != 0 &&
        (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        return kReadOnly;
    }
    // Replacing deletes the old file: asking for that right fails while another handle
    // withholds it.
    const HANDLE probe =
        CreateFileW(target.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (probe == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION ? kHeldOpen : "";
    }
    CloseHandle(probe);
    return {};
}

}  // namespace

std::FILE* OpenForReading(const fs::path& path) {
    return _wfopen(path.c_str(), L"rb");
}

std::FILE* OpenPlainFile(const fs::path& path) {
    std::error_code ec;
    if (fs::is_directory(path, ec)) {
        throw FileError(path, "Cannot read", "it is a folder, not a file");
    }
    // Others may go on reading, writing, renaming and deleting the file while it is read, as
    // on Linux.
    const HANDLE handle = CreateFileW(path.c_str(), GENERIC_READ,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        throw FileError(path, "Cannot read", SystemErrorText(GetLastError()));
    }
    // A pipe or a device (CON, NUL, COM1) could block or never end; a program is a plain file.
    if (GetFileType(handle) != FILE_TYPE_DISK) {
        CloseHandle(handle);
        throw FileError(path, "Cannot read", "it is not a plain file");
    }
    std::FILE* file = FileOnHandle(handle, _O_RDONLY | _O_BINARY, "rb");
    if (file == nullptr) {
        throw FileError(path, "Cannot read", std::strerror(errno));
    }
    return file;
}

std::FILE* CreateFileBeside(const fs::path& target, fs::path& created) {
    // Refused now rather than after the whole program is converted.
    if (const std::string why = WhyNotReplaceable(target); !why.empty()) {
        throw FileError(target, "Cannot write", why);
    }
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    // Unique among running programs by the process id, and past leftovers by trying on.
    static std::atomic<unsigned> made{0};
    const std::wstring stem =
        L"." + target.filename().wstring() + L"." + std::to_wstring(GetCurrentProcessId()) + L"-";
    for (int attempt = 0; attempt < 1000; ++attempt) {
        const std::wstring name = stem + std::to_wstring(made++);
        const fs::path candidate = folder / name;
        const HANDLE handle = CreateFileW(candidate.c_str(), GENERIC_WRITE, FILE_SHARE_READ,
                                          nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle == INVALID_HANDLE_VALUE) {
            const DWORD error = GetLastError();
            if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) {
                continue;
            }
            throw FileError(target, "Cannot write", SystemErrorText(error));
        }
        std::FILE* file = FileOnHandle(handle, _O_WRONLY | _O_BINARY, "wb");
        if (file == nullptr) {
            const int error = errno;
            DeleteFileW(candidate.c_str());
            throw FileError(target, "Cannot write", std::strerror(error));
        }
        created = candidate;
        return file;
    }
    throw FileError(target, "Cannot write", "no free name for a temporary file beside it");
}

void StartWriteOut(std::FILE*, std::uint64_t, std::size_t) {
    // Windows writes behind on its own; SyncToDisk waits for it.
}

bool SyncToDisk(std::FILE* file, std::string& reason) {
    if (std::fflush(file) != 0) {
        reason = std::strerror(errno);
        return false;
    }
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)));
    if (FlushFileBuffers(handle) == 0) {
        reason = SystemErrorText(GetLastError());
        return false;
    }
    return true;
}

bool MoveOver(const fs::path& from, const fs::path& to, std::string& reason) {
    if (MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) !=
        0) {
        return true;
    }
    const DWORD error = GetLastError();
    // Windows says "access denied" for both; the user needs to know which.
    if (error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION) {
        reason = WhyNotReplaceable(to);
    }
    if (reason.empty()) {
        reason = SystemErrorText(error);
    }
    return false;
}

void RemoveFileQuietly(const fs::path& path) noexcept {
    DeleteFileW(path.c_str());
}

fs::path ExecutableFolder() {
    std::wstring name(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
        if (length == 0) {
            return fs::path(".");
        }
        if (length < name.size()) {
            name.resize(length);
            return fs::path(name).parent_path();
        }
        name.resize(name.size() * 2);
    }
}

}  // namespace chordmill
