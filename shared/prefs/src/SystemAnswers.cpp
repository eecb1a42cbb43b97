/*
 * Answers questions about the processor and the system version, asking sysinfo only whether the
 * chip is Apple Silicon and giving fixed values for the rest.
 */
#include "prefs/SystemAnswers.h"

#include "sysinfo/sysinfo.h"

namespace SystemAnswers {

bool IsARM() { return sysinfo::IsAppleSilicon(); }

int IsTranslated() { return 0; }

bool IsBigSurOrLater() { return true; }

bool IsMontereyOrLater() { return true; }

bool IsHighSierraOrLater() { return true; }

std::string ArchitectureNote() {
  if (IsARM()) return "Debug: ARM 64-bit native";
  if (IsTranslated() == 1) return "Debug: Intel 64-bit emulation on ARM";
  return "Debug: Intel 64-bit native";
}

}  // namespace SystemAnswers
