// The X11 RandR backend against an Xvfb server that the test starts itself.
// Skipped when Xvfb is not installed or its RandR has no gamma ramps.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "displays/displays.h"
#include "sim_testing/xvfb.h"

namespace {

TEST(X11Backend, TablesRoundTripWithoutDrift) {
  sim_testing::XvfbServer server;
  if (!server.Running()) GTEST_SKIP() << server.Problem();
  setenv("DISPLAY", server.Display().c_str(), 1);
  std::unique_ptr<displays::Backend> backend = displays::MakeX11Backend();
  if (!backend) GTEST_SKIP() << "no RandR 1.2 on the Xvfb server";
  std::vector<displays::DisplayInfo> list = backend->List();
  if (list.empty()) GTEST_SKIP() << "the Xvfb server has no active RandR output";
  displays::DisplayID id = list[0].id;
  const uint32_t cap = backend->Capacity(id);
  ASSERT_TRUE(cap == 256 || cap == 1024);

  std::vector<float> r(cap), g(cap), b(cap);
  for (uint32_t i = 0; i < cap; ++i) {
    double x = static_cast<double>(i) / (cap - 1);
    r[i] = static_cast<float>(std::pow(x, 0.9) * 0.987654);
    g[i] = static_cast<float>(x * 0.91);
    b[i] = static_cast<float>(std::pow(x, 1.1));
  }
  int32_t rc = backend->Load(id, r, g, b);
  if (rc == displays::kNotImplemented) GTEST_SKIP() << "the RandR output has no gamma ramp";
  ASSERT_EQ(rc, displays::kSuccess);
  // Read, modify nothing, load again: the floats come back as loaded.
  for (int cycle = 0; cycle < 3; ++cycle) {
    std::vector<float> R, G, B;
    ASSERT_EQ(backend->Read(id, &R, &G, &B), displays::kSuccess);
    EXPECT_EQ(R, r);
    EXPECT_EQ(G, g);
    EXPECT_EQ(B, b);
    ASSERT_EQ(backend->Load(id, R, G, B), displays::kSuccess);
  }
  // A new backend (another process) sees the hardware ramp, within its precision.
  std::unique_ptr<displays::Backend> other = displays::MakeX11Backend();
  ASSERT_TRUE(other);
  std::vector<float> R, G, B;
  ASSERT_EQ(other->Read(id, &R, &G, &B), displays::kSuccess);
  ASSERT_EQ(R.size(), cap);
  for (uint32_t i = 0; i < cap; i += 17) EXPECT_NEAR(R[i], r[i], 2e-3) << i;
}

}  // namespace
