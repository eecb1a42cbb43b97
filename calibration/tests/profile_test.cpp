// The private calibration block, the display profile writer, saving, target
// files, the restore and the display list, on virtual displays.
#include <gtest/gtest.h>
#include <lcms2.h>

#include <pugixml.hpp>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

#include "CMSSupport.h"
#include "ColorConversions.h"
#include "CurrentProfile.h"
#include "Gamma.h"
#include "GammaTracker.h"
#include "ICCDisplayProfile.h"
#include "PrivateTag.h"
#include "ProfileBytes.h"
#include "Registration.h"
#include "Status.h"
#include "VaridexTarget.h"
#include "bridge/RBAccess.h"
#include "colorsync/device_profiles.h"
#include "colorsync/icc.h"
#include "displays/displays.h"
#include "profile_host.h"

namespace {

namespace fs = std::filesystem;
using colorsync::MakeSignature;
using namespace profile_bytes;
using profile_host::Measure;
using profile_host::State;

// Shared setup of the tests below: a sandbox with virtual displays, a fresh callback host and the
// UUID of display 1. Objects made through NewCal are held in objects_ and released in TearDown, so
// a test uses the plain Gamma pointers without releasing them.
class Profiles : public ::testing::Test {
 protected:
  void SetUp() override { Start(1); }
  void TearDown() override {
    for (plugin::Object* o : objects_) plugin::Release(o);
  }
  // Brings up the displays first, since the UUID can be looked up only once display 1 exists. A
  // test that needs another count or name calls this itself; dir_ and uuid_ then belong to the new
  // set.
  void Start(int displays, const std::string& name = "Studio 27") {
    dir_ = profile_host::UseDisplays(displays, name);
    // Start runs for each test, but the class registration belongs to the whole process, so it is
    // done on the first call alone.
    static bool registered = false;
    if (!registered) {
      registered = true;
      RegisterLumtra();
    }
    RBA_SetObject(profile_host::NewHost());
    // Drops preferences and reports left by an earlier test. Tests count the entries in reports
    // and rely on absent preferences, so leftovers would change their results.
    State() = profile_host::Host{};
    State().texts = {{0, "(c) 2024 Maker"}, {1, "Calibrator"}, {2, "5.2.3-0"}, {5, "SN-42"},
                     {9, "Sorry, there was a problem creating the profile."}, {18, "2.2-6500"}, {19, "Gamma #1"}};
    uuid_ = displays::UUIDForDisplayID(1);
  }
  // A calibration object of the solver class bound to display 1.
  Gamma* NewCal(const char* cls = "CCalGB") {
    plugin::Object* o = plugin::NewObject(cls);
    // The fixture keeps the reference from NewObject; TearDown gives it back. Releasing it in a
    // test as well would drop it twice.
    objects_.push_back(o);
    Gamma* g = GammaOf(o);
    EXPECT_NE(g, nullptr);
    g->CreateDefault();
    // Ties the object to display 1 by UUID. The save with setSysProfile set assigns the profile to
    // the display named here, which the "Lost" case uses by putting in a UUID that no display has.
    g->GetDisplayDescriptor().SetDisplayInformation(uuid_, 0);
    return g;
  }
  // Measured and post-calibration readings of a display that has not been
  // corrected (the corrected readings equal the uncorrected ones).
  void Measured(Gamma* g) {
    g->SetPhosphors(Measure(255, 0, 0), Measure(0, 255, 0), Measure(0, 0, 255));
    g->mUncorrectedBlack = Measure(0, 0, 0);
    g->mUncorrectedWhite = g->mUncWhiteTrue = Measure(255, 255, 255);
    // Code 128 is the middle grey. It is stored as a single reading, apart from the grey ramp,
    // which stays empty here.
    g->mUncorrectedGray = Measure(128, 128, 128);
    g->SetCorrectedPhosphors(g->mUncorrectedRed, g->mUncorrectedGreen, g->mUncorrectedBlue);
    g->SetCorrectedBlack(g->mUncorrectedBlack);
    g->SetCorrectedWhite(g->mUncorrectedWhite);
  }
  std::string UserFolder() const { return dir_ + "/data/icc"; }
  static colorsync::Profile Read(const std::string& path) {
    colorsync::Profile p;
    EXPECT_EQ(colorsync::Profile::ReadFile(path, &p), colorsync::Status::kOk) << path;
    return p;
  }
  // The parameter is a reference to five chars, a four-letter signature and its terminator, so a
  // literal of another length does not compile. An absent tag and an empty one both give an empty
  // vector; use HasTag or Tag where the difference matters.
  static std::vector<uint8_t> TagOf(const colorsync::Profile& p, const char (&sig)[5]) {
    const std::vector<uint8_t>* t = p.Tag(MakeSignature(sig));
    return t ? *t : std::vector<uint8_t>();
  }

  std::string dir_, uuid_;
  std::vector<plugin::Object*> objects_;
};

// Takes the month from 1 and the full year, unlike struct tm. With tm_isdst at -1, mktime works
// out daylight saving for the date itself; a fixed 0 would shift summer times by an hour in zones
// that have it.
time_t LocalTime(int y, int mo, int d, int h, int mi, int s) {
  struct tm t {};
  t.tm_year = y - 1900, t.tm_mon = mo - 1, t.tm_mday = d, t.tm_hour = h, t.tm_min = mi, t.tm_sec = s;
  t.tm_isdst = -1;
  return mktime(&t);
}

// Checks the block field by field. The head is read big-endian with GetBE16 and GetBE32, while the
// fields further in are read in the host's own order with GetHost, which is why the block carries
// a byte order mark at 7316.
TEST_F(Profiles, PrivateBlockHeadStampsAndByteOrder) {
  Gamma* g = NewCal();
  // Comes back at offset 236 as "240403090507": two digits each for year, month, day, hour, minute
  // and second.
  g->mUncRampTime[kRampRed] = LocalTime(2024, 4, 3, 9, 5, 7);
  g->mUncRampCount[kRampRed] = 2;
  g->mRedRaw[1] = xyzColor{20, 10, 1};
  g->mUncorrectedBlack = xyzColor{0.1, 0.2, 0.3};
  g->mUncorrectedGray = xyzColor{10, 20, 30};
  g->mUncorrectedWhite = xyzColor{90, 100, 110};
  g->mCalType = 1;
  // Preferences 1, 0, 3 and 4 land in this order at offsets 156, 160, 164 and 168, so the four
  // different values would show a swap.
  State().prefs = {{1, 1}, {0, 2}, {3, 7}, {4, 8}};
  // The luminances are written as a 16-bit whole part and a 16-bit fraction: black 0.25 gives 0
  // and 0.25 * 65536 = 16384 at offsets 20 and 22, white 120 gives 120 and 0 at 24 and 26.
  std::vector<uint8_t> b = BuildPrivateBlock(*g, 120.0, 0.25);
  ASSERT_EQ(b.size(), 8152u);
  const uint8_t* p = b.data();
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(p), 4), "QRPt");
  EXPECT_EQ(GetBE32(p + 8), 5u);
  // Bit 0x02 says that the black luminance is known and 0x04 the white one. The second build
  // below, with black at -1, keeps 0x04 alone.
  EXPECT_EQ(GetBE32(p + 12), 0x06u);
  EXPECT_EQ(GetBE16(p + 20), 0);
  EXPECT_EQ(GetBE16(p + 22), 16384);
  EXPECT_EQ(GetBE16(p + 24), 120);
  EXPECT_EQ(GetBE16(p + 26), 0);
  const uint8_t order[4] = {0, 0, 0, static_cast<uint8_t>(HostByteOrder())};
  EXPECT_EQ(std::memcmp(p + 7316, order, 4), 0);
  EXPECT_EQ(GetHost<int32_t>(p + 72), 5020300);
  const int32_t fixedValues[11] = {15, 0, 1, 2, 1, 1, 0, 0, 0, 2, 2};
  EXPECT_EQ(std::memcmp(p + 108, fixedValues, sizeof fixedValues), 0);
  EXPECT_EQ(GetHost<int32_t>(p + 156), 1);
  EXPECT_EQ(GetHost<int32_t>(p + 160), 2);
  EXPECT_EQ(GetHost<int32_t>(p + 164), 7);
  EXPECT_EQ(GetHost<int32_t>(p + 168), 8);
  EXPECT_STREQ(reinterpret_cast<const char*>(p + 204), "SN-42");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(p + 236), 12), "240403090507");
  // The four stamps are 12 characters each with no terminator, from offset 236 on: red, green,
  // blue, grey. A ramp that was not taken has spaces in place of digits.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(p + 248), 12), "            ");  // green: never
  EXPECT_EQ(GetHost<int32_t>(p + 284), 2);
  // Ramp entries are 12 bytes, so + 12 is entry 1. A ramp has room for 64 entries, or 768 bytes,
  // which puts the grey ramp, the fourth, at 300 + 3 * 768 = 2604.
  EXPECT_EQ(GetHost<CMFixedXYZColor>(p + 300 + 12).Y, X2Fix(10));
  // No grey ramp, but black, grey and white known: three entries in that order.
  EXPECT_EQ(GetHost<int32_t>(p + 296), 3);
  for (int i = 0; i < 3; ++i) {
    const xyzColor want[3] = {g->mUncorrectedBlack, g->mUncorrectedGray, g->mUncorrectedWhite};
    EXPECT_EQ(GetHost<CMFixedXYZColor>(p + 2604 + 12 * i).Y, X2Fix(want[i].Y)) << i;
  }
  // The grey stamp at 236 + 3 * 12 = 272 is filled in although the test set no grey time: the ramp
  // made up from the three readings gets a stamp as well.
  EXPECT_NE(std::string(reinterpret_cast<const char*>(p + 272), 12), "            ");
  EXPECT_EQ(GetHost<int32_t>(p + 6508), X2Fix(2.2));
  EXPECT_EQ(GetHost<int32_t>(p + 6524), 6500);
  EXPECT_EQ(GetHost<int32_t>(p + 6532), X2Fix(-1));
  EXPECT_EQ(GetHost<int32_t>(p + 7624), 1);
  EXPECT_STREQ(reinterpret_cast<const char*>(p + 7368), "2.2-6500");
  EXPECT_STREQ(reinterpret_cast<const char*>(p + 7628), "Gamma 2.2");
  EXPECT_STREQ(reinterpret_cast<const char*>(p + 7884), "Studio 27-1");
  // The object has to hold the same serial and monitor name that the block carries, so that both
  // describe the same profile.
  EXPECT_STREQ(g->mProfileSensorSN, "SN-42");
  EXPECT_STREQ(g->mProfileMonitorName, "Studio 27-1");
  EXPECT_TRUE(PrivateBlockIsUsable(p));

  // An unknown black leaves its flag and fields clear.
  b = BuildPrivateBlock(*g, 120.0, -1.0);
  EXPECT_EQ(GetBE32(b.data() + 12), 0x04u);
  EXPECT_EQ(GetBE32(b.data() + 20), 0u);
}

