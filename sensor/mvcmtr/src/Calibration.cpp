// Calibration coefficient sets: ready-made matrices from the EEPROM
// (versions 4 and 6), luminance-only coefficients, and the spectral fit of
// the detector sensitivities to the CIE colour-matching functions under a
// display-type weighting (versions 5, 7, 8 and 10).
#include <cmath>
#include <cstring>

#include "mvcmtr_internal.h"

namespace mvcmtr {

// CIE 1931 2° standard observer, 380 nm to 780 nm in 10 nm steps.
const double xyz_bar_[3][kWavelengths] = {
    {0.0014, 0.0042, 0.0143, 0.0435, 0.1344, 0.2839, 0.3483, 0.3362, 0.2908, 0.1954, 0.0956,
     0.0320, 0.0049, 0.0093, 0.0633, 0.1655, 0.2904, 0.4334, 0.5945, 0.7621, 0.9163, 1.0263,
     1.0622, 1.0026, 0.8544, 0.6424, 0.4479, 0.2835, 0.1649, 0.0874, 0.0468, 0.0227, 0.0114,
     0.0058, 0.0029, 0.0014, 0.0007, 0.0003, 0.0002, 0.0001, 0.0000},
    {0.0000, 0.0001, 0.0004, 0.0012, 0.0040, 0.0116, 0.0230, 0.0380, 0.0600, 0.0910, 0.1390,
     0.2080, 0.3230, 0.5030, 0.7100, 0.8620, 0.9540, 0.9950, 0.9950, 0.9520, 0.8700, 0.7570,
     0.6310, 0.5030, 0.3810, 0.2650, 0.1750, 0.1070, 0.0610, 0.0320, 0.0170, 0.0082, 0.0041,
     0.0021, 0.0010, 0.0005, 0.0002, 0.0001, 0.0001, 0.0000, 0.0000},
    {0.0065, 0.0201, 0.0679, 0.2074, 0.6456, 1.3856, 1.7471, 1.7721, 1.6692, 1.2876, 0.8130,
     0.4652, 0.2720, 0.1582, 0.0782, 0.0422, 0.0203, 0.0087, 0.0039, 0.0021, 0.0017, 0.0011,
     0.0008, 0.0003, 0.0002, 0.0000, 0.0000, 0.0000, 0.0000, 0.0000, 0.0000, 0.0000, 0.0000,
     0.0000, 0.0000, 0.0000, 0.0000, 0.0000, 0.0000, 0.0000, 0.0000},
};

// Spectral weightings by calibration type (row = type - 2): flat for the
// standard set (2) and type 8, else the relative power of a backlight kind.
const double weight_val_[7][kWavelengths] = {
    // 2: standard
    {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
     1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
    // 3: normal-gamut CCFL
    {0.0005, 0.0021, 0.0022, 0.0052, 0.017, 0.0342, 0.3612, 0.0446, 0.0313, 0.0572, 0.0961,
     0.1148, 0.0909, 0.0469, 0.0162, 0.0636, 0.9629, 0.9623, 0.0611, 0.0285, 0.1347, 0.1432,
     0.2691, 1, 0.5757, 0.12, 0.1205, 0.1362, 0.1202, 0.0826, 0.0442, 0.0184, 0.006,
     0.0015, 0.0003, 0, 0, 0, 0, 0, 0},
    // 4: wide-gamut CCFL
    {0, 0, 0, 0.0001, 0.0037, 0.045, 0.2019, 0.3328, 0.2019, 0.0451, 0.0043, 0.0235, 0.2767,
     0.9508, 0.9508, 0.2767, 0.0234, 0.0012, 0.0075, 0.0336, 0.0555, 0.0337, 0.0077, 0.0177,
     0.3606, 1, 0.3629, 0.0224, 0.0092, 0.0135, 0.0178, 0.021, 0.0222, 0.021, 0.0178, 0.0135,
     0.0091, 0.0055, 0.003, 0.0015, 0.0006},
    // 5: normal-gamut white LED
    {0, 0.0009, 0, 0, 0.0057, 0.0168, 0.6053, 1, 0.639, 0.2126, 0.1346, 0.1796, 0.2472,
     0.3243, 0.405, 0.4814, 0.5447, 0.5865, 0.6012, 0.5865, 0.5447, 0.4814, 0.405, 0.3243,
     0.2472, 0.1793, 0.1238, 0.0814, 0.0509, 0.0303, 0.0172, 0.0093, 0.0048, 0.0023, 0.0011,
     0.0005, 0.0002, 0.0001, 0, 0, 0},
    // 6: wide-gamut RGB LED
    {0, 0, 0, 0, 0.0037, 0.082, 0.5227, 0.9691, 0.5227, 0.0822, 0.0064, 0.0288, 0.1695,
     0.5534, 1, 1, 0.5534, 0.1695, 0.0287, 0.0027, 0.0001, 0, 0.0008, 0.0402, 0.419, 0.9153,
     0.419, 0.0402, 0.0008, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    // 7: normal-gamut CCFL, second variant
    {0, 0, 0, 0.0003, 0.0262, 0.3034, 0.4563, 0.0892, 0.0023, 0, 0, 0, 0, 0, 0.0021, 0.1259,
     0.9689, 0.9689, 0.1273, 0.0192, 0.0768, 0.1498, 0.4062, 1, 0.6359, 0.1283, 0.0748,
     0.0924, 0.1, 0.0923, 0.0726, 0.0487, 0.0278, 0.0135, 0.0056, 0.002, 0.0006, 0.0002, 0,
     0, 0},
    // 8: flat
    {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
     1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
};

// Selects the coefficient table in use. In this code only MV_UseCalibration_ changes it, after its
// checks and loads have succeeded; the fitted sets of versions 5, 7, 8 and 10 do not touch it.
int coeffTab = 2;
// Each holds three rows in the order X, Y, Z, stored row after row. gCoeff2 and gCoeffQuill are 3
// x 9 when filled. The width of gCoeff1 depends on the loader: 27 values from the ready-made
// block, but 12 or 21 for 4 or 7 channels, so an index into it must use the matching channel
// count.
std::vector<double> gCoeff1, gCoeff2, gCoeffQuill;

// Returns to the start-up state. The vectors are empty afterwards, so nothing may index them until
// a calibration has been loaded again.
void ForgetCoefficients() {
  coeffTab = 2;
  gCoeff1.clear();
  gCoeff2.clear();
  gCoeffQuill.clear();
}

namespace {

// Three rows of n big-endian singles from `address` on.
unsigned char ReadCoeffData(unsigned short address, int n, double* out) {
  // One row is fetched at a time: with n = 9 that is 36 bytes, and the address moves on by 36 for
  // the next row, 108 bytes in all.
  std::vector<uint8_t> row(static_cast<size_t>(4 * n));
  for (int r = 0; r < 3; ++r) {
    if (!MV__ReadEEPROMEx(address, 4 * n, row.data())) return FailWithTransportError();
    for (int j = 0; j < n; ++j) out[r * n + j] = BigEndianFloat(&row[static_cast<size_t>(4 * j)]);
    address = static_cast<unsigned short>(address + 4 * n);
  }
  return 1;
}

unsigned char LoadCoefficientsL2(unsigned short address) {
  gCoeff2.assign(27, 0.0);
  return ReadCoeffData(address, 9, gCoeff2.data());
}

// Only versions 4 and 6 store a finished level-1 matrix. Both levels are read in one go, level 1
// first, and a failure in either fails the whole load.
unsigned char LoadCoefficients(int version, int) {
  if (version != 4 && version != 6) return Fail(kMV_NotSupported);
  gCoeff1.assign(27, 0.0);
  if (!ReadCoeffData(kEELevel1, 9, gCoeff1.data())) return 0;
  return LoadCoefficientsL2(kEELevel2Old);
}

// Luminance only: n singles become the Y row; X and Z stay 0.
unsigned char LoadQuillMareCoeff(unsigned short address, int n) {
  // HasQuill returns false for two reasons: an unknown version, which records its own error, or a
  // missing flag, which records none. Clearing the code first lets the next line tell them apart
  // and add kMV_NoQuillMare only in the second case.
  lastError5 = 0;
  if (!HasQuill(gHW_Version5, gHW_Flags5)) return lastError5 ? 0 : Fail(kMV_NoQuillMare);
  gCoeff1.assign(static_cast<size_t>(3 * n), 0.0);
  std::vector<uint8_t> bytes(static_cast<size_t>(4 * n));
  if (!MV__ReadEEPROMEx(address, 4 * n, bytes.data())) return FailWithTransportError();
  // Index n + j is the second row: with n = 4 the singles land in elements 4 to 7, with n = 7 in 7
  // to 13.
  for (int j = 0; j < n; ++j) gCoeff1[static_cast<size_t>(n + j)] = BigEndianFloat(&bytes[static_cast<size_t>(4 * j)]);
  return 1;
}

// The seven QuillMare singles weigh channels 1 to 7 of the luminance row of
// a level-1 block (offset 0, X and Z rows 0).
unsigned char LoadQuillMareData(int version, int flags) {
  // Testing the version first also keeps HasQuill away from its unknown-version branch, so a false
  // result below can only mean missing flags.
  if (version != 4 && version != 6) return Fail(kMV_NotSupported);
  if (!HasQuill(version, flags)) return Fail(kMV_NoQuillMare);
  gCoeffQuill.assign(27, 0.0);
  for (int i = 0; i < 7; ++i) {
    uint8_t v[4];
    if (!MV__ReadEEPROMEx(kOffsetQuill[i], 4, v)) return FailWithTransportError();
    // The Y row covers elements 9 to 17. Element 9 is the offset and 10 the first channel, both
    // left at 0; the seven singles fill 11 to 17.
    gCoeffQuill[static_cast<size_t>(9 + 2 + i)] = BigEndianFloat(v);
  }
  return 1;
}

// Types 1 and 2 read the same two EEPROM blocks and differ in the flag bit they require and the
// table they select.
unsigned char MV_UseCalibration_(int type) {
  int table = 0;
  switch (type) {
    case 1:
      if (!(gHW_Flags5 & 0x01)) return Fail(kMV_NoTable1);
      if (!LoadCoefficients(gHW_Version5, gHW_Flags5)) return 0;
      table = 1;
      break;
    case 2:
      if (!(gHW_Flags5 & 0x02)) return Fail(kMV_NoTable2);
      if (!LoadCoefficients(gHW_Version5, gHW_Flags5)) return 0;
      table = 2;
      break;
    case 3:
      if (!LoadQuillMareData(gHW_Version5, gHW_Flags5)) return 0;
      table = 3;
      break;
    case 4:
      if (!(gHW_Flags5 & 0x08)) return Fail(kMV_NoTable4);
      table = 1;
      break;
    default:
      return Fail(kMV_BadArgument);
  }
  // Reached only when the chosen case has passed, so a refused type or failed read leaves the
  // previous selection in force.
  coeffTab = table;
  return 1;
}

// Every wavelength counts alike in the regression itself. The display type takes effect earlier,
// through the weight_val_ row that CalcCoefficients multiplies into both the sensitivities and the
// target.
void LoadWeighting(int, double* weights, int n) {
  for (int i = 0; i < n; ++i) weights[i] = 1.0;
}

// The spectral fit over n channels (4 or 7): for each of X, Y, Z the
// channel weights that best reproduce the weighted colour-matching function.
unsigned char CalcCoefficients(int type, int n) {
  // The error is recorded in advance, so a type out of range or a singular fit can simply return
  // 0. Success has to clear it again at the end.
  Fail(kMV_BadArgument);
  if (type < 2 || type > 8) return 0;
  const double* w = weight_val_[type - 2];
  const int values = n * kWavelengths;
  std::vector<uint8_t> raw(static_cast<size_t>(2 * values));
  std::vector<double> S(static_cast<size_t>(values));
  unsigned short address = n == 4 ? kEESensitivities4
                                  : (gHW_Version5 == 10 ? kEESensitivities10 : kEESensitivities7);
  if (!MV__ReadEEPROMEx(address, 2 * values, raw.data())) return 0;
  // The stored format varies: four-channel data and version 7 are big-endian, the other
  // seven-channel data little-endian, and the divisor follows the channel count. Bytes 01 F4 give
  // 500 and so 50.0 with four channels; version 10 stores F4 01 for 500, which gives 5.0.
  const bool bigEndian = n == 4 || gHW_Version5 == 7;
  const float divisor = n == 4 ? 10.0f : 100.0f;
  for (int i = 0; i < values; ++i) {
    const uint8_t* p = &raw[static_cast<size_t>(2 * i)];
    const uint16_t v = bigEndian ? BigEndian16(p) : static_cast<uint16_t>(p[1] << 8 | p[0]);
    // S holds one run of 41 wavelengths per channel, so i % kWavelengths is the wavelength index
    // whichever channel i falls in.
    S[static_cast<size_t>(i)] = static_cast<double>(static_cast<float>(v) / divisor) * w[i % kWavelengths];
  }
  uint8_t scaleBytes[2];
  if (!MV__ReadEEPROMEx(kEESpectralScale, 2, scaleBytes)) return 0;
  const float scale = static_cast<float>(BigEndian16(scaleBytes)) / 100000.0f;

  std::vector<double> fit(static_cast<size_t>(3 * n), 0.0);
  double weights[kWavelengths];
  LoadWeighting(type, weights, kWavelengths);
  for (int r = 0; r < 3; ++r) {
    double target[kWavelengths];
    // The target carries the same display weight as S, so the fit favours wavelengths where the
    // display emits. 683 lm/W is the photometric constant that turns radiant into luminous units.
    for (int k = 0; k < kWavelengths; ++k) target[k] = xyz_bar_[r][k] * w[k] * scale * 683;
    double a[7] = {};
    // A channel set whose normal matrix is singular has no fit: fail
    // rather than keep a zero row.
    if (!Regress(target, S.data(), weights, a, n, kWavelengths)) return 0;
    for (int j = 0; j < n; ++j) fit[static_cast<size_t>(r * n + j)] = a[j];
  }
  // Replaced only once all three rows have been fitted; until then a failure leaves the former
  // gCoeff1 untouched.
  gCoeff1 = std::move(fit);
  lastError5 = 0;
  return 1;
}

// Four-channel hardware. Type 1 takes the stored luminance row, any other type goes to the fit,
// which rejects what lies outside 2 to 8. The level-2 matrix comes from the EEPROM in both cases.
unsigned char QW_UseCalibration_(int type) {
  if (type == 1 ? !LoadQuillMareCoeff(kEEQuillCoefficients, 4) : !CalcCoefficients(type, 4)) return 0;
  return LoadCoefficientsL2(kEELevel2);
}

// The same scheme as QW_UseCalibration_ with seven channels.
unsigned char T4_UseCalibration_(int type) {
  if (type == 1 ? !LoadQuillMareCoeff(kEEQuillCoefficients, 7) : !CalcCoefficients(type, 7)) return 0;
  return LoadCoefficientsL2(kEELevel2);
}

// Version 10 has no separate fit for types 3 and 5; they get the standard set.
unsigned char T5_UseCalibration_(int type) {
  if (type == 3 || type == 5) type = 2;
  return T4_UseCalibration_(type);
}

}  // namespace

// Versions 4 and 6 need both bits of 0x06, the later ones only 0x02: flags 0x02 mean false on
// version 4 but true on version 5. An unknown version also records kMV_NotSupported, a side effect
// LoadQuillMareCoeff relies on.
bool HasQuill(int version, int flags) {
  switch (version) {
    case 4:
    case 6:
      return (flags & 0x06) == 0x06;
    case 5:
    case 7:
    case 8:
    case 10:
      return (flags & 0x02) != 0;
    default:
      Fail(kMV_NotSupported);
      return false;
  }
}

// Weighted least squares through the normal equations: N = X W Xᵀ and b = X W y, then a = N⁻¹ b. x
// holds n rows of m samples, and m must exceed n. On failure a is not written.
bool Regress(const double* y, const double* x, const double* w, double* a, int n, int m) {
  if (n <= 0 || m - n <= 0) return false;
  std::vector<double> N(static_cast<size_t>(n * n)), b(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      double sum = 0;
      for (int k = 0; k < m; ++k) sum += w[k] * x[i * m + k] * x[j * m + k];
      N[static_cast<size_t>(i * n + j)] = sum;
    }
    double sum = 0;
    for (int k = 0; k < m; ++k) sum += w[k] * x[i * m + k] * y[k];
    b[static_cast<size_t>(i)] = sum;
  }
  if (!SymmetricMatrixInvert(N.data(), n)) return false;
  for (int i = 0; i < n; ++i) {
    double sum = 0;
    for (int j = 0; j < n; ++j) sum += N[static_cast<size_t>(i * n + j)] * b[static_cast<size_t>(j)];
    a[i] = sum;
  }
  return true;
}

// Gauss-Jordan elimination with diagonal pivots (the sweep operator) on the
// upper triangle; the lower one is filled in at the end.
bool SymmetricMatrixInvert(double* A, int n) {
  // p and q hold the factors of each step's rank-one update; marked is true for a diagonal element
  // not yet used as pivot.
  std::vector<double> p(static_cast<size_t>(n)), q(static_cast<size_t>(n));
  std::vector<bool> marked(static_cast<size_t>(n), true);
  auto at = [&](int i, int j) -> double& { return A[i * n + j]; };
  for (int step = 0; step < n; ++step) {
    int k = -1;
    double largest = 0;
    for (int i = 0; i < n; ++i) {
      if (marked[static_cast<size_t>(i)] && std::fabs(at(i, i)) > largest) {
        largest = std::fabs(at(i, i));
        k = i;
      }
    }
    // All remaining diagonal elements are zero, so the matrix is singular. A is left partly
    // reduced and must not be used.
    if (k < 0) return false;
    marked[static_cast<size_t>(k)] = false;
    const double pk = 1.0 / at(k, k);
    p[static_cast<size_t>(k)] = pk;
    q[static_cast<size_t>(k)] = 1;
    at(k, k) = 0;
    // Row and column k are saved into q and p before being cleared, as the update below rebuilds
    // them. Only the upper triangle is valid here, hence at(j, k) before the pivot and at(k, j)
    // after it; the sign depends on whether j has already been a pivot.
    for (int j = 0; j < k; ++j) {
      q[static_cast<size_t>(j)] = at(j, k);
      p[static_cast<size_t>(j)] = marked[static_cast<size_t>(j)] ? -at(j, k) * pk : at(j, k) * pk;
      at(j, k) = 0;
    }
    for (int j = k + 1; j < n; ++j) {
      q[static_cast<size_t>(j)] = marked[static_cast<size_t>(j)] ? at(k, j) : -at(k, j);
      p[static_cast<size_t>(j)] = -at(k, j) * pk;
      at(k, j) = 0;
    }
    // For 4 2 / 2 3 the first pivot, 4, leaves 0.25, -0.5 and 2 in the upper triangle; the second,
    // 2, leaves 0.375, -0.25 and 0.5, which is the inverse.
    for (int i = 0; i < n; ++i) {
      for (int j = i; j < n; ++j) at(i, j) += q[static_cast<size_t>(i)] * p[static_cast<size_t>(j)];
    }
  }
  for (int i = 0; i < n; ++i) {
    for (int j = i + 1; j < n; ++j) at(j, i) = at(i, j);
  }
  return true;
}

}  // namespace mvcmtr

using namespace mvcmtr;

// The hardware version read at start-up decides the route: ready-made matrices for 4 and 6, a
// four-channel fit for 5 and 8, a seven-channel one for 7 and 10. Type 0 becomes 2 first, so the
// routines below never see it.
unsigned char MV_UseCalibration(int type) {
  if (!gInitialized) return Fail(kMV_NotStarted);
  if (type == 0) type = 2;
  switch (gHW_Version5) {
    case 4:
    case 6:
      return MV_UseCalibration_(type);
    case 5:
    case 8:
      return QW_UseCalibration_(type);
    case 7:
      return T4_UseCalibration_(type);
    case 10:
      return T5_UseCalibration_(type);
    default:
      return Fail(kMV_NotSupported);
  }
}
