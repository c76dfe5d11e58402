#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace chordmill {

// A program's path that converts to a String, as the core takes paths, on Windows too, where
// a path's own string is wide.
struct ProgramPath : std::filesystem::path {
    explicit ProgramPath(const std::filesystem::path& path) : std::filesystem::path(path) {}
    operator std::string() const { return string(); }
};

// The NC programs of this repository: the examples, the fuzzing seeds and the inputs kept from
// fuzzing, which between them hold the awkward cases (comments over lines, unknown positions,
// cycles, huge numbers, unbalanced brackets).
inline std::vector<ProgramPath> OurPrograms() {
    const std::filesystem::path root(CHORDMILL_SOURCE_DIR);
    std::vector<ProgramPath> programs;
    for (const char* folder : {"examples", "fuzz/seeds", "fuzz/regressions"}) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root / folder)) {
            if (entry.is_regular_file()) {
                programs.emplace_back(entry.path());
            }
        }
    }
    return programs;
}

}  // namespace chordmill
