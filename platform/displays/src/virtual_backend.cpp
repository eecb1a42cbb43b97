// The virtual displays of the active sim description. Tables are kept by the
// sim exactly as loaded; the sim's physical model measures through them.
#include <cmath>
#include <cstring>

#include "displays/displays.h"
#include "identity.h"
#include "sim/sim.h"

namespace displays {
namespace {

// Fills the 13 text bytes of the descriptor at `off`; longer text is cut. Shorter text ends with
// 0x0A and is padded with spaces, so "SIM" is followed by 0x0A and nine spaces. The first three
// bytes must already be zero for ParseEdid to see a text descriptor.
void PutText(std::vector<uint8_t>& e, size_t off, uint8_t tag, const std::string& text) {
  e[off + 3] = tag;
  size_t n = std::min<size_t>(text.size(), 13);
  std::memcpy(&e[off + 5], text.data(), n);
  if (n < 13) {
    e[off + 5 + n] = 0x0A;
    for (size_t i = n + 1; i < 13; ++i) e[off + 5 + i] = 0x20;
  }
}

// A base block for the described fields: identity, size, the model's
// chromaticities, a preferred timing for the bounds, name and serial text.
std::vector<uint8_t> BuildEdid(const sim::DisplayDesc& d) {
  const sim::EdidFields& f = *d.edidFields;
  std::vector<uint8_t> e(128, 0);
  const uint8_t header[8] = {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00};
  std::memcpy(e.data(), header, 8);
  // Packs three capital letters into five bits each, with A as 1. "ABC" gives 1 << 10 | 2 << 5 | 3
  // = 0x0443, stored high byte first as ParseEdid reads it.
  uint16_t vendor = static_cast<uint16_t>((f.vendor[0] - 64) << 10 | (f.vendor[1] - 64) << 5 |
                                          (f.vendor[2] - 64));
  e[8] = static_cast<uint8_t>(vendor >> 8);
  e[9] = static_cast<uint8_t>(vendor);
  e[10] = static_cast<uint8_t>(f.product);
  e[11] = static_cast<uint8_t>(f.product >> 8);
  for (int i = 0; i < 4; ++i) e[12 + i] = static_cast<uint8_t>(f.serial >> (8 * i));
  e[16] = static_cast<uint8_t>(f.week);
  e[17] = static_cast<uint8_t>(f.year - 1990);
  e[18] = 1;
  e[19] = 4;
  e[20] = 0xA5;  // digital, 8 bits per colour, DisplayPort
  e[21] = static_cast<uint8_t>(std::lround(f.widthCm));
  e[22] = static_cast<uint8_t>(std::lround(f.heightCm));
  e[23] = 120;  // gamma 2.2
  e[24] = 0x06;  // RGB, preferred timing in the first descriptor
  const sim::DisplayModel& m = d.model;
  const double xy[8] = {m.red.x, m.red.y, m.green.x, m.green.y,
                        m.blue.x, m.blue.y, m.white.x, m.white.y};
  int v[8];
  // Chromaticities become 10-bit fractions, capped because 1.0 would need 1024. For 0.64 the value
  // is 655: its low two bits (3) go into byte 25 or 26 and the upper eight (163) into bytes 27 to
  // 34.
  for (int i = 0; i < 8; ++i) v[i] = std::min(1023, static_cast<int>(std::lround(xy[i] * 1024)));
  e[25] = static_cast<uint8_t>((v[0] & 3) << 6 | (v[1] & 3) << 4 | (v[2] & 3) << 2 | (v[3] & 3));
  e[26] = static_cast<uint8_t>((v[4] & 3) << 6 | (v[5] & 3) << 4 | (v[6] & 3) << 2 | (v[7] & 3));
  for (int i = 0; i < 8; ++i) e[27 + i] = static_cast<uint8_t>(v[i] >> 2);
  for (int i = 38; i < 54; ++i) e[i] = 0x01;  // no standard timings
  // The timing counts pixels, hence the scale, and has 12 bits per size. A width of 1920 (0x780)
  // puts 0x80 in byte 56 and the 7 in the high half of byte 58.
  int w = std::min(4095, static_cast<int>(d.bounds.width * d.scale));
  int h = std::min(4095, static_cast<int>(d.bounds.height * d.scale));
  e[54] = 0x02;  // 148.50 MHz
  e[55] = 0x3A;
  e[56] = static_cast<uint8_t>(w);
  e[57] = 0x18;  // horizontal blanking 280
  e[58] = static_cast<uint8_t>((w >> 8) << 4 | 0x1);
  e[59] = static_cast<uint8_t>(h);
  e[60] = 0x2D;  // vertical blanking 45
  e[61] = static_cast<uint8_t>((h >> 8) << 4);
  // Tag 0x10 marks an unused descriptor. PutText overwrites the tag where there is text, so the
  // serial descriptor stays unused when there is none.
  e[72 + 3] = 0x10;
  e[90 + 3] = 0x10;
  e[108 + 3] = 0x10;
  PutText(e, 72, 0xFC, f.name.empty() ? "Virtual" : f.name);
  if (!f.serialText.empty()) PutText(e, 90, 0xFF, f.serialText);
  // Has to come last, as it makes the 128 bytes sum to a multiple of 256. A sum of 1000 leaves
  // 232, so the byte is 24; the outer modulo turns 256 into 0.
  unsigned sum = 0;
  for (int i = 0; i < 127; ++i) sum += e[i];
  e[127] = static_cast<uint8_t>((256 - sum % 256) % 256);
  return e;
}

// The described size, else the EDID's whole centimetres (bytes 21 and 22 of
// a base block with a valid header); 0 when neither gives one.
void SetPhysicalSize(const sim::DisplayDesc& d, DisplayInfo* info) {
  static const uint8_t kHeader[8] = {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00};
  const std::vector<uint8_t>& e = info->edid;
  const bool edidSize = e.size() >= 128 && std::memcmp(e.data(), kHeader, 8) == 0;
  // Width and height are decided separately, so one may come from the description and the other
  // from the EDID, where 60 cm gives 600 mm.
  info->widthMm = d.widthMm > 0 ? d.widthMm : edidSize ? e[21] * 10 : 0;
  info->heightMm = d.heightMm > 0 ? d.heightMm : edidSize ? e[22] * 10 : 0;
}

// Holds nothing but its listener token; displays and tables are fetched from the sim on each call.
class VirtualBackend : public Backend {
 public:
  // Without this the sim would go on calling onChange for a backend that has been replaced.
  ~VirtualBackend() override {
    if (token_) sim::RemoveDisplayListener(token_);
  }

