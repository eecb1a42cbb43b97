/*
 * Checks how JSON text becomes a sim::Description: the error text for faulty input, the defaults
 * filled in, and the refusal of paths that lead to no readable file. The text cases call
 * ParseDescription, which is handed the name to print in errors and the base folder, so they need
 * no file on disk; the file cases call LoadDescriptionFile. Outside the exit test, messages are
 * compared whole, so rewording an error in the parser means changing the text here too. The last
 * two tests touch state the sim keeps for the whole process: one clears it with Reset(), the other
 * works in a child process.
 */
#include <sys/stat.h>
#include <unistd.h>
#include "sim/description.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "sim/json_reader.h"
#include "sim/sim.h"
#include "test_world/temp_path.h"

namespace {



// Turns the exception into a string so that a case can be one comparison. Text that parses gives
// "", which no expected message equals, so wrongly accepted input fails the test. Other exception
// types are not caught and fail the test by themselves.
std::string ErrorOf(const std::string& text) {
  try {
    // The path only labels the message here; /tmp/bad.json need not exist.
    sim::ParseDescription(text, "/tmp/bad.json", "/tmp");
  } catch (const sim::DescriptionError& e) {
    return e.what();
  }
  return "";
}

struct BadCase {
  // Becomes the test's name once the generator at the end of the suite has replaced its spaces, so
  // it must stay unique after that.
  const char* what;
  const char* text;
  const char* message;  // the whole expected message
};

class BadDescription : public ::testing::TestWithParam<BadCase> {};

// ErrorOf returns a std::string, so this compares characters although the expected message is a
// plain pointer.
TEST_P(BadDescription, StopsNamingFilePlaceAndFault) {
  EXPECT_EQ(ErrorOf(GetParam().text), GetParam().message);
}

// A container or value inside more than 64 open containers is refused while
// it is read, wherever it is; less nesting reaches the checks of the values.
TEST(DescriptionNesting, IsRefusedPast64Levels) {
  // Gives balanced brackets, so the text is valid JSON and depth is the only thing wrong with it:
  // nested(2) is "[[]]".
  const auto nested = [](int levels) { return std::string(levels, '[') + std::string(levels, ']'); };
  // Left open after the key x. The top object, the displays array and this display are already
  // three open containers around whatever is appended.
  const std::string display = R"({"id": 1, "bounds": {"width": 8, "height": 6}, "x": )";
  const std::string tooDeep = "/tmp/bad.json: top level: nests deeper than 64 levels";
  // The innermost of 66 arrays lies inside 65 open ones, one more than allowed.
  EXPECT_EQ(ErrorOf(nested(66)), tooDeep);
  // About a million levels: the limit has to act during reading, since a reader that recursed this
  // far could exhaust the stack before any later check ran.
  EXPECT_EQ(ErrorOf(nested(1 << 20)), tooDeep);
  // Three outer containers and 62 of the arrays enclose the innermost one: 65, too deep. The
  // message says "top level" although the nesting sits in displays[0].x.
  EXPECT_EQ(ErrorOf(R"({"displays": [)" + display + nested(63) + "}]}"), tooDeep);
  // One array fewer makes 3 + 61 = 64, which is allowed, so the text is read to the end and the
  // fault reported is the unknown key.
  EXPECT_EQ(ErrorOf(R"({"displays": [)" + display + nested(62) + "}]}"), "/tmp/bad.json: displays[0].x: unknown key");
  // 65 arrays put the innermost inside exactly 64, so reading succeeds and the complaint is about
  // the type of the top value.
  EXPECT_EQ(ErrorOf(nested(65)), "/tmp/bad.json: top level: expected an object");
}

// Apart from the fault under test the texts are kept sound, so that no earlier check answers
// first. Several sit just past a limit: insets of 4 + 4 use up the whole width of 8, the white
// point 0.7 + 0.4 sums to 1.1, and "00FF" is 2 bytes where blocks of 128 are needed. Indices in
// messages count from 0, so a clash between two displays is reported at the second, displays[1].
INSTANTIATE_TEST_SUITE_P(
    Faults, BadDescription,
    ::testing::Values(
        BadCase{"not json", "{", "/tmp/bad.json: byte 2: not valid JSON"},
        BadCase{"number overflow", R"({"displays": 1e999})",
                "/tmp/bad.json: top level: not valid JSON (a number is out of range)"},
        BadCase{"unknown top key", R"({"displays": [{"id": 1, "bounds": {"width": 8, "height": 6}}], "extra": 1})",
                "/tmp/bad.json: extra: unknown key"},
        BadCase{"unknown display key",
                R"({"displays": [{"id": 1, "bounds": {"width": 8, "height": 6}, "colour": 1}]})",
                "/tmp/bad.json: displays[0].colour: unknown key"},
        BadCase{"host answer", R"({"displays": [{"id": 1, "bounds": {"width": 8, "height": 6}}],
                                   "hosts": {"a.example": "127.0.0.1", "b.example": "soon"}})",
                "/tmp/bad.json: hosts.b.example: expected an address or \"held\""},
        BadCase{"no displays", R"({"displays": []})",
                "/tmp/bad.json: displays: missing display: at least one display is needed"},
        BadCase{"no displays key", R"({})",
                "/tmp/bad.json: displays: missing display: at least one display is needed"},
        BadCase{"duplicate id",
                R"({"displays": [{"id": 3, "bounds": {"width": 8, "height": 6}},
                                 {"id": 3, "bounds": {"width": 8, "height": 6}}]})",
                "/tmp/bad.json: displays[1].id: duplicate id 3"},
        BadCase{"capacity", R"({"displays": [{"id": 1, "capacity": 512, "bounds": {"width": 8, "height": 6}}]})",
                "/tmp/bad.json: displays[0].capacity: must be 256 or 1024"},
        BadCase{"missing bounds", R"({"displays": [{"id": 1}]})",
                "/tmp/bad.json: displays[0].bounds: missing"},
        BadCase{"two mains",
                R"({"displays": [{"id": 1, "main": true, "bounds": {"width": 8, "height": 6}},
                                 {"id": 2, "main": true, "bounds": {"width": 8, "height": 6}}]})",
                "/tmp/bad.json: displays[1].main: more than one main display"},
        BadCase{"colorimeter on missing display",
                R"({"displays": [{"id": 1, "bounds": {"width": 8, "height": 6}}],
                    "colorimeters": [{"kind": "T", "display": 2}]})",
                "/tmp/bad.json: colorimeters[0].display: no display with id 2"},
        BadCase{"event on missing display",
                R"({"displays": [{"id": 1, "bounds": {"width": 8, "height": 6}}],
                    "events": [{"at": 1, "display": 5, "action": "remove"}]})",
                "/tmp/bad.json: events[0].display: no display with id 5"},
        BadCase{"bad chromaticity",
                R"({"displays": [{"id": 1, "bounds": {"width": 8, "height": 6},
                                  "model": {"white": [0.7, 0.4]}}]})",
                "/tmp/bad.json: displays[0].model.white: not a chromaticity (x > 0, y > 0, x + y <= 1)"},
        BadCase{"bad gamma type",
                R"({"displays": [{"id": 1, "bounds": {"width": 8, "height": 6},
                                  "model": {"response": {"red": {"gamma": "2.2"}}}}]})",
                "/tmp/bad.json: displays[0].model.response.red.gamma: expected a number"},
        BadCase{"unknown preset",
                R"({"displays": [{"id": 1, "bounds": {"width": 8, "height": 6},
                                  "controls": {"preset": "Cinema"}}]})",
                "/tmp/bad.json: displays[0].controls.preset: no preset named \"Cinema\""},
        BadCase{"short edid",
                R"({"displays": [{"id": 1, "bounds": {"width": 8, "height": 6}, "edid": "00FF"}]})",
                "/tmp/bad.json: displays[0].edid: an EDID is a whole number of 128-byte blocks"},
        BadCase{"bad uuid",
                R"({"displays": [{"id": 1, "bounds": {"width": 8, "height": 6}, "uuid": "1234"}]})",
                "/tmp/bad.json: displays[0].uuid: expected the form XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX"},
        BadCase{"work area without width",
                R"({"displays": [{"id": 1, "bounds": {"width": 8, "height": 6},
                                  "workArea": {"left": 4, "right": 4}}]})",
                "/tmp/bad.json: displays[0].workArea: the left and right insets leave no width"},
        BadCase{"work area key", R"({"displays": [{"id": 1, "bounds": {"width": 8, "height": 6},
                                                   "workArea": {"dock": 2}}]})",
                "/tmp/bad.json: displays[0].workArea.dock: unknown key"},
        BadCase{"id zero", R"({"displays": [{"id": 0, "bounds": {"width": 8, "height": 6}}]})",
                "/tmp/bad.json: displays[0].id: out of range (1 to 4294967295)"}),
    [](const ::testing::TestParamInfo<BadCase>& info) {
      std::string n = info.param.what;
      // GoogleTest wants names of letters, digits and underscores: "not json" becomes not_json.
      // The cast matters because isalnum is undefined for negative char values.
      for (char& c : n) if (!isalnum(static_cast<unsigned char>(c))) c = '_';
      return n;
    });

