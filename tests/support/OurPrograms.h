#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace chordmill {

// The NC programs of this repository: the examples, the fuzzing seeds and the inputs kept from
// fuzzing, which between them hold the awkward cases (comments over lines, unknown positions,
// cycles, huge numbers, unbalanced brackets).
inline std::vector<std::filesystem::path> OurPrograms() {
    const std::filesystem::path root(CHORDMILL_SOURCE_DIR);
    std::vector<std::filesystem::path> programs;
    for (const char* folder : {"examples", "fuzz/seeds", "fuzz/regressions"}) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root / folder)) {
            if (entry.is_regular_file()) {
                programs.push_back(entry.path());
            }
        }
    }
    return programs;
}

}  // namespace chordmill