// SetRawUncorrected is given ramps as a block stores them and has to rebuild the single readings
// from them: black, grey and white out of the grey ramp, and a primary out of the last entry of
// its own ramp.
TEST_F(Profiles, PrivateBlockImportDerivesReadingsAndStaysInsideItsRamps) {
  Gamma* g = NewCal();
  char stamps[4][12];
  // The stamps are fixed fields without a terminator, so blanks stand for "no time" and memcpy
  // moves exactly 12 characters.
  std::memset(stamps, ' ', sizeof stamps);
  std::memcpy(stamps[3], "240403090507", 12);
  CMFixedXYZColor ramps[4][64] = {};
  // Grey entries with Y = 1 to 5: the first becomes black (1), the one at index 5 / 2 = 2 becomes
  // grey (3) and the last becomes white (5).
  for (int i = 0; i < 5; ++i) ramps[3][i] = X2FixedXYZ(xyzColor{0, double(i + 1), 0});
  ramps[0][1] = X2FixedXYZ(xyzColor{7, 3, 1});
  const int32_t counts[4] = {2, 0, 0, 5};
  // Set beforehand so that the check below can tell a reading left alone from one cleared by the
  // empty green ramp.
  g->mUncorrectedGreen = xyzColor{1, 2, 3};
  g->SetRawUncorrected(stamps, counts, ramps[0], ramps[1], ramps[2], ramps[3]);
  EXPECT_EQ(g->mUncorrectedBlack.Y, 1);
  EXPECT_EQ(g->mUncorrectedGray.Y, 3);
  EXPECT_EQ(g->mUncorrectedWhite.Y, 5);
  EXPECT_EQ(g->mUncorrectedRed.X, 7);
  EXPECT_EQ(g->mUncorrectedGreen.Y, 2) << "an empty ramp leaves its reading";
  EXPECT_EQ(g->mUncRampTime[3], LocalTime(2024, 4, 3, 9, 5, 7));
  EXPECT_EQ(g->mUncRampTime[0], 0);

  // Counts the ramps cannot hold are taken as no ramp.
  const int32_t bad[4] = {65, -1, 1, 64};
  g->SetRawUncorrected(stamps, bad, ramps[0], ramps[1], ramps[2], ramps[3]);
  EXPECT_EQ(g->mUncRampCount[0], 0);
  EXPECT_EQ(g->mUncRampCount[1], 0);
  EXPECT_EQ(g->mUncRampCount[3], 64);
}

// Preference 1 chooses the profile version. The value 1 gives a version 4 header with an 'mluc'
// description and a 'chad' tag; 0, 2 and no answer at all give version 2.4 with a 'desc'
// description and no 'chad'.
TEST_F(Profiles, DisplayProfileHeaderAndTagsByVersion) {
  struct Case {
    bool answer;
    long version;
    uint32_t header;
    const char* descType;
    bool chad;
  } cases[] = {{true, 1, 0x04000000, "mluc", true},
               {true, 0, 0x02400000, "desc", false},
               {true, 2, 0x02400000, "desc", false},
               {false, 0, 0x02400000, "desc", false}};
  for (const Case& c : cases) {
    // Clearing first is what makes the last case a real "no answer": otherwise the value from the
    // case before it would still be there.
    State().prefs.clear();
    if (c.answer) State().prefs[1] = c.version;
    Gamma* g = NewCal();
    Measured(g);
    ASSERT_EQ(SaveProfileToDisk(g, "Office", 1, false), 0);
    const std::string path = UserFolder() + "/Office.icc";
    std::vector<uint8_t> file = profile_host::ReadFile(path);
    ASSERT_GE(file.size(), 128u);
    EXPECT_EQ(colorsync::CheckWithLcms(file), colorsync::Status::kOk);
    EXPECT_EQ(GetBE32(&file[8]), c.header);
    const struct {
      size_t offset;
      const char* sig;
    } sigs[] = {{4, "appl"}, {12, "mntr"}, {16, "RGB "}, {20, "XYZ "}, {36, "acsp"}, {40, "APPL"}, {48, "NONE"},
                {80, "Nwtq"}};
    for (const auto& s : sigs) EXPECT_EQ(std::string(reinterpret_cast<char*>(&file[s.offset]), 4), s.sig);
    EXPECT_EQ(GetBE32(&file[44]), 0u);
    EXPECT_EQ(GetBE32(&file[64]), 0u);
    // The illuminant is D50 in 16.16 fixed point: 0xF6D6 is 63190, and 63190 / 65536 = 0.9642 for
    // X; Y is 1.0; 0xD32D / 65536 = 0.8249 for Z.
    EXPECT_EQ(GetBE32(&file[68]), 0xF6D6u);
    EXPECT_EQ(GetBE32(&file[72]), 0x10000u);
    EXPECT_EQ(GetBE32(&file[76]), 0xD32Du);
    time_t now = std::time(nullptr);
    struct tm local {};
    localtime_r(&now, &local);
    EXPECT_EQ(GetBE16(&file[24]), local.tm_year + 1900);

    colorsync::Profile p = Read(path);
    std::vector<uint8_t> desc = TagOf(p, "desc");
    ASSERT_GE(desc.size(), 12u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(desc.data()), 4), c.descType);
    if (!c.chad) {
      // A version 2 description has 90 fixed bytes plus its ASCII text with the terminator.
      // "Office" counts 7, so the tag is 97 bytes long, and the letters start at offset 12.
      EXPECT_EQ(desc.size(), 6u + 91u);
      EXPECT_EQ(GetBE32(&desc[8]), 7u);
      EXPECT_EQ(std::string(reinterpret_cast<char*>(&desc[12]), 6), "Office");
    } else {
      // An 'mluc' tag with one record has a 28-byte head. The six letters follow as UTF-16, 12
      // bytes without a terminator, so byte 28 is the zero high half of the first letter and byte
      // 29 is 'O'.
      EXPECT_EQ(desc.size(), 28u + 12u);
      EXPECT_EQ(GetBE32(&desc[20]), 12u);
      EXPECT_EQ(GetBE32(&desc[24]), 28u);
      EXPECT_EQ(desc[29], 'O');
    }
    EXPECT_EQ(p.HasTag(MakeSignature("chad")), c.chad);
    if (c.chad) {
      // 8 bytes of head and nine 4-byte matrix entries.
      EXPECT_EQ(TagOf(p, "chad").size(), 44u);
    }
    EXPECT_FALSE(p.HasTag(MakeSignature("lumi")));
    std::vector<uint8_t> cprt = TagOf(p, "cprt");
    EXPECT_EQ(std::string(cprt.begin(), cprt.end()),
              std::string("text") + std::string(4, '\0') + "(c) 2024 Maker (Calibrator 5.2.3-0)" + std::string(1, '\0'));
    for (const char* trc : {"rTRC", "gTRC", "bTRC"}) {
      // The loop variable is a plain pointer and has lost its array length, so the cast restores
      // the five-char array type that MakeSignature takes. It holds because these literals are
      // four letters long.
      const std::vector<uint8_t>* t = p.Tag(MakeSignature(*reinterpret_cast<const char(*)[5]>(trc)));
      ASSERT_NE(t, nullptr);
      ASSERT_EQ(t->size(), 14u);
      // One curve entry is a gamma in 8.8 fixed point: 2.2 * 256 = 563.2, cut to 563 = 0x0233.
      EXPECT_EQ(GetBE16(t->data() + 12), 0x0233);
    }
    // The media white is the measured white normalised to Y = 1.
    std::vector<uint8_t> wtpt = TagOf(p, "wtpt");
    ASSERT_EQ(wtpt.size(), 20u);
    EXPECT_EQ(static_cast<int32_t>(GetBE32(&wtpt[12])), 0x10000);
    EXPECT_EQ(static_cast<int32_t>(GetBE32(&wtpt[8])), X2Fix(g->mCorrectedWhite.X / g->mCorrectedWhite.Y));
  }
}

