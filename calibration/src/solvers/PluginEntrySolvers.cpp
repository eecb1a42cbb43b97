// Registration of the solver classes CCalG, CCalGB, CCalRGB and CCalKVD.
// Each is a subclass of Lumtra: its constructor makes the native solver and
// stores the same pointer in its own slot and in the Lumtra slot, so that
// Lumtra's members reach the solver's overrides; its destructor destroys the
// native object once and clears both slots.
#include <utility>

#include "CCalKVD.h"
#include "Registration.h"
#include "Solvers.h"

namespace {

// Holds the ClassInfo that identifies a solver's own slot, one per solver class. It is static
// because the lambdas handed to the plugin layer capture nothing and have to find it by type. It
// stays null until Register has run for T.
template <class T>
struct SolverClass {
  static inline const plugin::ClassInfo* info = nullptr;
};

// Runs f on the native solver behind o; fallback when there is none or f
// throws, so that no exception leaves the library.
template <class T, class R, class F>
R With(plugin::Object* o, R fallback, F f) noexcept {
  // T decides both the slot that is read and the type it is read as, so a method must be
  // registered with the class it belongs to.
  T* s = plugin::SlotAs<T>(o, SolverClass<T>::info);
  if (!s) return fallback;
  try {
    // R comes from the fallback, so the fallback's type has to suit the host's return type: 0L for
    // Integer, 0.0 for Double, false for Boolean.
    return f(*s);
  } catch (...) {
    return fallback;
  }
}

// The host passes a bare address, and nothing here checks its type or length. The memory must hold
// as many xyzColor entries as num says.
xyzColor* Ramp(void* p) { return static_cast<xyzColor*>(p); }
// The same contract holds for arrays of double, with N as the count. Null stays null through the
// cast, so a solver can still test for a missing array.
double* Doubles(void* p) { return static_cast<double*>(p); }

template <class T>
plugin::MethodDecl CanCreate() {
  // The unary plus turns the lambda into a plain function pointer for plugin::Fn. That works only
  // without captures, so whatever the lambda needs must come through its arguments or a static.
  return {"CanCreateCalibration() As Boolean", plugin::Fn(+[](plugin::Object* o) {
            return With<T>(o, false, [](T& s) { return s.CanCreateCalibration(); });
          })};
}

template <class T>
plugin::MethodDecl CalcSamplesMethod() {
  return {"CalcSamples() As Integer", plugin::Fn(+[](plugin::Object* o) {
            // The solver's matrix argument is not offered to the host, so null is passed. The
            // braces in long{...} widen the int16_t status and would reject a narrowing
            // conversion.
            return With<T>(o, 0L, [](T& s) { return long{s.CalcSamples(nullptr)}; });
          })};
}

template <class T>
plugin::MethodDecl SamplesRGB(const char* declaration) {
  // The declaration text and the lambda's parameters must agree in order and type: Int32 goes with
  // int32_t, Integer with long, Ptr with void* and Double with double. Changing one side means
  // changing the other.
  return {declaration, plugin::Fn(+[](plugin::Object* o, int32_t num, void* r, void* g, void* b) {
            return With<T>(o, 0L, [&](T& s) { return long{s.SetSamplesRGB(num, Ramp(r), Ramp(g), Ramp(b))}; });
          })};
}

template <class T>
plugin::MethodDecl CorrectedRGB(const char* declaration) {
  // For CCalRGB this call both stores the ramps and computes the corrected curves, so the status
  // covers both steps.
  return {declaration, plugin::Fn(+[](plugin::Object* o, int32_t num, void* r, void* g, void* b) {
            return With<T>(o, 0L, [&](T& s) { return long{s.SetCorrectedRGB(num, Ramp(r), Ramp(g), Ramp(b))}; });
          })};
}

template <class T>
const plugin::ClassInfo* Register(const char* name, std::vector<plugin::MethodDecl> methods) {
  plugin::ClassDecl decl;
  decl.name = name;
  decl.superName = "Lumtra";
  // This lambda and the next read info when an object is made or destroyed, not now, so the
  // pointer may be filled in after they are set up.
  decl.constructor = [](plugin::Object* o) { ConstructSolver<T>(o, SolverClass<T>::info); };
  decl.destructor = [](plugin::Object* o) { DestroySolver(o, SolverClass<T>::info); };
  decl.methods = std::move(methods);
  // Until this assignment With<T> would look up its slot with a null ClassInfo, so registration
  // has to finish before an object of the class is used.
  SolverClass<T>::info = plugin::RegisterClass(decl);
  return SolverClass<T>::info;
}

}  // namespace

