/*
 * Forwards band and check reports to two process-wide hooks; a report is dropped while its hook is
 * empty.
 */
#include "image/bands.h"

namespace image {
namespace {

BandHook& Hook() {
  // Constructed at first use, so static initialisers elsewhere can already set it.
  static BandHook hook;
  return hook;
}

CheckHook& TheCheckHook() {
  static CheckHook hook;
  return hook;
}

}  // namespace

void SetBandHookForTesting(BandHook hook) { Hook() = std::move(hook); }

void BandDelivered(int64_t top, int64_t count) {
  if (Hook()) Hook()(top, count);
}

void SetCheckHookForTesting(CheckHook hook) { TheCheckHook() = std::move(hook); }

void CheckDelivered(int64_t rows) {
  if (TheCheckHook()) TheCheckHook()(rows);
}

}  // namespace image