// Runs the same save for two values of mGrayBalanced: with 1 the video card table has 8-bit
// entries, with 5 it has 16-bit ones. The table is the one loaded into display 1 just before the
// save.
TEST_F(Profiles, VideoCardTableAndMV02Tags) {
  for (int grayBalanced : {1, 5}) {
    Gamma* g = NewCal();
    Measured(g);
    g->mGrayBalanced = grayBalanced;
    // A Y of -1 marks a reading that was not taken. It reaches the MV02 text alone; the corrected
    // green that Measured stored is still there for the colorants.
    g->mUncorrectedGreen = xyzColor{0, -1, 0};
    std::vector<float> r(256), gr(256), b(256);
    // The channels end at 0.9, 1.0 and 0.8, so a swapped channel order would show in the
    // comparison.
    for (int i = 0; i < 256; ++i) r[i] = i / 255.0f * 0.9f, gr[i] = i / 255.0f, b[i] = i / 255.0f * 0.8f;
    ASSERT_EQ(displays::SetTransferByTable(1, 256, r.data(), gr.data(), b.data()), displays::kSuccess);
    ASSERT_EQ(SaveProfileToDisk(g, "Table", 1, true), 0);
    const std::string path = UserFolder() + "/Table.icc";
    colorsync::Profile p = Read(path);
    std::vector<uint8_t> vcgt = TagOf(p, "vcgt");
    const size_t size = grayBalanced == 5 ? 2 : 1;
    // An 18-byte head and 3 * 256 entries: 786 bytes in all with 8-bit entries, 1554 with 16-bit
    // ones.
    ASSERT_EQ(vcgt.size(), 18 + 768 * size);
    EXPECT_EQ(TagOf(p, "MV00"), vcgt);
    // The tag table in writing order: the table, then its copy.
    std::vector<std::string> order;
    for (colorsync::Signature sig : p.TagSignatures()) order.push_back(colorsync::SignatureText(sig));
    std::vector<std::string> expected = {"desc", "cprt", "wtpt", "rXYZ", "gXYZ", "bXYZ", "rTRC", "gTRC", "bTRC"};
    // The 'chad' tag depends on the profile version, so the expected order takes its presence from
    // the file and checks its position.
    if (p.HasTag(MakeSignature("chad"))) expected.push_back("chad");
    expected.insert(expected.end(), {"vcgt", "MV00", "QRPt", "MV02"});
    EXPECT_EQ(order, expected);
    EXPECT_EQ(GetBE16(&vcgt[12]), 3);
    EXPECT_EQ(GetBE16(&vcgt[14]), 256);
    EXPECT_EQ(GetBE16(&vcgt[16]), size);
    const float* tables[3] = {r.data(), gr.data(), b.data()};
    const double scale = size == 2 ? 65535.0 : 255.0;
    for (int c = 0; c < 3; ++c)
      for (int i = 0; i < 256; i += 51) {
        // The channels follow one another, 256 entries each, rather than alternating. Steps of 51
        // test entries 0, 51 and so on up to 255, both ends included.
        const uint8_t* e = &vcgt[18 + (c * 256 + i) * size];
        long got = size == 2 ? GetBE16(e) : *e;
        // A difference of 1 is allowed because the float table and the written integers may round
        // differently.
        EXPECT_NEAR(got, std::lround(tables[c][i] * scale), 1) << c << " " << i;
      }
    // The MV02 text: the uncalibrated readings, one never taken shows -1.
    std::vector<uint8_t> mv02 = TagOf(p, "MV02");
    // Cuts off the 8-byte tag head and the terminator.
    std::string text(mv02.begin() + 8, mv02.end() - 1);
    EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?><Uncorrected><R>", 0), 0u);
    EXPECT_NE(text.find("<G>0.0000;-1.0000;0.0000</G>"), std::string::npos) << text;
    // Holds because this save had setSysProfile set, which also makes the new file the display's
    // current profile.
    EXPECT_EQ(colorsync::CurrentProfilePath(uuid_), fs::path(path).lexically_normal().string());
  }

  // A text handed over with a save goes into that profile only; the built
  // text holds at most 255 bytes.
  Gamma* g = NewCal();
  Measured(g);
  g->SetMV02("host text");
  ASSERT_EQ(SaveProfileToDisk(g, "Handed", 1, false), 0);
  std::vector<uint8_t> mv02 = TagOf(Read(UserFolder() + "/Handed.icc"), "MV02");
  // The length 18 is given because the literal has zero bytes inside: 4 for "text", 4 reserved, 9
  // for "host text" and 1 terminator. The object's own copy is empty afterwards, so the next save
  // builds its text again.
  EXPECT_EQ(std::string(mv02.begin(), mv02.end()), std::string("text\0\0\0\0host text\0", 18));
  EXPECT_EQ(g->mMV02Text[0], '\0');
}

// The twelve numbers of a built MV02 text, read back through an XML parser
// (R, G, B and W, X;Y;Z each); empty when the text is not well-formed XML of
// that shape.
std::vector<double> MV02Readings(const std::string& text) {
  // Eats each element's text from the front: a number, then a semicolon after the first two. Text
  // left over after the third number fails the whole parse, so twelve values mean that the shape
  // was exact.
  pugi::xml_document doc;
  if (!doc.load_buffer(text.data(), text.size())) return {};
  pugi::xml_node root = doc.child("Uncorrected");
  std::vector<double> out;
  for (const char* element : {"R", "G", "B", "W"}) {
    std::string v = root.child(element).text().get();
    for (int i = 0; i < 3; ++i) {
      size_t used = 0;
      try {
        // An absent element reads as an empty string, for which stod throws, so it ends in the
        // same empty result as a malformed number.
        out.push_back(std::stod(v, &used));
      } catch (const std::exception&) {
        return {};
      }
      v.erase(0, used);
      if (i < 2 && (v.empty() || v[0] != ';')) return {};
      if (i < 2) v.erase(0, 1);
    }
    if (!v.empty()) return {};
  }
  return out;
}

TEST_F(Profiles, MV02TextOfExtremeReadingsIsWellFormed) {
  // Readings are written within +-99999.9999 cd/m² with four decimals, a
  // value that is no number as -1: the text always fits its 255 bytes.
  constexpr double kLargest = 99999.9999;
  const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
  // The second row gives the longest values: "-99999.9999" has 11 characters, so twelve of them
  // take 132 of the 255 bytes. In the first row, 99999.99996 would round up to 100000.0000 if it
  // were not limited.
  const xyzColor cases[][4] = {
      {{1e300, -1e300, nan}, {inf, -inf, 123456789.123456}, {-0.00004, 99999.99996, -99999.99994}, {-1, 0, 1e-300}},
      {{-1e300, -1e300, -1e300}, {-1e300, -1e300, -1e300}, {-1e300, -1e300, -1e300}, {-1e300, -1e300, -1e300}},
      {{1.23456, 98765.4321, -12345.6789}, {nan, nan, nan}, {0.5, 0.25, 0.125}, {95.047, 100, 108.883}},
  };
  for (const auto& readings : cases) {
    Gamma* g = NewCal();
    Measured(g);
    xyzColor* slots[4] = {&g->mUncorrectedRed, &g->mUncorrectedGreen, &g->mUncorrectedBlue, &g->mUncorrectedWhite};
    // Replaces the uncorrected readings after Measured. The corrected ones stay ordinary, so the
    // save itself succeeds and the extremes end up in the MV02 text.
    for (int i = 0; i < 4; ++i) *slots[i] = readings[i];
    ASSERT_EQ(SaveProfileToDisk(g, "Extreme", 1, false), 0);
    const std::vector<uint8_t> mv02 = TagOf(Read(UserFolder() + "/Extreme.icc"), "MV02");
    // 8 bytes of head and a terminator are the least the next steps can work with: below 9 the
    // unsigned subtraction would wrap around and the iterator range would run backwards.
    ASSERT_GE(mv02.size(), 9u);
    EXPECT_LE(mv02.size() - 9, 255u);
    EXPECT_EQ(mv02.back(), 0);
    const std::string text(mv02.begin() + 8, mv02.end() - 1);
    EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?><Uncorrected><R>", 0), 0u) << text;
    const std::vector<double> back = MV02Readings(text);
    ASSERT_EQ(back.size(), 12u) << text;
    for (int i = 0; i < 12; ++i) {
      // Walks the twelve numbers as four colours of three, relying on X, Y and Z lying next to
      // each other as doubles: i = 7 is colour 2, blue, and its Y.
      const double v = (&readings[i / 3].X)[i % 3];
      // Infinities end at the limits, while a NaN has to be caught first, since fmin and fmax
      // would return the other operand. The tolerance below is half of the last written decimal.
      const double want = std::isnan(v) ? -1.0 : std::fmax(-kLargest, std::fmin(kLargest, v));
      EXPECT_NEAR(back[i], want, 0.00005) << text;
    }
  }
}