// Leaves out optional keys to see their defaults, and mixes letter case and relative paths to see
// what is normalised: the uuid comes out in capitals, host names in small letters.
TEST(Description, DefaultsAndResolvedPaths) {
  sim::Description d = sim::ParseDescription(
      R"({"displays": [{"id": 7, "bounds": {"width": 800, "height": 600},
                        "uuid": "abcdef01-2345-6789-abcd-ef0123456789"}],
          "colorimeters": [{"kind": "T", "serial": "S1", "display": 7, "gain": 3}],
          "dialogs": {"answers": [{"contains": "sensor", "answer": "Continue"}],
                      "default": "OK", "transcript": "out/transcript.txt"},
          "usb": {"trace": "/var/tmp/trace.txt"}, "settings": "settings.json",
          "hosts": {"Updates.Example": "::1", "slow.example": "held"}})",
      "/work/x/desc.json", "/work/x");
  // Fatal on purpose: the next line indexes the vector and must not run if it is empty.
  ASSERT_EQ(d.displays.size(), 1u);
  const sim::DisplayDesc& disp = d.displays[0];
  EXPECT_TRUE(disp.main);  // the only display is main
  EXPECT_EQ(disp.capacity, 256u);
  EXPECT_EQ(disp.connector, "SIM-1");
  EXPECT_EQ(disp.uuid, "ABCDEF01-2345-6789-ABCD-EF0123456789");
  EXPECT_DOUBLE_EQ(disp.model.response[1].gamma, 2.2);
  EXPECT_EQ(disp.workArea.top + disp.workArea.left + disp.workArea.bottom + disp.workArea.right, 0);
  ASSERT_EQ(d.colorimeters.size(), 1u);
  // Without a position of its own the colorimeter sits at the middle of display 7: 800 / 2 and 600
  // / 2.
  EXPECT_DOUBLE_EQ(d.colorimeters[0].x, 400);  // centre of the display
  EXPECT_DOUBLE_EQ(d.colorimeters[0].y, 300);
  // gain is not refused as an unknown key; it is kept as JSON in specific, while kind, serial and
  // display do not appear there.
  EXPECT_EQ(d.colorimeters[0].specific, nlohmann::json({{"gain", 3}}));
  // Relative paths are joined to the base folder /work/x; the absolute usb trace path below stays
  // as written.
  EXPECT_EQ(d.dialogs.transcript, "/work/x/out/transcript.txt");
  EXPECT_EQ(d.usbTrace, "/var/tmp/trace.txt");
  EXPECT_EQ(d.settings, "/work/x/settings.json");
  EXPECT_EQ(d.hosts, (std::map<std::string, std::string>{{"updates.example", "::1"}, {"slow.example", "held"}}));
}

