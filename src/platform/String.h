#pragma once

#include <string>
#include <string_view>

namespace chordmill {

// NC text is kept as the bytes that were read, so unchanged lines are written back
// exactly as they came in, whatever their encoding. Our own texts are UTF-8.
using String = std::string;

}  // namespace chordmill
