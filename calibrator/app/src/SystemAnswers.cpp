/*
 * Answers platform questions: the processor check asks the system library, the others return fixed
 * values.
 */
#include "app/SystemAnswers.h"

#include "sysinfo/sysinfo.h"

namespace SystemAnswers {

bool IsARM() { return sysinfo::IsAppleSilicon(); }

int IsTranslated() { return 0; }

bool IsBigSurOrLater() { return true; }

bool IsMontereyOrLater() { return true; }

bool IsHighSierraOrLater() { return true; }

}  // namespace SystemAnswers