void PluginEntryCalG() {
  Register<CCalG>("CCalG",
                  {
                      CalcSamplesMethod<CCalG>(),
                      {"CalcSamplesRGB() As Integer", plugin::Fn(+[](plugin::Object* o) {
                         return With<CCalG>(o, 0L, [](CCalG& s) { return long{s.CalcSamplesRGB(nullptr)}; });
                       })},
                      CanCreate<CCalG>(),
                      {"SetSamples\t\t( num as Int32, gra as Ptr ) As Integer",
                       plugin::Fn(+[](plugin::Object* o, int32_t num, void* gra) {
                         // The inner lambda may capture by reference, because With runs it before
                         // num and gra go out of scope.
                         return With<CCalG>(o, 0L, [&](CCalG& s) { return long{s.SetSamples(num, Ramp(gra))}; });
                       })},
                      SamplesRGB<CCalG>("SetSamplesRGB\t\t( num as Int32, red as Ptr, grn as Ptr, blu as Ptr ) As Integer"),
                  });
}

void PluginEntryCalGB() {
  Register<CCalGB>(
      "CCalGB",
      {
          CanCreate<CCalGB>(),
          CorrectedRGB<CCalGB>("SetCorrectedRGB\t( num as Int32, red as Ptr, grn as Ptr, blu as Ptr ) As Integer"),
          {"SetSamplesRGBG\t( num as Int32, red as Ptr, grn as Ptr, blu as Ptr, gra as Ptr ) As Integer",
           plugin::Fn(+[](plugin::Object* o, int32_t num, void* r, void* g, void* b, void* gra) {
             return With<CCalGB>(o, 0L, [&](CCalGB& s) {
               // One num covers all four ramps, so they must have the same number of levels.
               return long{s.SetSamplesRGBG(num, Ramp(r), Ramp(g), Ramp(b), Ramp(gra))};
             });
           })},
          {"SetSamplesG\t\t( num as Int32, gra as Ptr ) As Integer",
           plugin::Fn(+[](plugin::Object* o, int32_t num, void* gra) {
             return With<CCalGB>(o, 0L, [&](CCalGB& s) { return long{s.SetSamplesG(num, Ramp(gra))}; });
           })},
      });
}

void PluginEntryCalRGB() {
  // The host calls SetSamplesRGB and then CalcSamples: the first only stores ramps, and the second
  // makes response curves from them.
  Register<CCalRGB>(
      "CCalRGB",
      {
          CalcSamplesMethod<CCalRGB>(),
          CanCreate<CCalRGB>(),
          SamplesRGB<CCalRGB>("SetSamplesRGB\t( num as Int32, red as Ptr, grn as Ptr, blu as Ptr ) As Integer"),
          CorrectedRGB<CCalRGB>("SetCorrectedRGB\t( num as Int32, red as Ptr, grn as Ptr, blu as Ptr ) As Integer"),
      });
}