// Version 4 stores a two-letter language and a two-letter country with the description, taken from
// the locale. The parts fall back separately: "de" keeps its language and gets US, while "fil_PH"
// has a three-letter language, which becomes en, and keeps PH.
TEST_F(Profiles, MlucCodesFallBackWhereTheLocaleNamesNone) {
  State().prefs[1] = 1;  // version 4: the description is an 'mluc'
  const char* saved = std::getenv("LC_ALL");
  // Copied because setenv may invalidate the text that getenv returned. After the loop, saved is
  // used just to tell "was set" from "was not set".
  const std::string before = saved ? saved : "";
  const struct {
    const char* locale;
    const char* codes;  // language, then country
  } cases[] = {{"C", "enUS"},           {"POSIX", "enUS"},  {"C.UTF-8", "enUS"}, {"de_DE.UTF-8", "deDE"},
               {"sr_RS@latin", "srRS"}, {"de", "deUS"},     {"fil_PH", "enPH"},  {"pt_BR", "ptBR"}};
  Gamma* g = NewCal();
  Measured(g);
  for (const auto& c : cases) {
    setenv("LC_ALL", c.locale, 1);
    ASSERT_EQ(SaveProfileToDisk(g, "Locale", 1, false), 0);
    const std::vector<uint8_t> desc = TagOf(Read(UserFolder() + "/Locale.icc"), "desc");
    ASSERT_GE(desc.size(), 20u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&desc[0]), 4), "mluc");
    // The first record begins at byte 16, after type, reserved bytes, record count and record
    // size, and starts with the language and country codes.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&desc[16]), 4), c.codes) << c.locale;
  }
  if (saved) {
    setenv("LC_ALL", before.c_str(), 1);
  } else {
    unsetenv("LC_ALL");
  }
}

// --- colorants and chromatic adaptation, against Little CMS ----------------------

struct Matrix {
  double m[3][3];
};

// The order of the factors matters: Multiply(scaling, relative) applies the scaling to the
// colorants. The result starts at zero because the loop adds into it.
Matrix Multiply(const Matrix& a, const Matrix& b) {
  Matrix r{};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      for (int k = 0; k < 3; ++k) r.m[i][j] += a.m[i][k] * b.m[k][j];
  return r;
}

// The primaries' XYZ (Y = 1 each) as columns, scaled so that they sum to the
// white (Y = 1): the colorants relative to the display's white.
Matrix RelativeColorants(const cmsCIExyY& white, const cmsCIExyYTRIPLE& p) {
  const cmsCIExyY* prim[3] = {&p.Red, &p.Green, &p.Blue};
  Matrix P{};
  for (int c = 0; c < 3; ++c) {
    // With Y = 1 a chromaticity turns into X = x / y and Z = (1 - x - y) / y. The white (0.30,
    // 0.315) gives X = 0.9524 and Z = 1.2222.
    P.m[0][c] = prim[c]->x / prim[c]->y;
    P.m[1][c] = 1;
    P.m[2][c] = (1 - prim[c]->x - prim[c]->y) / prim[c]->y;
  }
  const double W[3] = {white.x / white.y, 1, (1 - white.x - white.y) / white.y};
  // Becomes zero when the three primaries lie on one line, so the caller has to pass primaries
  // that span a triangle.
  const double det = P.m[0][0] * (P.m[1][1] * P.m[2][2] - P.m[1][2] * P.m[2][1]) -
                     P.m[0][1] * (P.m[1][0] * P.m[2][2] - P.m[1][2] * P.m[2][0]) +
                     P.m[0][2] * (P.m[1][0] * P.m[2][1] - P.m[1][1] * P.m[2][0]);
  Matrix scaled = P;
  for (int c = 0; c < 3; ++c) {
    Matrix Pc = P;  // Cramer: column c replaced by the white
    for (int r = 0; r < 3; ++r) Pc.m[r][c] = W[r];
    const double dc = Pc.m[0][0] * (Pc.m[1][1] * Pc.m[2][2] - Pc.m[1][2] * Pc.m[2][1]) -
                      Pc.m[0][1] * (Pc.m[1][0] * Pc.m[2][2] - Pc.m[1][2] * Pc.m[2][0]) +
                      Pc.m[0][2] * (Pc.m[1][0] * Pc.m[2][1] - Pc.m[1][1] * Pc.m[2][0]);
    // dc / det is the share of this primary in the white. Its column is multiplied by that share,
    // after which each row adds up to the white's X, Y or Z; the Y row therefore sums to 1.
    for (int r = 0; r < 3; ++r) scaled.m[r][c] = P.m[r][c] * dc / det;
  }
  return scaled;
}

// Turns a chromaticity and a luminance into XYZ. y must not be 0. The red used below has x + y =
// 1, which leaves its Z at practically nothing.
xyzColor Reading(double x, double y, double Y) { return xyzColor{x / y * Y, Y, (1 - x - y) / y * Y}; }

