/*
 * Exercises the public display functions against simulated displays: listing and identity,
 * transfer tables and formulas, refused arguments, change observers and physical sizes. Each test
 * installs a description, from a file or from inline JSON, and resets the backend so that later
 * calls work on it; the teardown undoes both. The simulation and the backend are process-wide, so
 * the tests depend on that reset. Table tests load floats and read them back, mostly demanding
 * exact equality. One test runs without simulation, to see that no reachable X server means no
 * displays.
 */
#include "displays/displays.h"

#include <gtest/gtest.h>

#include <cmath>
#include <regex>

#include "sim/sim.h"

namespace {

// TAVREL_SOURCE_DIR must be set in the environment, as the description files are found relative to
// the source tree.
std::string Descriptions() {
  return std::string(std::getenv("TAVREL_SOURCE_DIR")) + "/platform/sim/descriptions/";
}

class DisplaysTest : public ::testing::Test {
 protected:
  // The description is installed first and the backend reset after it, so nothing chosen or loaded
  // for an earlier description carries over. Calling it twice in one test acts like a new run.
  void Use(const std::string& file) {
    sim::UseDescriptionFile(Descriptions() + file);
    displays::SetBackendForTesting(nullptr);
  }
  // For descriptions short enough to keep beside their expectations; "test.json" is just the name
  // handed to the parser.
  void UseText(const std::string& text) {
    sim::UseDescription(sim::ParseDescription(text, "test.json", ""));
    displays::SetBackendForTesting(nullptr);
  }
  void TearDown() override {
    sim::Reset();
    displays::SetBackendForTesting(nullptr);
  }
};

TEST_F(DisplaysTest, ListPutsTheMainDisplayFirstWithStableIdsAndUuids) {
  Use("two-displays.json");
  auto list = displays::ActiveDisplays();
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].id, 2u);  // described second, but main
  EXPECT_TRUE(list[0].isMain);
  EXPECT_FALSE(list[1].isMain);
  EXPECT_EQ(displays::MainDisplayID(), 2u);
  // The main display need not sit at the origin: this one lies to the left of it, with a negative
  // x.
  EXPECT_DOUBLE_EQ(list[0].bounds.x, -1512);
  EXPECT_DOUBLE_EQ(list[0].bounds.y, 200);
  EXPECT_TRUE(list[0].builtIn);
  EXPECT_DOUBLE_EQ(list[0].scaleFactor, 2.0);

  // The 5 that opens the third group is the UUID version, and the 8, 9, A or B that opens the
  // fourth is the variant.
  const std::regex canonical("[0-9A-F]{8}-[0-9A-F]{4}-5[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}");
  for (const auto& d : list) EXPECT_TRUE(std::regex_match(d.uuid, canonical)) << d.uuid;
  EXPECT_NE(list[0].uuid, list[1].uuid);

  // The same description in a new run gives the same UUIDs.
  std::string first = list[1].uuid;
  // The backend is reset here, so the UUID has to be derived again and cannot simply be
  // remembered.
  Use("two-displays.json");
  EXPECT_EQ(displays::UUIDForDisplayID(1), first);
  EXPECT_EQ(displays::DisplayIDForUUID(first), 1u);
  // Lower case is the same UUID; unknown values give "" / 0.
  std::string lower = first;
  // The cast matters because tolower is undefined for negative char values.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  EXPECT_EQ(displays::DisplayIDForUUID(lower), 1u);
  EXPECT_EQ(displays::DisplayIDForUUID("00000000-0000-0000-0000-000000000000"), 0u);
  EXPECT_EQ(displays::UUIDForDisplayID(99), "");
}

TEST_F(DisplaysTest, EdidFieldsGiveNamesAndNumbers) {
  Use("one-display.json");
  displays::DisplayInfo d;
  ASSERT_TRUE(displays::GetDisplayInfo(1, &d));
  EXPECT_EQ(d.edid.size(), 128u);
  EXPECT_EQ(d.productName, "Tavrel Sim 24");
  EXPECT_EQ(d.localizedName, "Tavrel Sim 24");
  // "TVR": T=20, V=22, R=18 -> 0101 0010 1101 0010 = 0x52D2.
  EXPECT_EQ(d.vendorNumber, 0x52D2u);
  EXPECT_EQ(d.productNumber, 4097u);
  EXPECT_EQ(d.serialNumber, 1001u);
  EXPECT_EQ(d.connector, "SIM-1");
  // The last byte of an EDID block is chosen so that all 128 bytes add up to a multiple of 256.
  unsigned sum = 0;
  for (uint8_t b : d.edid) sum += b;
  EXPECT_EQ(sum % 256, 0u) << "EDID checksum";
}

