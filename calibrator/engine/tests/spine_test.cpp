#include <gtest/gtest.h>

#include "engine_env.h"

namespace {

using engine_test::EngineTest;

TEST_F(EngineTest, GreyListSmoke) {
  CodeListTask task(CodeListTask::ParseCodes(engine_test::kGreyList));
  HeadlessHost host;
  EXPECT_EQ(RunList(host, task), 1);
  for (const auto& e : host.log)
    std::printf("%ld %d,%d,%d %s %.4f %.4f %.4f\n", long(e.code), e.patch.red, e.patch.green, e.patch.blue,
                e.read ? "r" : "-", e.xyz.X, e.xyz.Y, e.xyz.Z);
}

}  // namespace
