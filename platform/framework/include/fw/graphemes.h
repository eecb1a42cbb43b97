// A text cut into its user-perceived characters.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace fw {

// The extended grapheme clusters of `text`, in order, each as UTF-8: "e"
// with a combining accent, a flag, a keycap or a family emoji is one entry.
// An empty text gives none.
std::vector<std::string> GraphemeClusters(std::string_view text);

}  // namespace fw