TEST_F(DisplaysTest, AtMostSixtyFourDisplays) {
  std::string text = "{\"displays\": [";
  // Six displays more than the limit, placed edge to edge: display 1 starts at x 100, display 70
  // at 7000.
  for (int i = 1; i <= 70; ++i) {
    if (i > 1) text += ",";
    text += "{\"id\": " + std::to_string(i) +
            ", \"bounds\": {\"x\": " + std::to_string(i * 100) + ", \"width\": 100, \"height\": 100}}";
  }
  UseText(text + "]}");
  auto list = displays::ActiveDisplays();
  EXPECT_EQ(list.size(), displays::kMaxDisplays);
  // The surplus is cut from the end, so the first display described is still the first listed.
  EXPECT_EQ(list[0].id, 1u);
}

// One row of the parameterised test: a description file and the capacity its display 1 must
// report.
struct TableCase {
  const char* file;
  uint32_t capacity;
};

class TableTest : public DisplaysTest, public ::testing::WithParamInterface<TableCase> {};

TEST_P(TableTest, LoadAndReadBackExactly) {
  Use(GetParam().file);
  const uint32_t n = GetParam().capacity;
  ASSERT_EQ(displays::TransferTableCapacity(1), n);
  std::vector<float> r(n), g(n), b(n);
  for (uint32_t i = 0; i < n; ++i) {
    // Dividing by n - 1 makes the last entry exactly 1: for 256 entries, 255 / 255.
    double x = static_cast<double>(i) / (n - 1);
    r[i] = static_cast<float>(std::pow(x, 1.0 / 2.2));
    // The small ripple, 0 to 0.0006 in steps of 0.0001, keeps the curve from being a straight
    // line, so smoothing or resampling on the way would show.
    g[i] = static_cast<float>(x * 0.97 + 0.0001 * (i % 7));
    b[i] = static_cast<float>(x * 1.05);  // above 1 at the top: kept as given
  }
  ASSERT_EQ(displays::SetTransferByTable(1, n, r.data(), g.data(), b.data()), displays::kSuccess);
  std::vector<float> R(n), G(n), B(n);
  uint32_t count = 0;
  ASSERT_EQ(displays::GetTransferByTable(1, n, R.data(), G.data(), B.data(), &count),
            displays::kSuccess);
  EXPECT_EQ(count, n);
  // Compared without tolerance: the floats must come back bit for bit equal in value, not rounded
  // to a 16-bit ramp.
  EXPECT_EQ(R, r);
  EXPECT_EQ(G, g);
  EXPECT_EQ(B, b);

  // A larger buffer still gets the display's capacity.
  std::vector<float> big(4096);
  std::vector<float> big2(4096), big3(4096);
  ASSERT_EQ(displays::GetTransferByTable(1, 4096, big.data(), big2.data(), big3.data(), &count),
            displays::kSuccess);
  EXPECT_EQ(count, n);
  // With a 4096-entry buffer the table ends at n - 1; what lies behind it is not examined.
  EXPECT_EQ(big[n - 1], r[n - 1]);
}

INSTANTIATE_TEST_SUITE_P(Capacities, TableTest,
                         ::testing::Values(TableCase{"one-display.json", 256},
                                           TableCase{"display-1024.json", 1024}));

