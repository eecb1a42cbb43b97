// The answers this build gives to the processor and operating-system
// questions the applications' objects ask (native ARM code, Intel code
// translated on an Apple processor, the system's version). The desktop
// systems the applications run on have none of the original's versions or
// translation layer, so each answer is fixed here, in one place:
//
// - native ARM code: the process runs on an Apple processor (the
//   Apple-silicon predicate of platform/sysinfo);
// - translated: never, there is no translation layer;
// - the system is at least the version the High Sierra, Big Sur and
//   Monterey questions name: always.
//
// So the Intel predicate is "not ARM" and the Apple-processor predicate is
// "ARM".
#pragma once

#include <string>

namespace SystemAnswers {

bool IsARM();
// The translation query's answer: 1 when Intel code runs translated on an
// Apple processor; 0 here.
int IsTranslated();
// Whether the system is at least macOS 11 (Big Sur), or 12 (Monterey).
bool IsBigSurOrLater();
bool IsMontereyOrLater();
// Whether the system is later than macOS 10.12 (the start-up's question).
bool IsHighSierraOrLater();

// The debug note of the process's architecture that an application object
// appends to a window title: "Debug: ARM 64-bit native" on an Apple
// processor, "Debug: Intel 64-bit emulation on ARM" when translated, else
// "Debug: Intel 64-bit native".
std::string ArchitectureNote();

}  // namespace SystemAnswers
