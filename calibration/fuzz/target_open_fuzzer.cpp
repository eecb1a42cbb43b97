// A target or curve file from outside, opened as the file commands open it:
// the bytes become a file on disk, the target object takes its path, and a
// calibration object opens it as a target file and then as a curve file
// (opening, reading header, white point, private block and tone curves,
// taking them over, closing).
#include <cstddef>
#include <cstdint>
#include <string>

#include "Solvers.h"
#include "VaridexTarget.h"
#include "fuzz_input_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& path = fuzzing::PutInput(data, size, ".tgt");
  VaridexTarget target;
  target.SetPath(path.c_str());
  CCalGB gamma;
  gamma.AllocateTarget(11);
  (void)gamma.OpenTargetFile(&target);
  (void)gamma.OpenCurveFile(&target);
  return 0;
}