// Works out the expected colorants and 'chad' matrix independently of the writer, through Little
// CMS and the helpers above, and compares them for two blues in each of three adaptation modes.
TEST_F(Profiles, ColorantsAndAdaptationAgainstLittleCMS) {
  const cmsCIExyY white{0.30, 0.315, 1};
  const cmsCIExyY red{0.70, 0.30, 1}, green{0.28, 0.62, 1};  // red has no Z: floored
  // measured goes into the calibration object, written is what the profile is expected to be based
  // on. The two differ where the writer moves the blue.
  struct Blue {
    cmsCIExyY measured, written;
  };
  // The projection of (0.10, 0.05) onto the line through sRGB green and blue.
  const double t = ((0.10 - 0.15) * 0.15 + (0.05 - 0.06) * 0.54) / (0.15 * 0.15 + 0.54 * 0.54);
  const Blue blues[] = {{{0.20, 0.10, 1}, {0.20, 0.10, 1}}, {{0.10, 0.05, 1}, {0.15 + 0.15 * t, 0.06 + 0.54 * t, 1}}};
  const double d50[3] = {cmsD50_XYZ()->X, cmsD50_XYZ()->Y, cmsD50_XYZ()->Z};
  const double w[3] = {white.x / white.y, 1, (1 - white.x - white.y) / white.y};
  Matrix scaling{};
  // Plain scaling of X, Y and Z from the display's white to D50: X by 0.9642 / 0.9524 = 1.012, Z
  // by 0.8249 / 1.2222 = 0.675.
  for (int i = 0; i < 3; ++i) scaling.m[i][i] = d50[i] / w[i];

  for (const Blue& blue : blues) {
    const cmsCIExyYTRIPLE primaries{red, green, blue.written};
    // Little CMS adapts its colorants to D50 by Bradford and records that in 'chad'.
    cmsHPROFILE reference = cmsCreateRGBProfile(&white, &primaries, nullptr);
    ASSERT_NE(reference, nullptr);
    Matrix bradfordColorants{}, bradford{};
    const cmsTagSignature colorantTags[3] = {cmsSigRedColorantTag, cmsSigGreenColorantTag, cmsSigBlueColorantTag};
    for (int c = 0; c < 3; ++c) {
      const auto* xyz = static_cast<const cmsCIEXYZ*>(cmsReadTag(reference, colorantTags[c]));
      ASSERT_NE(xyz, nullptr);
      bradfordColorants.m[0][c] = xyz->X, bradfordColorants.m[1][c] = xyz->Y, bradfordColorants.m[2][c] = xyz->Z;
    }
    const auto* chad = static_cast<const double*>(cmsReadTag(reference, cmsSigChromaticAdaptationTag));
    ASSERT_NE(chad, nullptr);
    // Little CMS hands the matrix over as nine doubles, row by row.
    for (int i = 0; i < 9; ++i) bradford.m[i / 3][i % 3] = chad[i];
    // The pointers from cmsReadTag belong to the profile, so the values had to be copied out
    // before it is closed.
    cmsCloseProfile(reference);
    const Matrix relative = RelativeColorants(white, primaries);

    // Mode 0 expects Bradford-adapted colorants with the Bradford matrix, mode 1 expects both by
    // plain scaling. Mode 2 expects colorants that are not adapted at all, yet still the Bradford
    // matrix in 'chad'.
    const struct {
      long camMode;
      Matrix colorants, adaptation;
    } modes[] = {{0, bradfordColorants, bradford},
                 {1, Multiply(scaling, relative), scaling},
                 {2, relative, bradford}};
    for (const auto& m : modes) {
      // Preference 1 is set to version 4 because the version 2 profiles carry no 'chad' tag to
      // compare; preference 0 carries the mode.
      State().prefs = {{1, 1}, {0, m.camMode}};
      Gamma* g = NewCal();
      Measured(g);
      // Overwrites the corrected readings from Measured. The expected matrices come from the
      // chromaticities alone, with luminances that add up as on a real display: 40 + 100 + 10 =
      // 150.
      g->mCorrectedWhite = Reading(white.x, white.y, 150);
      g->mCorrectedRed = Reading(red.x, red.y, 40);
      g->mCorrectedGreen = Reading(green.x, green.y, 100);
      g->mCorrectedBlue = Reading(blue.measured.x, blue.measured.y, 10);
      ASSERT_EQ(SaveProfileToDisk(g, "Colorants", 1, false), 0);
      const colorsync::Profile p = Read(UserFolder() + "/Colorants.icc");
      const char* sigs[3] = {"rXYZ", "gXYZ", "bXYZ"};
      for (int c = 0; c < 3; ++c) {
        const std::vector<uint8_t> tag = TagOf(p, *reinterpret_cast<const char(*)[5]>(sigs[c]));
        ASSERT_EQ(tag.size(), 20u);
        for (int r = 0; r < 3; ++r) {
          // Components below 0.000123 are raised to it. In 16.16 fixed point that is 0.000123 *
          // 65536 = 8.06, hence the 8 expected for red's Z in mode 2, where nothing else alters
          // it.
          const double want = std::fmax(m.colorants.m[r][c], 0.000123);
          // Two units of 1/65536 leave room for rounding in two separate calculations.
          EXPECT_NEAR(static_cast<int32_t>(GetBE32(&tag[8 + 4 * r])), std::lround(want * 65536), 2)
              << "CAM_Mode " << m.camMode << " " << sigs[c] << " " << r << " blue x " << blue.measured.x;
        }
      }
      const std::vector<uint8_t> chadTag = TagOf(p, "chad");
      ASSERT_EQ(chadTag.size(), 44u);
      for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(static_cast<int32_t>(GetBE32(&chadTag[8 + 4 * i])), std::lround(m.adaptation.m[i / 3][i % 3] * 65536),
                    2)
            << "CAM_Mode " << m.camMode << " " << i;
      if (m.camMode == 2) {
        const std::vector<uint8_t> rXYZ = TagOf(p, "rXYZ");
        EXPECT_EQ(GetBE32(&rXYZ[16]), 8u) << "red Z floored at 0.000123";
      }
    }
  }
}

// A trailing .icc or .icm in either case is taken off before .icc is added, so a name does not end
// up with two. ".day" is not a profile extension and stays part of both file name and description.
TEST_F(Profiles, SavedFileNamesAndRefusedNames) {
  Gamma* g = NewCal();
  Measured(g);
  struct Case {
    std::string name, file, description;
  } good[] = {{"Office", "Office.icc", "Office"},
              {"Office.icc", "Office.icc", "Office"},
              {"Office.ICM", "Office.icc", "Office"},
              {"Office.day", "Office.day.icc", "Office.day"}};
  for (const Case& c : good) {
    ASSERT_EQ(SaveProfileToDisk(g, c.name, 1, false), 0) << c.name;
    std::vector<uint8_t> desc = TagOf(Read(UserFolder() + "/" + c.file), "desc");
    EXPECT_EQ(std::string(reinterpret_cast<char*>(&desc[12])), c.description);
  }
  // The refused names are empty, are folder references, contain a slash or a zero byte, or have
  // nothing left once the extension is off. The string with the zero byte needs its length given,
  // or it would end after "a".
  const std::string bad[] = {"", ".", "..", "a/b", "../escape", std::string("a\0b", 3), ".icc"};
  for (const std::string& name : bad) {
    // Emptied for each name so that the size check proves one report per refusal.
    State().reports.clear();
    EXPECT_EQ(SaveProfileToDisk(g, name, 1, false), kMVIFailedToCreateProfile) << name;
    ASSERT_EQ(State().reports.size(), 1u);
    EXPECT_NE(State().reports[0].find("Sorry, there was a problem creating the profile. >>>file://"),
              std::string::npos);
  }
  // "../escape" would have ended up here, one folder above the profile folder, had the name been
  // joined to the path.
  EXPECT_FALSE(fs::exists(dir_ + "/data/escape.icc"));
  EXPECT_FALSE(fs::exists(UserFolder() + "/.icc"));
}

TEST_F(Profiles, SaveFailuresAreReturnedAndReported) {
  Gamma* g = NewCal();
  Measured(g);
  // Curve mode without corrected curves: the tags cannot all be written.
  State().reports.clear();
  // The third argument 0 asks for curves instead of a single gamma value, and Measured sets none.
  // The save stops before a file appears under the name.
  EXPECT_EQ(SaveProfileToDisk(g, "NoCurves", 0, false), kMVIFailedToWriteTag);
  EXPECT_FALSE(fs::exists(UserFolder() + "/NoCurves.icc"));
  ASSERT_EQ(State().reports.size(), 1u);
  EXPECT_NE(State().reports[0].find(">>>file://" + UserFolder() + "/NoCurves.icc<<< err=74110"), std::string::npos)
      << State().reports[0];
  // The file cannot be written: a folder has its name.
  fs::create_directories(UserFolder() + "/Busy.icc");
  State().reports.clear();
  EXPECT_EQ(SaveProfileToDisk(g, "Busy", 1, false), kMVIFailedToSaveProfileToFile);
  ASSERT_EQ(State().reports.size(), 1u);
  EXPECT_NE(State().reports[0].find("Busy.icc<<< err=456"), std::string::npos) << State().reports[0];
  // The display cannot take it.
  Gamma* lost = NewCal();
  Measured(lost);
  // No virtual display has this UUID. The file is written first and the assignment fails after it,
  // which is why the error comes back although Lost.icc exists.
  lost->GetDisplayDescriptor().SetDisplayInformation("00000000-0000-0000-0000-0000000000AA", 0);
  State().reports.clear();
  EXPECT_EQ(SaveProfileToDisk(lost, "Lost", 1, true), kMVIFailedToSetProfile);
  ASSERT_EQ(State().reports.size(), 1u);
  EXPECT_NE(State().reports[0].find("Lost.icc<<< err=262215143"), std::string::npos) << State().reports[0];
  EXPECT_TRUE(fs::exists(UserFolder() + "/Lost.icc")) << "a saved file stays";
  // With setSysProfile false the assignment stays as it was.
  EXPECT_EQ(SaveProfileToDisk(g, "Quiet", 1, false), 0);
  // Still empty: the saves for display 1 in this test did not ask for the assignment, and the one
  // that did was bound to the unknown UUID.
  EXPECT_EQ(colorsync::CurrentProfilePath(uuid_), "");
  // No profile folder and none can be made.
  std::ofstream(dir_ + "/plain") << "x";
  // The data folder now names an ordinary file, so no folder can be made beneath it. This step
  // comes last because it would make further saves in the test fail too.
  setenv("XDG_DATA_HOME", (dir_ + "/plain").c_str(), 1);
  EXPECT_EQ(SaveProfileToDisk(g, "Office", 1, false), kMVIFailedToCreateProfilesFolder);
}