TEST(Description, ReadyDescriptionsLoad) {
  // TAVREL_SOURCE_DIR must be set to the root of the source tree when the tests run.
  std::string dir = std::string(std::getenv("TAVREL_SOURCE_DIR")) + "/platform/sim/descriptions";
  int n = 0;
  // Whatever lies in this folder has to load as a description, so a stray file or subfolder there
  // fails the test. The trace names the entry at fault.
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    SCOPED_TRACE(e.path().string());
    EXPECT_NO_THROW(sim::LoadDescriptionFile(e.path().string()));
    ++n;
  }
  // Keeps the loop from passing without having loaded anything, as it would with an empty folder.
  EXPECT_GE(n, 4);
  sim::Description two = sim::LoadDescriptionFile(dir + "/two-displays.json");
  EXPECT_NE(two.displays[0].bounds.x, two.displays[1].bounds.x);
  EXPECT_EQ(sim::LoadDescriptionFile(dir + "/display-1024.json").displays[0].capacity, 1024u);
  // The analysis's display: a screen darker in its bottom-left cell, three presets.
  const sim::DisplayDesc analysis = sim::LoadDescriptionFile(dir + "/analysis.json").displays[0];
  // Rows run from top to bottom and columns from left to right, so [2][0] is the bottom-left cell.
  // The row count is asserted first because the next lines index into it.
  ASSERT_EQ(analysis.model.uniformity.luminance.size(), 3u);
  EXPECT_DOUBLE_EQ(analysis.model.uniformity.luminance[1][1], 1.0);
  EXPECT_DOUBLE_EQ(analysis.model.uniformity.luminance[2][0], 0.9);
  EXPECT_EQ(analysis.presets.size(), 3u);
  for (const char* name : {"sRGB", "Warm", "Native"}) EXPECT_EQ(analysis.presets.count(name), 1u) << name;
}

