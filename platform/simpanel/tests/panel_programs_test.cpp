// The panel beside the built programs, as a person runs them on a private
// X server of 1920 × 1200 (also under a window manager), on every
// description of platform/sim/descriptions: once the program's main window
// shows, the panel's frame meets none of the controls of the program's
// windows (the rectangles they publish, their title bars; the whole window
// of one that publishes none), and stays so.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fw/events.h"
#include "fw/xvfb.h"
#include "sim_testing/program.h"
#include "sim_testing/sandbox.h"
#include "sim_testing/xvfb.h"

namespace {

constexpr int kScreenWidth = 1920, kScreenHeight = 1200;

[[maybe_unused]] const auto* environment =
    ::testing::AddGlobalTestEnvironment(new fw::testing::XServerEnvironment(kScreenWidth, kScreenHeight));

constexpr const char* kPanelTitle = "Virtual hardware";

struct Box {
  int left = 0, top = 0, width = 0, height = 0;
};

bool Meet(const Box& a, const Box& b) {
  return a.width > 0 && a.height > 0 && b.width > 0 && b.height > 0 && a.left < b.left + b.width &&
         b.left < a.left + a.width && a.top < b.top + b.height && b.top < a.top + a.height;
}

Box FrameOf(const std::string& display, unsigned long window) {
  const sim_testing::ServerFrame f = sim_testing::FrameOnServer(display, window);
  return Box{f.x, f.y, f.width, f.height};
}

// What the panel must not cover of the programs' windows on the server,
// and whether one of them is a main window that published its controls
// (one of eight or more).
struct Programs {
  std::vector<Box> controls;
  bool published = false;
  Box panel;
  bool panelShown = false;
};

Programs Look(const std::string& display) {
  Programs p;
  for (const sim_testing::ClientWindow& w : sim_testing::ShownClientWindows(display)) {
    const Box frame = FrameOf(display, w.id);
    if (w.title == kPanelTitle) {
      p.panel = frame;
      p.panelShown = true;
      continue;
    }
    // A full-screen patch is none of them (the panel stays over it).
    if (frame.width >= kScreenWidth && frame.height >= kScreenHeight) continue;
    const std::vector<long> v = sim_testing::WindowProperty32(display, w.id, "_TAVREL_CONTROLS");
    if (v.empty()) {
      p.controls.push_back(frame);
      continue;
    }
    // The program's main window, not an alert of one or two buttons.
    p.published = p.published || v.size() / 4 >= 8;
    if (w.y > frame.top) p.controls.push_back(Box{frame.left, frame.top, frame.width, w.y - frame.top});
    for (size_t i = 0; i + 3 < v.size(); i += 4)
      p.controls.push_back(Box{w.x + static_cast<int>(v[i]), w.y + static_cast<int>(v[i + 1]),
                               static_cast<int>(v[i + 2]), static_cast<int>(v[i + 3])});
  }
  return p;
}

bool Clear(const Programs& p) {
  if (!p.panelShown) return false;
  for (const Box& c : p.controls)
    if (Meet(p.panel, c)) return false;
  return true;
}

struct Case {
  const char* description;
  const char* program;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.description; }

class PanelBesideThePrograms : public ::testing::TestWithParam<Case> {};

TEST_P(PanelBesideThePrograms, ItMeetsNoControlOfTheMainWindow) {
  if (!fw::testing::XServerEnvironment::Running()) GTEST_SKIP() << "Xvfb could not be started";
  sim_testing::Sandbox box(GetParam().description);
  box.ShareWorld();
  // As a person runs them: the X server, sim time passing with real time.
  std::vector<std::string> env = sim_testing::WorldEnvironment(box.Folder(), box.DescriptionPath());
  std::erase_if(env, [](const std::string& e) { return e.starts_with("TAVREL_SIM_PACING="); });
  for (std::string& e : env)
    if (e.starts_with("QT_QPA_PLATFORM=")) e = "QT_QPA_PLATFORM=xcb";
  // A person who has answered the first start's questions before.
  const std::string app = box.ConfigFolder() + "/Morvaleen/Tavrel X2";
  std::filesystem::create_directories(app);
  std::ofstream(app + "/Preferences.xml") << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Preferences>\n"
                                             "<firstRun>False</firstRun>\n<SU_Check>False</SU_Check>\n"
                                             "<shareInformation>True</shareInformation>\n"
                                             "<startupCounter>4</startupCounter>\n</Preferences>\n";
  const std::string display = std::getenv("DISPLAY");
  sim_testing::RunningProgram program(GetParam().program, {}, env);
  ASSERT_TRUE(program.Started());
  sim_testing::RunningProgram panel(SIM_PANEL_PROGRAM, {}, env);
  ASSERT_TRUE(panel.Started());
  Programs seen;
  EXPECT_TRUE(sim_testing::WithinRealTime(90, [&] {
    seen = Look(display);
    return seen.published && seen.panelShown;
  })) << "the main window and the panel show";
  EXPECT_TRUE(sim_testing::WithinRealTime(20, [&] { return Clear(seen = Look(display)); }))
      << "the panel at " << seen.panel.left << ", " << seen.panel.top << " meets a control";
  fw::WaitRealTime(2000);
  seen = Look(display);
  EXPECT_TRUE(Clear(seen)) << "and stays clear: the panel at " << seen.panel.left << ", " << seen.panel.top;
  panel.End();
  program.End();
  EXPECT_TRUE(sim_testing::WithinRealTime(30, [&] { return sim_testing::ShownClientWindows(display).empty(); }));
}

INSTANTIATE_TEST_SUITE_P(Descriptions, PanelBesideThePrograms,
                         ::testing::Values(Case{"one-display.json", TAVRELX2_PROGRAM},
                                           Case{"two-displays.json", TAVRELX2_PROGRAM},
                                           Case{"three-displays.json", TAVRELX2_PROGRAM},
                                           Case{"display-1024.json", TAVRELX2_PROGRAM},
                                           Case{"wide-gamut.json", TAVRELX2_PROGRAM},
                                           Case{"brightness-user.json", TAVRELX2_PROGRAM},
                                           Case{"precal-user.json", TAVRELX2_PROGRAM},
                                           Case{"analysis.json", TAVRELX2PXR_PROGRAM}));

}  // namespace