// Writes a target, checks the raw private block and reads the file back. The flag bits follow from
// the cases: 0x01 for a positive temperature, stored at 16; 0x08 for a negative one, stored
// without its sign at 28; 0x10 for -1; 0x02 and 0x04 for known black and white luminances.
TEST_F(Profiles, TargetFileRoundTrip) {
  struct Case {
    int32_t kelvin;
    double black, white, gamma;
    uint32_t flags;
    size_t field;  // offset of the white-point field, 0 for none
    uint32_t value;
  } cases[] = {{6500, 0.5, 120.25, 2.2, 0x07, 16, 6500},
               {-65, -1, -1, 1.8, 0x08, 28, 65},
               {-1, -1, 80, 2.4, 0x14, 0, 0},
               {0, 0.25, -1, 2.2, 0x02, 0, 0}};
  for (const Case& c : cases) {
    const std::string path = dir_ + "/t.tgt";
    VaridexTarget out;
    out.SetPath(path.c_str());
    out.SetWhitePointKelvin(c.kelvin);
    out.SetWhitePoint(xyzColor{0.95, 1.0, 1.09});
    out.SetBlackLuminance(c.black);
    out.SetWhiteLuminance(c.white);
    out.SetCurveGamma(c.gamma);
    // CreateTarget has to come before WriteTarget, just as OpenTarget comes before ReadTarget
    // further down.
    ASSERT_EQ(out.CreateTarget(), 0);
    ASSERT_EQ(out.WriteTarget(), 0);
    colorsync::Profile p = Read(path);
    EXPECT_EQ(p.header().profileVersion, 0x02000000u);
    EXPECT_EQ(p.header().creator, 0u);
    std::vector<uint8_t> q = TagOf(p, "QRPt");
    ASSERT_EQ(q.size(), 32u);
    EXPECT_EQ(GetBE32(&q[8]), 1u);
    EXPECT_EQ(GetBE32(&q[12]), c.flags) << c.kelvin;
    if (c.field) {
      EXPECT_EQ(GetBE32(&q[c.field]), c.value);
    }
    // 0.5 is stored as 0 and 32768, 120.25 as 120 and 16384, that is the whole part and the
    // fraction times 65536.
    if (c.kelvin == 6500) {
      EXPECT_EQ(GetBE16(&q[20]), 0);
      EXPECT_EQ(GetBE16(&q[22]), 32768);
      EXPECT_EQ(GetBE16(&q[24]), 120);
      EXPECT_EQ(GetBE16(&q[26]), 16384);
    }
    EXPECT_EQ(TagOf(p, "rTRC"), GammaCurveTag(c.gamma));

    VaridexTarget in;
    in.SetPath(path.c_str());
    ASSERT_EQ(in.OpenTarget(), 0);
    ASSERT_EQ(in.ReadTarget(), 0);
    EXPECT_EQ(in.GetWhitePointKelvin(), c.kelvin);
    // Compared exactly because 0.5, 0.25 and 120.25 have exact 16.16 forms. 1.09 has none, so the
    // white point gets a tolerance.
    EXPECT_EQ(in.GetBlackLuminance(), c.black);
    EXPECT_EQ(in.GetWhiteLuminance(), c.white);
    EXPECT_NEAR(in.GetWhitePoint().Z, 1.09, 1e-4);
    // The file keeps gamma in steps of 1/256, rounded down: 2.2 comes back as 563 / 256 =
    // 2.19921875. The curve points have to follow that value and not the one that was set.
    const double gamma = std::trunc(c.gamma * 256) / 256;
    EXPECT_EQ(in.GetCurveGamma(), gamma);
    // A single gamma is opened out into eleven points at 0, 0.1 and so on up to 1, so point 5 is
    // the curve at 0.5.
    ASSERT_EQ(in.GetBlueTarget()->GetNumberOfPoints(), 11);
    EXPECT_NEAR(in.GetBlueTarget()->GetY(5), std::pow(0.5, gamma), 1e-9);
    EXPECT_EQ(in.PD_GetVersion(), 1u);
    // With four null pointers the call still returns a status: 888 here, where the file has a
    // private block, and 88 in the refusal test for a file without one.
    EXPECT_EQ(in.PD_GetRGBW(nullptr, nullptr, nullptr, nullptr), 888);
  }
}

TEST_F(Profiles, TargetFileTablesAndCalibrationObject) {
  Gamma* g = NewCal();
  g->SetTargetWhitePoint(static_cast<int16_t>(5000));
  g->mLuminanceMode = 1;
  g->mUserWhiteLuminance = 110;
  // Table curves: 256 entries written, read back as 11 points.
  CSpline curve;
  curve.InitSpline(kSplineLinear, 256, 0, 1);
  curve.SetSplineGamma(1.5);
  g->UpdateRedTarget(&curve);
  g->UpdateGreenTarget(&curve);
  g->UpdateBlueTarget(&curve);
  // -1 says that the curves are tables and not one gamma value. It also comes back from the file,
  // where a table gives no gamma.
  g->mTargetGamma = -1;
  const std::string path = dir_ + "/warm.tgt";
  VaridexTarget t;
  t.SetPath(path.c_str());
  ASSERT_EQ(g->SaveTargetFile(&t), 0);
  EXPECT_STREQ(g->mTargetPath, path.c_str());
  std::vector<uint8_t> trc = TagOf(Read(path), "gTRC");
  ASSERT_EQ(trc.size(), 12u + 2 * 256);
  // Entry 128 of the table, at byte 12 + 256, is the curve at 128 / 255, scaled to 16 bits and cut
  // rather than rounded.
  EXPECT_EQ(GetBE16(&trc[12 + 2 * 128]), static_cast<uint16_t>(std::trunc(65535 * curve.GetYValX(128 / 255.0))));

  Gamma* h = NewCal();
  // The same target object is used again with the path set above, now for reading.
  ASSERT_EQ(h->OpenTargetFile(&t), 0);
  EXPECT_EQ(h->GetTargetKelvin(), 5000);
  EXPECT_EQ(h->mTargetFileWhiteLuminance, 110);
  EXPECT_EQ(h->mTargetFileBlackLuminance, -1);
  EXPECT_EQ(h->mLuminanceMode, 1);
  EXPECT_EQ(h->GetTargetGamma(), -1);
  ASSERT_EQ(h->GetRedTarget()->GetNumberOfPoints(), 11);
  // The curve went through 256 stored entries and was sampled again at 0.3, so the comparison with
  // 0.3 to the power 1.5 = 0.1643 needs a wider tolerance.
  EXPECT_NEAR(h->GetRedTarget()->GetY(3), std::pow(0.3, 1.5), 1e-3);

  // Luminance mode 0 writes no luminances; a curve file keeps the target name.
  g->mLuminanceMode = 0;
  ASSERT_EQ(g->SaveTargetFile(&t), 0);
  // The temperature bit is left alone: 110 is still set in the object, but mode 0 keeps it out of
  // the file.
  EXPECT_EQ(GetBE32(&TagOf(Read(path), "QRPt")[12]), 0x01u);
  State().texts[20] = "Untitled.tgt";
  // Opening as a curve file records the path in mCurvePath, while the target's name comes from
  // text 20 with its ".tgt" taken off.
  ASSERT_EQ(h->OpenCurveFile(&t), 0);
  char name[256];
  h->GetTargetName(name, sizeof name);
  EXPECT_STREQ(name, "Untitled");
  EXPECT_STREQ(h->mCurvePath, path.c_str());
}

// Writes a profile with the given header version and tags.
std::string WriteProfile(const std::string& path, uint32_t version,
                         const std::vector<std::pair<uint32_t, std::vector<uint8_t>>>& tags) {
  // The header fields not set here keep their defaults, so the caller controls just the version
  // and the tags. The path is returned so that the call can stand in an initialiser.
  colorsync::Profile p;
  colorsync::Header h;
  h.profileVersion = version;
  h.profileClass = colorsync::kDisplayClass;
  h.fileSignature = colorsync::kFileSignature;
  p.SetHeader(h);
  for (const auto& [sig, bytes] : tags) p.SetTag(sig, bytes);
  EXPECT_EQ(p.WriteFile(path), colorsync::Status::kOk);
  return path;
}