  std::vector<DisplayInfo> List() override {
    std::vector<DisplayInfo> list;
    for (uint32_t id : sim::AttachedDisplays()) {
      const sim::DisplayDesc* d = sim::FindDisplay(id);
      sim::DisplayState s;
      if (!d || !sim::GetDisplayState(id, &s)) continue;
      DisplayInfo info;
      info.id = d->id;
      info.uuid = d->uuid;
      info.unitNumber = d->unit;
      info.bounds = Rect{s.bounds.x, s.bounds.y, s.bounds.width, s.bounds.height};
      info.depth = d->depth;
      info.scaleFactor = d->scale;
      info.isMain = d->main;
      info.builtIn = d->builtIn;
      info.edid = d->edidFields ? BuildEdid(*d) : d->edid;
      info.localizedName = d->name;
      info.connector = d->connector;
      // Reads info.edid, so it must follow the line that fills it.
      SetPhysicalSize(*d, &info);
      list.push_back(std::move(info));
    }
    // Runs on the finished list because uniqueness of UUIDs and ids is judged across the displays
    // together.
    internal::CompleteIdentities(list);
    return list;
  }

  // Gives 0 for an unknown or detached display, which Load and Read rely on to refuse it.
  uint32_t Capacity(DisplayID id) override {
    sim::DisplayState s;
    const sim::DisplayDesc* d = sim::FindDisplay(id);
    return d && sim::GetDisplayState(id, &s) && s.attached ? d->capacity : 0;
  }

  int32_t Load(DisplayID id, const std::vector<float>& r, const std::vector<float>& g,
               const std::vector<float>& b) override {
    if (Capacity(id) == 0) return kIllegalArgument;
    return sim::SetTable(id, r, g, b) ? kSuccess : kIllegalArgument;
  }

  int32_t Read(DisplayID id, std::vector<float>* r, std::vector<float>* g,
               std::vector<float>* b) override {
    sim::DisplayState s;
    if (Capacity(id) == 0 || !sim::GetDisplayState(id, &s)) return kIllegalArgument;
    *r = std::move(s.red);
    *g = std::move(s.green);
    *b = std::move(s.blue);
    return kSuccess;
  }

  // Drops the former listener first, so that one change is not reported twice. A token of 0 means
  // none is registered.
  void Watch(std::function<void()> onChange) override {
    if (token_) sim::RemoveDisplayListener(token_);
    token_ = sim::AddDisplayListener(std::move(onChange));
  }

 private:
  int token_ = 0;
};

}  // namespace

std::unique_ptr<Backend> MakeVirtualBackend() { return std::make_unique<VirtualBackend>(); }

}  // namespace displays
