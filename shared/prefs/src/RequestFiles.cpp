#include "prefs/RequestFiles.h"

#include <memory>

#include "fw/exceptions.h"
#include "fw/text.h"

namespace RequestFiles {

std::vector<std::string> ReadSwitchWords(const fw::FolderItem& file, const std::function<void()>& afterLine) {
  std::vector<std::string> words;
  std::unique_ptr<fw::TextInputStream> in;
  try {
    in = fw::TextInputStream::Open(file);
  } catch (const fw::IOException&) {
    // No switch file, or none that opens: no switches.
  }
  if (!in) return words;
  do {
    const std::string line = in->ReadLine();
    if (line.size() <= kMaxSwitchLine) words.push_back(fw::Lowercase(line));
    if (afterLine) afterLine();
  } while (!in->EndOfFile());
  in->Close();
  return words;
}

HandOffLines ReadHandOffFile(const fw::FolderItem& file) {
  fw::Bytes bytes;
  bool readable = true;
  try {
    auto in = fw::BinaryStream::Open(file, false);
    if (in) bytes = in->Read(kHandOffMaxBytes);
    else readable = false;
  } catch (const fw::IOException&) {
    readable = false;
  }
  // Each request is served by one start only, also one that cannot be read.
  file.Delete();
  if (!readable) throw fw::IOException("the one-click request " + file.Path() + " cannot be read");

  std::vector<std::string> lines(1);
  for (size_t i = 0; i < bytes.size() && lines.size() <= 3; ++i) {
    const char c = static_cast<char>(bytes[i]);
    if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
      lines.emplace_back();
    } else {
      lines.back() += c;
    }
  }
  lines.resize(3);
  return HandOffLines{lines[0], lines[1], lines[2]};
}

}  // namespace RequestFiles
