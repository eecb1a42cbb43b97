// Computing and loading a correction with each solver, and one step of the
// iterative solver, on the virtual display.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "CCalKVD.h"
#include "Solvers.h"
#include "VideoCardUtils.h"
#include "sim/sim.h"
#include "solvers_rig.h"

namespace {

// Builds a solver that already holds its measured samples, so the timed loop covers the correction
// alone. The branch is picked at compile time because the sample setters differ by type; a T other
// than CCalGB and CCalG must offer SetSamplesRGB.
template <class T>
std::unique_ptr<T> Fed() {
  auto g = std::make_unique<T>();
  rig::Prepare(*g);
  if constexpr (std::is_same_v<T, CCalGB>) {
    auto l = rig::SolverLevels();
    auto r = rig::MeasureRamp(0, l), gr = rig::MeasureRamp(1, l), b = rig::MeasureRamp(2, l), k = rig::MeasureRamp(3, l);
    // The count is a literal, not the vectors' size, so it has to change together with the level
    // list above.
    g->SetSamplesRGBG(16, r.data(), gr.data(), b.data(), k.data());
  } else if constexpr (std::is_same_v<T, CCalG>) {
    auto k = rig::MeasureRamp(3, rig::EvenLevels(15));
    g->SetSamples(15, k.data());
  } else {
    auto l = rig::EvenLevels(15);
    auto r = rig::MeasureRamp(0, l), gr = rig::MeasureRamp(1, l), b = rig::MeasureRamp(2, l);
    g->SetSamplesRGB(15, r.data(), gr.data(), b.data());
  }
  return g;
}

// The argument is the table mode: 1 for 8-bit tables, 6 for the 16-bit ones
// the applications ask for.
template <class T>
void BM_ApplyCorrection(benchmark::State& state) {
  auto g = Fed<T>();
  g->mGrayBalanced = static_cast<int32_t>(state.range(0));
  // Samples are fed once, before the loop; each pass solves from the same object again.
  for (auto _ : state) benchmark::DoNotOptimize(g->ApplyCorrection(0, 0));
}
BENCHMARK(BM_ApplyCorrection<CCalGB>)->Arg(1)->Arg(6);
BENCHMARK(BM_ApplyCorrection<CCalG>)->Arg(1)->Arg(6);
BENCHMARK(BM_ApplyCorrection<CCalRGB>)->Arg(1)->Arg(6);

void BM_IterativeStep(benchmark::State& state) {
  constexpr int N = 17;
  // The reading is dropped. FindDisplay's result is dereferenced right after, so the display must
  // exist by this point.
  rig::Measure(0, 0, 0);
  const sim::DisplayDesc& d = *sim::FindDisplay(rig::kDisplay);
  auto model = [&](double r, double g, double b) { return sim::ModelOutput(d, sim::Controls{}, {r, g, b}); };
  std::vector<double> V(N), X(N), Y(N), Z(N), tX(N), tY(N), tZ(N);
  for (int k = 0; k < N; ++k) {
    // Drives run from 0 to 1 in sixteenths: k = 4 gives 0.25 and k = 16 gives 1.
    V[k] = k / (N - 1.0);
    sim::Xyz m = model(V[k], V[k], V[k]);
    X[k] = m.X, Y[k] = m.Y, Z[k] = m.Z;
  }
  sim::Xyz r = model(1, 0, 0), g = model(0, 1, 0), b = model(0, 0, 1), w = model(1, 1, 1), k = model(0, 0, 0);
  CCalKVD kvd;
  kvd.BuildForwardModel(X.data(), Y.data(), Z.data(), V.data(), N, r.X, r.Y, r.Z, g.X, g.Y, g.Z, b.X, b.Y, b.Z, w.X,
                        w.Y, w.Z, k.X, k.Y, k.Z);
  // The target white keeps the model's Y but has 2% more X and 7% less Z, which leaves the step a
  // colour error to correct.
  kvd.ComputeTargetXYZ(V.data(), N, 2.2, w.X * 1.02, w.Y, w.Z * 0.93, k.X, k.Y, k.Z, tX.data(), tY.data(), tZ.data());
  // The returned result is not carried over: each pass is handed the same arrays, so one step is
  // timed and not a converging run.
  for (auto _ : state)
    benchmark::DoNotOptimize(kvd.ComputeCorrectionStep(X.data(), Y.data(), Z.data(), tX.data(), tY.data(), tZ.data(),
                                                       V.data(), N, 0.3, 1.0));
}
BENCHMARK(BM_IterativeStep);

}  // namespace
