#pragma once

#include <cstdint>
#include <cstdio>

#include "platform/String.h"
#include "platform/TStringList.h"

namespace chordmill {

// Paths and files. Both "/" and "\" separate folders; the platform's own joins them.
#ifdef _WIN32
inline constexpr char kPathSeparator = '\\';
#else
inline constexpr char kPathSeparator = '/';
#endif

bool IsDirectory(const String& path);
String PathDir(const String& path);   // folder without the final separator; a root keeps it
String PathName(const String& path);  // name with extension
String PathExt(const String& path);   // extension with its point, or empty
String PathBase(const String& path);  // name without folder and extension
void SplitPath(const String& path, String& drive, String& folder, String& base, String& ext);
String JoinPath(const String& folder, const String& name);  // folder + kPathSeparator + name
String ExeFolder();  // folder of the running program, ending in kPathSeparator
// First name base_<suffix>NN<ext> (NN = 01, 02, ..., 100, ...) that is free beside path.
String UniqueFileName(const String& path, const String& suffix);
// Opens the file for reading; answers whether it opened.
bool OpenTextFile(std::FILE*& file, const String& path);
// Size in bytes; -1 when the file cannot be opened or is no regular file.
std::int64_t FileSizeOf(const String& path);
// Appends the file's lines to dest when the file exists; answers whether it exists.
bool LoadTextFile(TStringList& dest, const String& path);

}  // namespace chordmill
