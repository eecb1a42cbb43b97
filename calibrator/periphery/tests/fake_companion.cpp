// A stand-in for a companion program in a test install tree, installed
// under the companion's executable name (TavrelX2PXR, TavrelUtility). It
// takes the companion's lock ("Tavrel3PXR", "Tavrel3Utility") when the file
// <program>.hold lies beside it, notes "locked" in <program>.started and
// keeps the lock until <program>.release appears; without the hold file it
// notes "quit" and ends at once, as a companion that quits before its first
// look does.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "fw/thread.h"

int main(int, char** argv) {
  const std::string program = argv[0];
  const std::string name = std::filesystem::path(program).filename().string();
  const std::string lock = name == "TavrelUtility" ? "Tavrel3Utility" : "Tavrel3PXR";
  auto note = [&](const std::string& what) {
    std::ofstream(program + ".started.tmp") << what;
    std::filesystem::rename(program + ".started.tmp", program + ".started");
  };
  if (!std::filesystem::exists(program + ".hold")) {
    note("quit");
    return 0;
  }
  fw::NamedLock held(lock);
  if (!held.TryEnter()) {
    note("busy");
    return 1;
  }
  note("locked");
  // Bounded: a test that never releases it does not leave it behind for long.
  for (int i = 0; i < 60000 && !std::filesystem::exists(program + ".release"); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  held.Leave();
  return 0;
}
