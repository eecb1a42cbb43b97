// A second program on the session's virtual hardware, for the shared-world
// tests: it takes the description from the environment, as the suite's
// programs do, and does one thing to the world.
//
//   world_probe table <display> <level>   loads a flat table of that level
//   world_probe measure <serial>          prints the Y its colorimeter reads
//   world_probe unplug|plug <serial>      pulls the colorimeter out, or back in
//   world_probe devices                   prints how many devices are on the bus
//   world_probe sleep|wake                puts the computer to sleep, or wakes it
//   world_probe die-changing              dies holding the world's lock, in
//                                         the middle of writing the world
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "sim/sim.h"
#include "sim/usb_device.h"

namespace {

bool Measure(const std::string& serial) {
  sim::SetScreenSampler([](uint32_t, double, double) { return sim::Rgb8{128, 128, 128}; });
  for (const sim::ColorimeterState& c : sim::Colorimeters()) {
    if (c.serial != serial) continue;
    std::printf("%.6f\n", sim::MeasureAt(c.display, c.x, c.y).Y);
    return true;
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty() || !sim::Enabled()) return 2;
  if (!sim::SharesWorld()) {
    std::fprintf(stderr, "world_probe: the world is not shared\n");
    return 3;
  }
  const std::string& what = args[0];
  if (what == "table" && args.size() == 3) {
    const uint32_t display = static_cast<uint32_t>(std::stoul(args[1]));
    const sim::DisplayDesc* d = sim::FindDisplay(display);
    if (!d) return 1;
    const std::vector<float> flat(d->capacity, std::stof(args[2]));
    return sim::SetTable(display, flat, flat, flat) ? 0 : 1;
  }
  if (what == "measure" && args.size() == 2) return Measure(args[1]) ? 0 : 1;
  if ((what == "unplug" || what == "plug") && args.size() == 2) {
    return sim::PlugColorimeter(args[1], what == "plug") ? 0 : 1;
  }
  if (what == "sleep" || what == "wake") {
    sim::SetAsleep(what == "sleep");
    return 0;
  }
  if (what == "devices") {
    std::printf("%zu\n", sim::ConnectedUsbDevices().size());
    return 0;
  }
  if (what == "die-changing") {
    const std::string folder = std::string(std::getenv("XDG_RUNTIME_DIR")) + "/tavrel-sim";
    const int lock = open((folder + "/lock").c_str(), O_RDWR);
    if (lock < 0 || flock(lock, LOCK_EX) != 0) return 1;
    const int half = open((folder + "/world.json.new").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (half < 0 || write(half, "{\"description\": \"", 17) != 17) return 1;
    raise(SIGKILL);
  }
  return 2;
}