TEST(Description, MissingFileNamesIt) {
  try {
    sim::LoadDescriptionFile("/nonexistent/desc.json");
    // Reached only if loading did not throw; without it the test would pass with nothing checked.
    FAIL();
  } catch (const sim::DescriptionError& e) {
    EXPECT_STREQ(e.what(), "/nonexistent/desc.json: cannot be read");
  }
}

// What stands at the description's path and is no description file is
// refused at once, saying what it is; a sound file beside them loads.
TEST(Description, WhatIsNoFileIsRefusedSayingWhatItIs) {
  // The FIFO, the folder and the files are made under this temporary folder, and one sound file is
  // loaded to show that the refusals come from the kind of file, not from the place.
  const test_world::TempFolder dir("desc-kinds");
  const std::string sound = dir.File("sound.json"), fifo = dir.File("fifo.json"), folder = dir.File("folder.json"),
                    sparse = dir.File("sparse.json");
  FILE* f = fopen(sound.c_str(), "w");
  ASSERT_TRUE(f);
  fputs(R"({"displays": [{"id": 1, "bounds": {"width": 8, "height": 6}}]})", f);
  fclose(f);
  // Opening a FIFO for reading normally blocks until a writer appears, and none does here, so a
  // loader that opened it plainly would hang the test.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
  {
    FILE* s = fopen(sparse.c_str(), "w");
    ASSERT_TRUE(s);
    fclose(s);
    // Grows the empty file to 64 GiB as a hole. The off_t operand makes the shift 64 bits wide; in
    // a 32-bit int it would overflow.
    ASSERT_EQ(truncate(sparse.c_str(), off_t{64} << 30), 0);  // no bytes on the disk
  }
  EXPECT_EQ(sim::LoadDescriptionFile(sound).displays.size(), 1u);
  // /dev/zero never reaches an end, so it too must be refused by its kind and not by reading it.
  const std::pair<std::string, std::string> cases[] = {
      {fifo, "is no regular file (a FIFO, a device or a socket)"},
      {"/dev/zero", "is no regular file (a FIFO, a device or a socket)"},
      {folder, "is a folder, not a description file"},
      {sparse, "is too large"},
  };
  for (const auto& [path, fault] : cases) {
    try {
      sim::LoadDescriptionFile(path);
      // Non-fatal, unlike FAIL(), so the remaining paths are still tried.
      ADD_FAILURE() << path;
    } catch (const sim::DescriptionError& e) {
      EXPECT_EQ(e.what(), path + ": " + fault);
    }
  }
}

// Both answers match the first question, since "sensor" contains "sens"; the earlier entry wins.
// "Quit?" matches neither and gets the default.
TEST(Description, DialogAnswers) {
  sim::UseDescription(sim::ParseDescription(
      R"({"displays": [{"id": 1, "bounds": {"width": 8, "height": 6}}],
          "dialogs": {"answers": [{"contains": "sensor", "answer": "Continue"},
                                  {"contains": "sens", "answer": "Never"}], "default": "OK"}})",
      "d.json", ""));
  EXPECT_EQ(sim::DialogAnswerFor("Place the sensor on the screen"), "Continue");
  EXPECT_EQ(sim::DialogAnswerFor("Quit?"), "OK");
  // UseDescription installs the description for the whole process; left in place it would reach
  // later tests.
  sim::Reset();
}

TEST(Description, BadFileFromTheEnvironmentStopsTheProgram) {
  // The process id in the name keeps test runs going on at the same time from sharing a file.
  const test_world::TempPath file("bad-desc-" + std::to_string(getpid()) + ".json");
  const std::string& path = file.path();
  FILE* f = fopen(path.c_str(), "w");
  ASSERT_TRUE(f);
  fputs(R"({"displays": [{"id": 1, "capacity": 300, "bounds": {"width": 8, "height": 6}}]})", f);
  fclose(f);
  // The block runs in a child process, so neither the changed environment nor the exit reaches the
  // other tests. The variable is set before Reset() and Enabled() so that it is in place when the
  // sim looks for its description. The pattern is matched against the child's stderr, which is why
  // the brackets of displays[0] are escaped.
  EXPECT_EXIT(
      {
        setenv("TAVREL_SIMULATION", path.c_str(), 1);
        sim::Reset();
        sim::Enabled();
      },
      ::testing::ExitedWithCode(2), "bad-desc-[0-9]+.json: displays\\[0\\].capacity: must be 256 or 1024");

}

}  // namespace
