// The band seam: every decoder of this library reports each band of rows it
// has delivered, [top, top + count), before the caller stores it. Tests hang
// a hook here to advance the framework's driven clock per band, so that an
// import's progress decision can be pinned without timing anything.
#pragma once

#include <cstdint>
#include <functional>

namespace image {

using BandHook = std::function<void(int64_t top, int64_t count)>;

// Tests: the hook called after every band (nullptr: none).
void SetBandHookForTesting(BandHook hook);
// Called by the decoders.
void BandDelivered(int64_t top, int64_t count);

// The same for the check a decoder makes of the whole data before it asks
// for the picture's buffer (a TIFF whose scheme bounds nothing): rows
// [0, rows) of it decoded, as the decoder's process tells them.
using CheckHook = std::function<void(int64_t rows)>;
void SetCheckHookForTesting(CheckHook hook);
void CheckDelivered(int64_t rows);

}  // namespace image