TEST_F(Profiles, TargetFileRefusals) {
  const uint32_t rTRC = MakeSignature("rTRC"), gTRC = MakeSignature("gTRC"), bTRC = MakeSignature("bTRC");
  // The count is passed apart from the entries, so that a tag can claim more entries than it
  // holds, as in "count past its tag" with 3 entries and a count of 200.
  auto curv = [](std::vector<uint16_t> entries, uint32_t count) {
    TagWriter t(MakeSignature("curv"));
    t.U32(count);
    for (uint16_t e : entries) t.U16(e);
    return t.Take();
  };
  const std::vector<uint8_t> five = curv({0, 1000, 9000, 30000, 65535}, 5);
  // Damaged sizes are refused with -208, an absent blue curve gives 1. A count of 0 is valid and
  // gives a three-point curve. A private block of two bytes is ignored, whereas one of no bytes
  // refuses the file.
  struct Case {
    const char* what;
    uint32_t version;
    std::vector<std::pair<uint32_t, std::vector<uint8_t>>> tags;
    int16_t status;
  } cases[] = {
      {"version 1", 0x01000000, {{rTRC, five}, {gTRC, five}, {bTRC, five}}, -208},
      {"five entries", 0x02000000, {{rTRC, five}, {gTRC, five}, {bTRC, five}}, 0},
      {"count past its tag", 0x02000000, {{rTRC, curv({1, 2, 3}, 200)}, {gTRC, five}, {bTRC, five}}, -208},
      {"short tag", 0x02000000, {{rTRC, std::vector<uint8_t>(11, 0)}, {gTRC, five}, {bTRC, five}}, -208},
      {"short wtpt", 0x02000000, {{MakeSignature("wtpt"), std::vector<uint8_t>(16, 0)}, {rTRC, five}}, -208},
      {"missing curve", 0x02000000, {{rTRC, five}, {gTRC, five}}, 1},
      {"count 0", 0x02000000, {{rTRC, curv({}, 0)}, {gTRC, five}, {bTRC, five}}, 0},
      {"short private block", 0x02000000, {{kPrivateTagSignature, {'Q', 'R'}}, {rTRC, five}, {gTRC, five}, {bTRC, five}}, 0},
      {"empty private block", 0x02000000, {{kPrivateTagSignature, {}}, {rTRC, five}, {gTRC, five}, {bTRC, five}}, -208},
  };
  for (const Case& c : cases) {
    State().reports.clear();
    VaridexTarget t;
    const std::string path = WriteProfile(dir_ + "/r.icc", c.version, c.tags);
    t.SetPath(path.c_str());
    // Opening succeeds even for the files that are refused; the contents are judged in ReadTarget.
    ASSERT_EQ(t.OpenTarget(), 0) << c.what;
    EXPECT_EQ(t.ReadTarget(), c.status) << c.what;
    if (c.version == 0x01000000) {
      ASSERT_EQ(State().reports.size(), 1u);
      // The host has no text 30, so the report shows the id in place of a message.
      EXPECT_EQ(State().reports[0], "#30 err=-208");
    }
    if (std::string(c.what) == "five entries") {
      // A table of five entries is kept as it is, and the gamma is -1 because a table has none.
      // Without a private block, the version and the stored target gamma read as 0.
      EXPECT_EQ(t.GetRedTarget()->GetNumberOfPoints(), 5);
      EXPECT_EQ(t.GetCurveGamma(), -1);
      EXPECT_EQ(t.PD_GetVersion(), 0u);
      EXPECT_EQ(t.PD_GetRGBW(nullptr, nullptr, nullptr, nullptr), 88);
      EXPECT_EQ(t.PD_GetTargetGamma(), 0.0);
    }
    if (std::string(c.what) == "count 0") {
      EXPECT_EQ(t.GetRedTarget()->GetNumberOfPoints(), 3);
    }
    if (std::string(c.what) == "empty private block") {
      EXPECT_EQ(t.PD_GetPrivateData(), nullptr);
      EXPECT_EQ(t.PD_GetVersion(), 0u);
    }
  }
  VaridexTarget none;
  // Two different failures: -43 when no path has been set, -4083 when the path leads to no file.
  // ReadTarget after the failed open repeats its status.
  EXPECT_EQ(none.OpenTarget(), -43);
  none.SetPath((dir_ + "/absent.icc").c_str());
  EXPECT_EQ(none.OpenTarget(), -4083);
  EXPECT_EQ(none.ReadTarget(), -4083);
}

// A file URL gives its path as the file system names it, the bound counted
// on the path decoded; a URL that cannot be converted leaves the path.
TEST_F(Profiles, ATargetsFileURLGivesItsDecodedPathOrLeavesThePath) {
  // "%78" is the letter x, so 3066 characters decode to 1022. With the leading slash that makes
  // 1023 bytes, which fits a 1024-byte buffer with its terminator; the case with one byte more
  // does not.
  std::string escaped(1022 * 3, 'x');
  for (size_t i = 0; i < escaped.size(); i += 3) escaped.replace(i, 3, "%78");
  const std::string longest = "/" + std::string(1022, 'x');
  const struct {
    const char* what;
    std::string url;
    std::string path;  // "" when it is left
  } cases[] = {
      {"escapes", "file:///tmp/a%20b%25.tgt", "/tmp/a b%.tgt"},
      {"UTF-8 escapes", "file:///tmp/%C3%A9t%c3%a9.tgt", "/tmp/\xC3\xA9t\xC3\xA9.tgt"},
      {"localhost", "file://localhost/tmp/x.tgt", "/tmp/x.tgt"},
      {"any case", "FILE://LocalHost/tmp/y.tgt", "/tmp/y.tgt"},
      {"query and fragment", "file:///tmp/q.tgt?x=1#f", "/tmp/q.tgt"},
      {"1023 bytes decoded", "file://" + std::string("/") + escaped, longest},
      {"1024 bytes", "file://" + longest + "x", ""},
      {"another host", "file://server/tmp/x.tgt", ""},
      {"no host part", "file:/tmp/x.tgt", ""},
      {"no path", "file://localhost", ""},
      {"another scheme", "http://localhost/tmp/x.tgt", ""},
      {"a path", "/tmp/x.tgt", ""},
      {"a short escape", "file:///tmp/x%2", ""},
      {"not hexadecimal", "file:///tmp/x%zz.tgt", ""},
      {"an escaped NUL", "file:///tmp/x%00.tgt", ""},
  };
  char out[1024];
  for (const auto& c : cases) {
    VaridexTarget t;
    // A known path set beforehand shows whether the URL was taken or the path left alone.
    t.SetPath("/before.tgt");
    t.SetCFURL(c.url.c_str());
    t.GetTargetPath(out);
    EXPECT_EQ(std::string(out), c.path.empty() ? "/before.tgt" : c.path) << c.what;
  }
  VaridexTarget t;
  t.SetPath("/before.tgt");
  // A null URL differs from one that cannot be converted: it empties the path.
  t.SetCFURL(nullptr);
  t.GetTargetPath(out);
  EXPECT_STREQ(out, "");
}

// A curve of any other count than 3, 5 or 11 is read as eleven samples of
// the linear spline through its entries; read from the entries around each
// sample, a long curve gives what the spline gave and costs no copy of it.
TEST_F(Profiles, ATargetCurveOfAnyLengthGivesTheSamplesOfItsSpline) {
  // The counts include values below eleven, values around it, and 300001, which does not fit 16
  // bits and checks that the full 32-bit count is used.
  const uint32_t rTRC = MakeSignature("rTRC"), gTRC = MakeSignature("gTRC"), bTRC = MakeSignature("bTRC");
  for (uint32_t count : {2u, 4u, 6u, 7u, 10u, 12u, 100u, 257u, 1000u, 4097u, 65535u, 300001u}) {
    std::vector<uint16_t> entries(count);
    uint32_t seed = count;
    for (uint16_t& e : entries) {
      // A fixed generator seeded with the count gives jagged but repeatable curves, so a sample
      // taken between the wrong neighbours is very likely to differ. The unsigned multiplication
      // may wrap.
      seed = seed * 1103515245u + 12345u;
      e = static_cast<uint16_t>(seed >> 16);
    }
    TagWriter t(MakeSignature("curv"));
    t.U32(count);
    for (uint16_t e : entries) t.U16(e);
    const std::vector<uint8_t> curve = t.Take();
    VaridexTarget target;
    const std::string path = WriteProfile(dir_ + "/long.icc", 0x02000000, {{rTRC, curve}, {gTRC, curve}, {bTRC, curve}});
    target.SetPath(path.c_str());
    ASSERT_EQ(target.OpenTarget(), 0) << count;
    ASSERT_EQ(target.ReadTarget(), 0) << count;
    // The reference holds the entries in full. Twelve entries put sample 1 at position 11 / 10 =
    // 1.1, between entries 1 and 2; 300001 entries put it at position 30000.
    CSpline all;
    all.InitSpline(kSplineLinear, static_cast<int>(count), 0.0, 1.0);
    for (uint32_t i = 0; i < count; ++i) all.SetY(static_cast<int>(i), entries[i] / 65535.0);
    ASSERT_EQ(target.GetRedTarget()->GetNumberOfPoints(), 11) << count;
    // Compared for exact equality, so the reader has to reach the same double as the spline;
    // rearranging its arithmetic can break this.
    for (int i = 0; i < 11; ++i) EXPECT_EQ(target.GetRedTarget()->GetY(i), all.GetYValX(i / 10.0)) << count << " " << i;
  }
}

