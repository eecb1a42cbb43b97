// A pushed message at the push client's cap (64 KiB) through the Markdown
// parser's lines and runs: the toast parses its message once while it is
// built, on the main thread.
#include <benchmark/benchmark.h>

#include <string>

#include "notifier/MarkdownParser.h"

namespace {

std::string Message() {
  const std::string lines[] = {"- a bullet with **bold** and *italic* text\n",
                               "  1. a numbered line with ~~struck~~ words\n",
                               "A plain paragraph line, snake_case_name and [a link](https://example.com).\n", "\n"};
  std::string text;
  for (size_t i = 0; text.size() < 64 * 1024; ++i) text += lines[i % 4];
  text.resize(64 * 1024);
  return text;
}

void BM_ParseLines64KiB(benchmark::State& state) {
  const std::string text = Message();
  notifier::MarkdownParser parser;
  for (auto _ : state) benchmark::DoNotOptimize(parser.parseLines(text));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}

BENCHMARK(BM_ParseLines64KiB)->Unit(benchmark::kMillisecond);

}  // namespace
