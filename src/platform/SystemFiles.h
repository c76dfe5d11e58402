#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

namespace chordmill {

// What files need from the operating system where POSIX and Windows differ: implemented in
// platform/posix and platform/windows, one of which is built. The rest of the platform layer
// is written against these and std::filesystem. Paths made from our strings are UTF-8 on both.

// Opens the file for reading bytes; nullptr when it cannot be opened.
std::FILE* OpenForReading(const std::filesystem::path& path);

// A new, empty file in target's folder, named after target (so a leftover is recognised), open
// for writing bytes; its path goes to created. It gets the permissions of the target it will
// replace, or a new file's usual ones. On Windows a target that cannot be replaced (another
// program holds it open, it is read-only) is refused here, before anything is written.
// Throws FileError naming target.
std::FILE* CreateFileBeside(const std::filesystem::path& target, std::filesystem::path& created);

// Has the system start putting size bytes written at offset on the disk; only a hint.
void StartWriteOut(std::FILE* file, std::uint64_t offset, std::size_t size);

// Flushes the file and waits until its bytes are on the disk. On failure answers false with
// the reason in plain words.
bool SyncToDisk(std::FILE* file, std::string& reason);

// Puts from in place of to in one step, replacing a file to that exists. On failure answers
// false with the reason in plain words; to is then as it was.
bool MoveOver(const std::filesystem::path& from, const std::filesystem::path& to,
              std::string& reason);

void RemoveFileQuietly(const std::filesystem::path& path) noexcept;

// The folder of the running program.
std::filesystem::path ExecutableFolder();

}  // namespace chordmill