// Saves one good profile, changes a few bytes of its private block per case and makes the result
// the display's profile. Both GetProfileFlavor and LoadFromProfile then have to judge the damaged
// block.
TEST_F(Profiles, RestoreRefusesUnusableBlocks) {
  Gamma* g = NewCal("CCalG");
  Measured(g);
  // A red stamp and a red ramp of two entries make this profile restorable; the case "NoRedRamp"
  // shows that a count of 0 prevents it.
  g->mUncRampTime[0] = std::time(nullptr);
  g->mUncRampCount[0] = 2;
  g->mRedRaw[1] = g->mUncorrectedRed;
  ASSERT_EQ(SaveProfileToDisk(g, "Good", 1, false), 0);
  const std::string good = UserFolder() + "/Good.icc";
  // Patches the private block of the saved profile and makes it the
  // display's profile.
  auto variant = [&](const char* name, size_t offset, std::vector<uint8_t> bytes) {
    colorsync::Profile p = Read(good);
    std::vector<uint8_t> q = TagOf(p, "QRPt");
    // Overwrites in place and keeps the length, so offset plus bytes has to stay within the block.
    std::memcpy(&q[offset], bytes.data(), bytes.size());
    p.SetTag(kPrivateTagSignature, q);
    const std::string path = UserFolder() + "/" + name + ".icc";
    EXPECT_EQ(p.WriteFile(path), colorsync::Status::kOk);
    EXPECT_EQ(colorsync::AssignProfile(uuid_, path), colorsync::Status::kOk);
  };
  // Copies the number in the host's own byte order, which is the order of the block's fields after
  // the head.
  auto le32 = [](int32_t v) {
    std::vector<uint8_t> b(4);
    std::memcpy(b.data(), &v, 4);
    return b;
  };
  // A flavor of 1 is the saved object's type; a block that cannot be used reads as 2. The 256
  // letters of "NoTerminator" fill offsets 7368 to 7623 and stop just before the type at 7624. A
  // type of 9 is still restored, but as 2.
  struct Case {
    const char* name;
    size_t offset;
    std::vector<uint8_t> bytes;
    bool restored;
    int flavor;
  } cases[] = {
      {"Unchanged", 0, {'Q'}, true, 1},
      {"Count65", 284 + 12, le32(65), false, 2},
      {"CountNegative", 3420, le32(-3), false, 2},
      {"NoTerminator", 7368, std::vector<uint8_t>(256, 'x'), false, 2},
      {"OtherByteOrder", 7316, {0, 0, 0, 2}, false, 2},
      {"Version2", 8, {0, 0, 0, 2}, false, 2},
      {"NoRedRamp", 284, le32(0), false, 1},
      {"CalType9", 7624, le32(9), true, 2},
  };
  for (const Case& c : cases) {
    variant(c.name, c.offset, c.bytes);
    EXPECT_EQ(GammaTracker::GetProfileFlavor(uuid_), c.flavor) << c.name;
    Gamma* fresh = NewCal();
    // The result is 0 for a refused block too, so success has to be read from the ramp count and
    // the sensor serial, which stays "0" when nothing was restored.
    EXPECT_EQ(fresh->LoadFromProfile(uuid_), 0u) << c.name;
    EXPECT_EQ(fresh->mUncRampCount[0] == 2, c.restored) << c.name;
    EXPECT_STREQ(fresh->mProfileSensorSN, c.restored ? "SN-42" : "0") << c.name;
    if (c.restored) {
      EXPECT_EQ(fresh->GetCalType(), c.flavor) << c.name;
    }
  }
}

TEST_F(Profiles, ProfileNameExtensionAndPath) {
  char path[1024], name[256], ext[256];
  State().texts[6] = "Sorry, there was a problem looking up the name of the current display profile.";
  // With no profile assigned the call still returns 0. The caller sees "unknown" as path and name,
  // and one report is made with " (5)" added to text 6.
  EXPECT_EQ(GetMonitorProfileName(uuid_, path, sizeof path, name, sizeof name, ext, sizeof ext), 0);
  EXPECT_STREQ(path, "unknown");
  EXPECT_STREQ(name, "unknown");
  EXPECT_STREQ(ext, "");
  ASSERT_EQ(State().reports.size(), 1u);
  EXPECT_EQ(State().reports[0], std::string(State().texts[6]) + " (5) err=0");

  Gamma* g = NewCal();
  Measured(g);
  ASSERT_EQ(SaveProfileToDisk(g, "Office", 1, false), 0);
  // The extension is recognised in either case and returned as written, with its dot. ".xyz" is no
  // profile extension, so it stays in the name and ext is empty.
  struct Case {
    const char* file;
    const char* name;
    const char* ext;
  } cases[] = {{"Office Display.ICC", "Office Display", ".ICC"}, {"Display.xyz", "Display.xyz", ""}, {"abc.icc", "abc", ".icc"}};
  for (const Case& c : cases) {
    const std::string file = UserFolder() + "/" + c.file;
    // Copies of a valid profile, so that the cases differ in the file name alone.
    fs::copy_file(UserFolder() + "/Office.icc", file, fs::copy_options::overwrite_existing);
    ASSERT_EQ(colorsync::AssignProfile(uuid_, file), colorsync::Status::kOk);
    EXPECT_EQ(GetMonitorProfileName(uuid_, path, sizeof path, name, sizeof name, ext, sizeof ext), 0);
    EXPECT_EQ(path, fs::path(file).lexically_normal().string());
    EXPECT_STREQ(name, c.name);
    EXPECT_STREQ(ext, c.ext);
    EXPECT_STREQ(ProfilePathForDisplay(1), path);
  }
  // An id that no display has gives a null pointer instead of a path.
  EXPECT_EQ(ProfilePathForDisplay(77), nullptr);
  EXPECT_EQ(SetGammaFromProfile(uuid_, "x", nullptr), 0);
  EXPECT_EQ(SetGammaLinear(uuid_), 0);
}

// Leaves SetUp empty so that a test can call Start with its own number and name of displays.
// TearDown is still the inherited one.
class ProfileDisplays : public Profiles {
 protected:
  void SetUp() override {}
};

TEST_F(ProfileDisplays, IdenticalDisplaysAndReplacingTheCurrentObject) {
  Start(2);
  GammaTracker list;
  list.ReplaceCurrent(kGTCalRGB);  // empty list: nothing
  EXPECT_EQ(list.GetCount(), 0);
  list.Initialize();
  ASSERT_EQ(list.GetCount(), 2);
  EXPECT_STREQ(list.GetGammaObjectREAL(0)->GetDisplayDescriptor().DisplayName(), "Studio 27-1");
  EXPECT_STREQ(list.GetGammaObjectREAL(1)->GetDisplayDescriptor().DisplayName(), "Studio 27-2");
  EXPECT_EQ(list.GetNextGammaObject(list.GetGammaObjectREAL(1)), nullptr);
  EXPECT_EQ(list.GetGammaObject(70), nullptr);
  EXPECT_EQ(list.GetGammaObject(-1), nullptr);
  // With two objects the valid indices are 0 and 1, so 2 is ignored and the current index stays 0.
  list.SetCurrentGammaObject(2);
  EXPECT_EQ(list.GetCurrentGammaIndex(), 0);
  list.SetCurrentGammaObject(1);
  EXPECT_EQ(list.GetCurrentGammaIndex(), 1);

  Gamma* old = list.GetGammaObjectREAL(1);
  old->mUncorrectedWhite = xyzColor{1, 2, 3};
  plugin::Object* oldHost = list.GetGammaObject(1);
  // Types outside 1 to 3, kGTCalNone among them, leave the current object in place.
  for (int64_t bad : {0L, 4L, -1L}) {
    list.ReplaceCurrent(bad);
    EXPECT_EQ(list.GetGammaObject(1), oldHost) << bad;
  }
  // An extra reference keeps the old object alive past its replacement, so its count can be read:
  // 1 afterwards means that the list has dropped its own. The Release below gives this one back.
  plugin::Retain(oldHost);
  list.ReplaceCurrent(kGTCalRGB);
  EXPECT_TRUE(plugin::IsA(list.GetGammaObject(1), plugin::FindClass("CCalRGB")));
  // The new object has taken over the readings of the old one; a change of type does not discard a
  // measurement.
  EXPECT_EQ(list.GetGammaObjectREAL(1)->mUncorrectedWhite.Y, 2);
  EXPECT_EQ(list.GetGammaObjectREAL(1)->GetCalType(), 3);
  EXPECT_EQ(plugin::RefCount(oldHost), 1) << "the list let go of the old object";
  plugin::Release(oldHost);
}

// One display more than the list takes: 65 are described, 64 are kept, and the last has index 63.
// The name "iMac Pro" is what marks the display as an Apple one.
TEST_F(ProfileDisplays, AppleNamesAndTheFirst64Displays) {
  Start(65, "iMac Pro");
  GammaTracker list;
  list.Initialize();
  EXPECT_EQ(list.GetCount(), 64);
  EXPECT_EQ(list.GetGammaObjectREAL(63)->GetDisplayDescriptor().GetDisplayIndex(), 63u);
  EXPECT_EQ(list.GetGammaObjectREAL(0)->mIsAppleDisplay, 1);
}

}  // namespace
