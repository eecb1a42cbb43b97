// plugin-dump LIB...: loads the plugin libraries in the order given and
// prints every registration, in registration order, one per line. A LIB
// without a folder ("libLumtra.so") is taken from the plugin folder.
#include <cstdio>
#include <string>

#include "plugin/plugin.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: plugin-dump LIB...\n");
    return 2;
  }
  for (int i = 1; i < argc; ++i) {
    std::string error;
    if (!plugin::LoadPlugin(argv[i], &error)) {
      std::fprintf(stderr, "plugin-dump: %s\n", error.c_str());
      return 1;
    }
  }
  for (const auto& line : plugin::DumpRegistrations()) std::printf("%s\n", line.c_str());
  return 0;
}