// Reads one loaded table back at two sizes, then replaces it to see that the loaded floats are let
// go.
TEST_F(DisplaysTest, A256TableOnA1024DisplayReadsBackAsLoaded) {
  Use("display-1024.json");
  std::vector<float> r(256), g(256), b(256);
  for (int i = 0; i < 256; ++i) {
    r[i] = static_cast<float>(std::pow(i / 255.0, 0.8));
    g[i] = static_cast<float>(i / 255.0);
    b[i] = static_cast<float>(std::pow(i / 255.0, 1.3));
  }
  ASSERT_EQ(displays::SetTransferByTable(1, 256, r.data(), g.data(), b.data()), displays::kSuccess);
  std::vector<float> R(256), G(256), B(256);
  uint32_t count = 0;
  ASSERT_EQ(displays::GetTransferByTable(1, 256, R.data(), G.data(), B.data(), &count),
            displays::kSuccess);
  EXPECT_EQ(count, 256u);
  // Exact equality shows that the loaded table itself is returned. Shrinking 1024 entries to 256
  // would sample every 1023 / 255, about 4.01 entries, and miss the original points slightly.
  EXPECT_EQ(R, r);
  EXPECT_EQ(B, b);
  // At full size it is the 256-entry curve resampled: ends and middle agree.
  std::vector<float> R4(1024), G4(1024), B4(1024);
  ASSERT_EQ(displays::GetTransferByTable(1, 1024, R4.data(), G4.data(), B4.data(), &count),
            displays::kSuccess);
  EXPECT_EQ(count, 1024u);
  EXPECT_FLOAT_EQ(R4[0], r[0]);
  EXPECT_FLOAT_EQ(R4[1023], r[255]);
  // Entry 512 falls at 512 * 255 / 1023, about 127.6, between two loaded entries. As green is a
  // straight line, interpolation gives 512 / 1023, about 0.5005.
  EXPECT_NEAR(G4[512], 512.0 / 1023, 1e-6);

  // Once something else is loaded the remembered table no longer applies.
  ASSERT_EQ(displays::SetTransferByFormula(1, {displays::FormulaChannel{},
                                               displays::FormulaChannel{},
                                               displays::FormulaChannel{}}),
            displays::kSuccess);
  ASSERT_EQ(displays::GetTransferByTable(1, 256, R.data(), G.data(), B.data(), &count),
            displays::kSuccess);
  // Default formula channels give the identity, about 0.502 here. The old red table would have
  // given about 0.576, so a stale answer cannot pass.
  EXPECT_NEAR(R[128], 128.0 / 255, 1e-6);
}

// The three numbers of a channel work as minimum, maximum and exponent: the result is min + (max -
// min) * x^exponent, with x running from 0 to 1.
TEST_F(DisplaysTest, FormulaLoad) {
  Use("one-display.json");
  ASSERT_EQ(displays::SetTransferByFormula(1, {displays::FormulaChannel{0.1f, 0.9f, 2.0f},
                                               displays::FormulaChannel{0.0f, 0.5f, 1.0f},
                                               displays::FormulaChannel{0.0f, 1.2f, 1.0f}}),
            displays::kSuccess);
  std::vector<float> r(256), g(256), b(256);
  uint32_t count = 0;
  ASSERT_EQ(displays::GetTransferByTable(1, 256, r.data(), g.data(), b.data(), &count),
            displays::kSuccess);
  EXPECT_FLOAT_EQ(r[0], 0.1f);
  EXPECT_FLOAT_EQ(r[255], 0.9f);
  // Here x is about 0.502 and its square about 0.252, so the value is about 0.1 + 0.8 * 0.252 =
  // 0.302.
  EXPECT_NEAR(r[128], 0.1 + 0.8 * std::pow(128 / 255.0, 2.0), 1e-6);
  // 51 / 255 is 0.2, so half of it, 0.1, is expected.
  EXPECT_NEAR(g[51], 0.5 * 51 / 255.0, 1e-6);
  EXPECT_FLOAT_EQ(b[255], 1.2f);  // not clamped

  displays::RestoreIdentityTables();
  ASSERT_EQ(displays::GetTransferByTable(1, 256, r.data(), g.data(), b.data(), &count),
            displays::kSuccess);
  for (int i = 0; i < 256; ++i) ASSERT_FLOAT_EQ(r[i], static_cast<float>(i / 255.0));
}

// Changes one argument at a time from an otherwise usable call: an unknown display, a table of one
// entry, a null channel, a NaN, no place for the count, and an exponent of 0.
TEST_F(DisplaysTest, BadArgumentsAreRefused) {
  Use("one-display.json");
  std::vector<float> t(256, 0.5f), nan(256, std::nanf(""));
  uint32_t count = 0;
  EXPECT_EQ(displays::TransferTableCapacity(42), 0u);
  EXPECT_EQ(displays::SetTransferByTable(42, 256, t.data(), t.data(), t.data()),
            displays::kIllegalArgument);
  EXPECT_EQ(displays::SetTransferByTable(1, 1, t.data(), t.data(), t.data()),
            displays::kIllegalArgument);
  EXPECT_EQ(displays::SetTransferByTable(1, 256, nullptr, t.data(), t.data()),
            displays::kIllegalArgument);
  // One channel with NaN is enough to refuse the whole load.
  EXPECT_EQ(displays::SetTransferByTable(1, 256, t.data(), nan.data(), t.data()),
            displays::kIllegalArgument);
  EXPECT_EQ(displays::GetTransferByTable(1, 256, t.data(), t.data(), t.data(), nullptr),
            displays::kIllegalArgument);
  EXPECT_EQ(displays::GetTransferByTable(42, 256, t.data(), t.data(), t.data(), &count),
            displays::kIllegalArgument);
  EXPECT_EQ(displays::SetTransferByFormula(1, {displays::FormulaChannel{0, 1, 0},
                                               displays::FormulaChannel{}, displays::FormulaChannel{}}),
            displays::kIllegalArgument);
}

