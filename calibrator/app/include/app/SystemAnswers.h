// The answers this build gives to the processor and operating-system
// questions the application object asks (native ARM code, Intel code
// translated on an Apple processor, the system's version). The desktop
// systems the application runs on have none of the original's versions or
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

}  // namespace SystemAnswers
