// The lines of a list text, as translations give them with any line ends.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace fw {

// The parts of `text` between line ends (CR LF, CR or LF); an empty text is
// one empty line, and a final line end gives a last empty line.
std::vector<std::string> SplitLines(std::string_view text);

}  // namespace fw
