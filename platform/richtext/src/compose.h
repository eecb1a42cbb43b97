// The layout shared by pagination and the on-screen view: the document's
// paragraphs set in pages, or, continuous, in one page as tall as its
// content with page breaks ignored.
#pragma once

#include <vector>

#include "richtext/richtext.h"

namespace ftc {

struct Composition {
  std::vector<FTPage> pages;
  double usedHeight = 0;  // points used on the last page below its top margin
};

Composition Compose(const FTDocument& document, bool continuous);

}  // namespace ftc
