#include "image/bands.h"

namespace image {
namespace {

BandHook& Hook() {
  static BandHook hook;
  return hook;
}

}  // namespace

void SetBandHookForTesting(BandHook hook) { Hook() = std::move(hook); }

void BandDelivered(int64_t top, int64_t count) {
  if (Hook()) Hook()(top, count);
}

}  // namespace image
