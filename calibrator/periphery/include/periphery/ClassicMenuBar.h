// The classic menu bar of a program mode: 2 the large set, 1 the medium set,
// any other value the small set.
#pragma once

#include <cstdint>

#include "fw/menu.h"

fw::MenuItem ClassicMenuBarFor(int64_t programMode);
