#include "grey_judge.h"

#include <vector>

#include "app/App.h"
#include "colorsync/icc.h"
#include "colorsync/vcgt.h"
#include "globals/Globals.h"
#include "sim/sim.h"

namespace grey_judge {

std::string LoadProfileTable(uint32_t display, const std::string& profilePath) {
  const sim::DisplayDesc* desc = sim::FindDisplay(display);
  if (!desc) return "no virtual display " + std::to_string(display);
  colorsync::Profile profile;
  if (const colorsync::Status s = colorsync::Profile::ReadFile(profilePath, &profile); s != colorsync::Status::kOk)
    return profilePath + ": " + colorsync::StatusText(s);
  const std::vector<uint8_t>* tag = profile.Tag(colorsync::kVideoCardGammaTag);
  if (!tag) return profilePath + ": no vcgt";
  colorsync::VideoCardGamma vcgt;
  if (const colorsync::Status s = colorsync::DecodeVideoCardGamma(*tag, &vcgt); s != colorsync::Status::kOk)
    return profilePath + ": vcgt " + colorsync::StatusText(s);
  std::vector<float> red, green, blue;
  vcgt.Sample(desc->capacity, &red, &green, &blue);
  if (!sim::SetTable(display, red, green, blue)) return "the table was not taken";
  return "";
}

std::optional<grey_figures::Figures> JudgeGrey(uint32_t display, const plugins::XYZColor& targetWhite,
                                               double targetGamma) {
  const std::vector<int> drives = grey_figures::RampDrives(kLevels);
  std::vector<plugins::XYZColor> grey;
  bool ok = true;
  for (int d : drives) {
    const sim::Rgb8 shown{static_cast<uint8_t>(d), static_cast<uint8_t>(d), static_cast<uint8_t>(d)};
    sim::SetScreenSampler([display, shown](uint32_t id, double, double) { return id == display ? shown : sim::Rgb8{}; });
    plugins::XYZColor c{};
    ok = ok && Globals::gSensor.ReadXYZ(c, MainApp().m_displayType, 1) == 0;
    grey.push_back(c);
  }
  sim::SetScreenSampler(nullptr);
  if (!ok) return std::nullopt;
  return grey_figures::Judge(grey, drives, targetWhite, targetGamma);
}

}  // namespace grey_judge
