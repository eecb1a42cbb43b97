// A toast built for a pushed message at the push client's cap (64 KiB): its
// content laid out and its window made, as the helper's main thread does
// when the toast is shown. The messages are the worst shapes for the text
// layout: thousands of style changes in one paragraph, thousands of list
// lines, links, one long run, and a short sound message for scale.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "fw/ui_testing.h"
#include "fw/window.h"
#include "notifier/Toast.h"
#include "sim/sim.h"

namespace {

constexpr size_t kPayload = 64 * 1024;

std::string Repeated(const std::string& piece) {
  std::string text;
  while (text.size() + piece.size() <= kPayload) text += piece;
  return text;
}

const std::string& Message(int shape) {
  static const std::string messages[] = {
      Repeated("*a*_b_~~c~~"),
      Repeated("**a** b "),
      Repeated("- *a*\n  1. ~~b~~\n"),
      Repeated("[a **link**](https://example.com/x) "),
      std::string(kPayload, 'x'),
      "Our **new** colorimeter is *here*:\n- faster\n- ~~dearer~~ cheaper\n1. order\n2. enjoy",
  };
  return messages[shape];
}

void BM_ToastOf64KiBMessage(benchmark::State& state) {
  static const bool started = [] {
    sim::UseDescription(sim::ParseDescription(
        R"({ "displays": [{ "id": 1, "main": true, "bounds": { "width": 1920, "height": 1080 }, "widthMm": 527 }] })",
        "bench.json", "/tmp"));
    fw::testing::StartApplication("toast_benchmark");
    return true;
  }();
  (void)started;
  notifier::ToastCreationParams params;
  params.deviceName = "Tavrel X";
  params.toastInfo.title = "Title";
  params.toastInfo.messageMarkdown = Message(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    auto toast = std::make_shared<notifier::Toast>(params, std::weak_ptr<notifier::ToastManager>());
    const notifier::ToastContent content = toast->makeContentView(437);
    auto window = fw::NewWindow<notifier::ToastWindow>(fw::Rect{0, 0, 437, content.height}, content, *toast);
    benchmark::DoNotOptimize(window->messageLabel().Scrolls());
    window->Close();
  }
}

// 0 alternating styles, 1 bold words, 2 list lines, 3 links, 4 one run,
// 5 a sound message.
BENCHMARK(BM_ToastOf64KiBMessage)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

}  // namespace