void PluginEntryCalKVD() {
  using K = CCalKVD;
  // Arrays cross the boundary as parallel lists of doubles, where entry i of each belongs to the
  // same level. The host sets up the forward model and the targets, then repeats correction steps,
  // reading the curves with GetRAMDAC to load them itself.
  Register<K>(
      "CCalKVD",
      {
          {"BuildForwardModel(gX As Ptr, gY As Ptr, gZ As Ptr, gV As Ptr, N As Integer, rX As Double, rY As Double, "
           "rZ As Double, grnX As Double, grnY As Double, grnZ As Double, bX As Double, bY As Double, bZ As Double, "
           "wX As Double, wY As Double, wZ As Double, kX As Double, kY As Double, kZ As Double)",
           plugin::Fn(+[](plugin::Object* o, void* gX, void* gY, void* gZ, void* gV, long N, double rX, double rY,
                          double rZ, double grnX, double grnY, double grnZ, double bX, double bY, double bZ,
                          double wX, double wY, double wZ, double kX, double kY, double kZ) {
             // With has to return something, so methods without a result use a 0 that is then
             // dropped.
             With<K>(o, 0, [&](K& s) {
               // N arrives as long and is narrowed to int; the solver's arrays have room for
               // kMaxLevels, which is 64.
               s.BuildForwardModel(Doubles(gX), Doubles(gY), Doubles(gZ), Doubles(gV), static_cast<int>(N), rX, rY,
                                   rZ, grnX, grnY, grnZ, bX, bY, bZ, wX, wY, wZ, kX, kY, kZ);
               return 0;
             });
           })},
          {"ComputeTargetXYZ(inputV As Ptr, N As Integer, gamma As Double, wX As Double, wY As Double, wZ As Double, "
           "kX As Double, kY As Double, kZ As Double, outX As Ptr, outY As Ptr, outZ As Ptr)",
           plugin::Fn(+[](plugin::Object* o, void* v, long N, double gamma, double wX, double wY, double wZ,
                          double kX, double kY, double kZ, void* x, void* y, void* z) {
             With<K>(o, 0, [&](K& s) {
               s.ComputeTargetXYZ(Doubles(v), static_cast<int>(N), gamma, wX, wY, wZ, kX, kY, kZ, Doubles(x),
                                  Doubles(y), Doubles(z));
               return 0;
             });
           })},
          {"ComputeWPCorrection(mX As Double, mY As Double, mZ As Double, tX As Double, tY As Double, tZ As Double) "
           "As Double",
           plugin::Fn(+[](plugin::Object* o, double mX, double mY, double mZ, double tX, double tY, double tZ) {
             return With<K>(o, 0.0, [&](K& s) { return s.ComputeWPCorrection(mX, mY, mZ, tX, tY, tZ); });
           })},
          {"CorrectWPInLoop(measX As Double, measY As Double, measZ As Double, tgtX As Double, tgtY As Double, "
           "tgtZ As Double, threshold As Double) As Double",
           plugin::Fn(+[](plugin::Object* o, double mX, double mY, double mZ, double tX, double tY, double tZ,
                          double threshold) {
             return With<K>(o, 0.0, [&](K& s) { return s.CorrectWPInLoop(mX, mY, mZ, tX, tY, tZ, threshold); });
           })},
          {"RecomputeTargetsForWP(wX As Double, wY As Double, wZ As Double, outX As Ptr, outY As Ptr, outZ As Ptr)",
           plugin::Fn(+[](plugin::Object* o, double wX, double wY, double wZ, void* x, void* y, void* z) {
             With<K>(o, 0, [&](K& s) {
               // This call takes no level list, count or gamma, so it depends on what the last
               // target computation left in the solver, and ComputeTargetXYZ has to come first.
               s.RecomputeTargetsForWP(wX, wY, wZ, Doubles(x), Doubles(y), Doubles(z));
               return 0;
             });
           })},
          {"ComputeCorrectionStep(measX As Ptr, measY As Ptr, measZ As Ptr, targetX As Ptr, targetY As Ptr, "
           "targetZ As Ptr, inputV As Ptr, N As Integer, smoothness As Double, gain As Double) As Double",
           plugin::Fn(+[](plugin::Object* o, void* mX, void* mY, void* mZ, void* tX, void* tY, void* tZ, void* v,
                          long N, double smoothness, double gain) {
             return With<K>(o, 0.0, [&](K& s) {
               // The result is the average colour difference of the measurements handed in, so it
               // rates the curves as they were before this step. A count outside 2 to 64 or a null
               // array gives -1.
               return s.ComputeCorrectionStep(Doubles(mX), Doubles(mY), Doubles(mZ), Doubles(tX), Doubles(tY),
                                              Doubles(tZ), Doubles(v), static_cast<int>(N), smoothness, gain);
             });
           })},
          {"GetResiduals(outDE As Ptr, N As Integer)", plugin::Fn(+[](plugin::Object* o, void* de, long N) {
             With<K>(o, 0, [&](K& s) {
               s.GetResiduals(Doubles(de), static_cast<int>(N));
               return 0;
             });
           })},
          {"GetLabResiduals(outDA As Ptr, outDB As Ptr, outDL As Ptr, N As Integer)",
           plugin::Fn(+[](plugin::Object* o, void* da, void* db, void* dl, long N) {
             With<K>(o, 0, [&](K& s) {
               // The order is a, b, then L. Swapped pointers would go unnoticed, because all three
               // are plain Ptr to the host.
               s.GetLabResiduals(Doubles(da), Doubles(db), Doubles(dl), static_cast<int>(N));
               return 0;
             });
           })},
          {"ApplyNeutralGainAtV(inputV As Double, gain As Double)",
           plugin::Fn(+[](plugin::Object* o, double v, double gain) {
             With<K>(o, 0, [&](K& s) {
               s.ApplyNeutralGainAtV(v, gain);
               return 0;
             });
           })},
          {"SetBiasTargets(targetGamma As Double, wpTargetX As Double, wpTargetY As Double, wpTargetZ As Double)",
           plugin::Fn(+[](plugin::Object* o, double g, double x, double y, double z) {
             With<K>(o, 0, [&](K& s) {
               s.SetBiasTargets(g, x, y, z);
               return 0;
             });
           })},
          {"SaveBestState()", plugin::Fn(+[](plugin::Object* o) {
             With<K>(o, 0, [](K& s) {
               s.SaveBestState();
               return 0;
             });
           })},
          {"RestoreBestState()", plugin::Fn(+[](plugin::Object* o) {
             With<K>(o, 0, [](K& s) {
               s.RestoreBestState();
               return 0;
             });
           })},
          {"GetBestAvgDE() As Double",
           plugin::Fn(+[](plugin::Object* o) { return With<K>(o, 999.0, [](K& s) { return s.GetBestAvgDE(); }); })},
          {"GetRAMDAC(channel As Integer, outV As Ptr, outOut As Ptr, N As Integer)",
           plugin::Fn(+[](plugin::Object* o, long channel, void* v, void* out, long N) {
             With<K>(o, 0, [&](K& s) {
               // Both v and out are outputs, and each needs room for N doubles.
               s.GetRAMDAC(static_cast<int>(channel), Doubles(v), Doubles(out), static_cast<int>(N));
               return 0;
             });
           })},
          {"SetRAMDAC(channel As Integer, values As Ptr, N As Integer)",
           plugin::Fn(+[](plugin::Object* o, long channel, void* values, long N) {
             With<K>(o, 0, [&](K& s) {
               // Takes curve values alone, without their positions, whereas GetRAMDAC hands back
               // two arrays.
               s.SetRAMDAC(static_cast<int>(channel), Doubles(values), static_cast<int>(N));
               return 0;
             });
           })},
      });
}