// Event times count from the start of the simulation while Advance() takes a step, so two steps of
// 10 reach the events at 10 and 20.
TEST_F(DisplaysTest, ObserversHearOfRemovalAttachAndResize) {
  UseText(R"({"displays": [
    {"id": 1, "bounds": {"width": 800, "height": 600}},
    {"id": 2, "attached": false, "bounds": {"x": 800, "width": 800, "height": 600}}],
    "events": [{"at": 10, "display": 2, "action": "attach"},
               {"at": 20, "display": 1, "action": "resize", "bounds": {"width": 1024, "height": 768}}]})");
  int calls = 0;
  // The lambda holds a reference to the local counter, so the observer has to be removed before
  // the test returns.
  int token = displays::AddChangeObserver([&] { ++calls; });
  // Display 2 is described but not attached, so it is not listed yet.
  EXPECT_EQ(displays::ActiveDisplays().size(), 1u);
  sim::Advance(10);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(displays::ActiveDisplays().size(), 2u);
  sim::Advance(10);
  EXPECT_EQ(calls, 2);
  displays::DisplayInfo d;
  ASSERT_TRUE(displays::GetDisplayInfo(1, &d));
  EXPECT_DOUBLE_EQ(d.bounds.width, 1024);
  sim::RemoveDisplay(1);
  EXPECT_EQ(calls, 3);
  auto list = displays::ActiveDisplays();
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].id, 2u);
  EXPECT_TRUE(list[0].isMain);  // the main display went away: the next one is main
  // A display that is gone is treated like an unknown id, with capacity 0.
  EXPECT_EQ(displays::TransferTableCapacity(1), 0u);
  displays::RemoveChangeObserver(token);
  sim::AttachDisplay(1);
  // Display 1 came back after the observer was removed, so the count stays at 3.
  EXPECT_EQ(calls, 3);
}

TEST_F(DisplaysTest, WithoutDescriptionOrXServerThereAreNoDisplays) {
  sim::Reset();
  setenv("DISPLAY", ":987654", 1);  // nothing listens there
  unsetenv("TAVREL_SIMULATION");
  // The reset comes after the environment is changed, so the next call has to look for displays
  // under the new settings.
  displays::SetBackendForTesting(nullptr);
  EXPECT_TRUE(displays::ActiveDisplays().empty());
  EXPECT_EQ(displays::MainDisplayID(), 0u);
}

}  // namespace

namespace {

// The physical size: the description's millimetres, else the EDID's whole
// centimetres, else 0.
TEST_F(DisplaysTest, PhysicalSizeComesFromTheDescriptionElseTheEdid) {
  // Each row holds a JSON fragment and the size expected from it. In the first row 527 wins over
  // the EDID's 60 cm; in the second 60 cm becomes 600 mm; in the third the missing height stays 0.
  struct Case {
    const char* display;
    int widthMm, heightMm;
  } cases[] = {
      {R"("widthMm": 527, "heightMm": 296, "edid": {"widthCm": 60, "heightCm": 34})", 527, 296},
      {R"("edid": {"widthCm": 60, "heightCm": 34})", 600, 340},
      {R"("widthMm": 300)", 300, 0},
      {"", 0, 0},
  };
  for (const Case& c : cases) {
    // The comma is added only with a fragment, since the empty row would otherwise leave a
    // trailing comma in the JSON.
    std::string extra = c.display[0] ? std::string(", ") + c.display : "";
    UseText(R"({"displays": [{"id": 1, "bounds": {"width": 1920, "height": 1080})" + extra + "}]}");
    auto list = displays::ActiveDisplays();
    ASSERT_EQ(list.size(), 1u) << c.display;
    EXPECT_EQ(list[0].widthMm, c.widthMm) << c.display;
    EXPECT_EQ(list[0].heightMm, c.heightMm) << c.display;
  }
}

}  // namespace
