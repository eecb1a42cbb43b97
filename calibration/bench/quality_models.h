// The virtual display models on which the quality programs calibrate: the
// calibration library's own (calibration_quality) and the application's
// flows (flow_quality), so that their tables compare line by line. They
// differ in primaries, white, per-channel response (channels unequal,
// gammas from 1.8 to 2.6) and black (0.0005 to 0.5 cd/m²); none has noise,
// so every run gives the same figures. The first five ask much of a solver
// (a 120:1 projector, whites far from the target); the other five are
// displays as they come from their makers: an office LCD, a P3 studio
// display, an OLED television, an LED projector and a CRT at its 9300 K.
#pragma once

#include <string>

namespace quality_models {

struct Model {
  const char* name;
  const char* uuid;
  const char* json;              // the description's "model" object
  const char* colorimeter = "";  // further keys of the colorimeter on it
};

// The virtual colorimeter's default calibration reads at gain index 1, whose
// counts saturate at about 298 cd/m² of white: a brighter model is read at
// gain 0 (twice the range), as a user would pick a colorimeter that can read
// the display. Both the calibration and its judging read through it.
inline constexpr const char* kLowGain =
    R"(, "matrices": [ { "gain": 0 }, { "gain": 0 }, { "gain": 0 }, { "gain": 0 }, { "gain": 0 },
                      { "gain": 0 }, { "gain": 0 } ])";

inline constexpr Model kModels[] = {
    {"office-lcd", "5A11E000-0000-4000-8000-000000000001",
     R"({ "primaries": { "red": [0.64, 0.33], "green": [0.30, 0.60], "blue": [0.15, 0.06] },
          "white": [0.300, 0.315], "black": 0.3, "peak": 150,
          "response": { "gamma": 2.4, "blue": { "gamma": 2.6 } } })"},
    {"wide-gamut", "5A11E000-0000-4000-8000-000000000002",
     R"({ "primaries": { "red": [0.68, 0.31], "green": [0.21, 0.71], "blue": [0.15, 0.05] },
          "white": [0.325, 0.338], "black": 0.15, "peak": 250,
          "response": { "red": { "gamma": 2.2 }, "green": { "gamma": 2.1 }, "blue": { "gamma": 2.3 } } })"},
    {"oled", "5A11E000-0000-4000-8000-000000000003",
     R"({ "primaries": { "red": [0.68, 0.32], "green": [0.265, 0.69], "blue": [0.15, 0.06] },
          "white": [0.306, 0.318], "black": 0.0005, "peak": 120,
          "response": { "red": { "gamma": 2.25 }, "green": { "gamma": 2.2 }, "blue": { "gamma": 2.15 } } })"},
    {"projector", "5A11E000-0000-4000-8000-000000000004",
     R"({ "primaries": { "red": [0.62, 0.34], "green": [0.32, 0.57], "blue": [0.155, 0.07] },
          "white": [0.285, 0.300], "black": 0.5, "peak": 60,
          "response": { "red": { "gamma": 1.9 }, "green": { "gamma": 2.0 }, "blue": { "gamma": 1.95 } } })"},
    {"warm-crt", "5A11E000-0000-4000-8000-000000000005",
     R"({ "primaries": { "red": [0.625, 0.34], "green": [0.28, 0.605], "blue": [0.155, 0.07] },
          "white": [0.345, 0.355], "black": 0.05, "peak": 100,
          "response": { "red": { "gamma": 2.6 }, "green": { "gamma": 2.5 }, "blue": { "gamma": 2.35 } } })"},
    // As they come from their makers.
    {"srgb-office", "5A11E000-0000-4000-8000-000000000011",
     R"({ "primaries": { "red": [0.64, 0.33], "green": [0.30, 0.60], "blue": [0.15, 0.06] },
          "white": [0.308, 0.322], "black": 0.2, "peak": 200,
          "response": { "red": { "gamma": 2.3 }, "green": { "gamma": 2.2 }, "blue": { "gamma": 2.1 } } })"},
    {"p3-studio", "5A11E000-0000-4000-8000-000000000012",
     R"({ "primaries": { "red": [0.68, 0.32], "green": [0.265, 0.69], "blue": [0.15, 0.06] },
          "white": [0.315, 0.331], "black": 0.05, "peak": 300,
          "response": { "red": { "gamma": 2.4 }, "green": { "gamma": 2.35 }, "blue": { "gamma": 2.45 } } })",
     kLowGain},
    {"oled-tv", "5A11E000-0000-4000-8000-000000000013",
     R"({ "primaries": { "red": [0.70, 0.29], "green": [0.17, 0.79], "blue": [0.135, 0.05] },
          "white": [0.305, 0.318], "black": 0.0005, "peak": 140,
          "response": { "red": { "gamma": 2.2 }, "green": { "gamma": 2.25 }, "blue": { "gamma": 2.3 } } })"},
    {"led-projector", "5A11E000-0000-4000-8000-000000000014",
     R"({ "primaries": { "red": [0.65, 0.33], "green": [0.31, 0.62], "blue": [0.155, 0.055] },
          "white": [0.300, 0.320], "black": 0.5, "peak": 250,
          "response": { "red": { "gamma": 1.8 }, "green": { "gamma": 1.9 }, "blue": { "gamma": 1.85 } } })"},
    {"crt", "5A11E000-0000-4000-8000-000000000015",
     R"({ "primaries": { "red": [0.64, 0.33], "green": [0.29, 0.60], "blue": [0.15, 0.06] },
          "white": [0.283, 0.298], "black": 0.02, "peak": 100,
          "response": { "red": { "gamma": 2.6 }, "green": { "gamma": 2.5 }, "blue": { "gamma": 2.45 } } })"},
};

// The description's colorimeter entry: an H colorimeter on display 1.
inline std::string ColorimeterEntry(const Model& m) {
  return std::string(R"({ "kind": "H", "serial": "QUAL0001", "display": 1)") + m.colorimeter + " }";
}

}  // namespace quality_models
