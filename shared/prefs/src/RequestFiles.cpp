/*
 * Moves short requests between starts of the application through files. PutHandOff replaces the
 * file and TakeHandOff reads and deletes it, both under the lock for its path, so a request is
 * taken once; ReadHandOffFile splits what was taken into three fields. ReadSwitchWords works
 * without that lock and leaves its file in place.
 */
#include "prefs/RequestFiles.h"

#include <memory>

#include "fw/exceptions.h"
#include "fw/files.h"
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
    // An over-long line is dropped whole, not cut, and afterLine still runs for it.
    if (line.size() <= kMaxSwitchLine) words.push_back(fw::Lowercase(line));
    if (afterLine) afterLine();
  } while (!in->EndOfFile());
  in->Close();
  return words;
}

std::optional<fw::Bytes> TakeHandOff(const fw::FolderItem& file, size_t maxBytes) {
  std::optional<fw::Bytes> bytes;
  const auto take = [&] {
    bytes.reset();
    try {
      if (auto in = fw::BinaryStream::Open(file, false)) bytes = in->Read(maxBytes);
    } catch (const fw::IOException&) {
      bytes.reset();
    }
    file.Delete();
  };
  try {
    fw::WithSharedFileLock(file.Path(), take);
  } catch (const fw::IOException&) {
    take();  // a folder whose lock cannot be had: the request is still served
  }
  return bytes;
}

void PutHandOff(const fw::FolderItem& file, const std::string& content) {
  fw::WithSharedFileLock(file.Path(), [&] {
    if (file.Exists()) file.Delete();
    fw::WriteFileAtomically(file.Path(), content);
  });
}

HandOffLines ReadHandOffFile(const fw::FolderItem& file) {
  // Each request is served by one start only, also one that cannot be read.
  const std::optional<fw::Bytes> taken = TakeHandOff(file, kHandOffMaxBytes);
  if (!taken) throw fw::IOException("the one-click request " + file.Path() + " cannot be read");

  const fw::Bytes& bytes = *taken;
  std::vector<std::string> lines(1);
  // Stops at the third line break, when a fourth entry opens: "a\r\nb\nc\nd" gives a, b and c, and
  // d is never looked at.
  for (size_t i = 0; i < bytes.size() && lines.size() <= 3; ++i) {
    const char c = static_cast<char>(bytes[i]);
    if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
      lines.emplace_back();
    } else {
      lines.back() += c;
    }
  }
  // Fills absent lines with empty strings, so the three indexes below always exist, and drops the
  // fourth entry.
  lines.resize(3);
  return HandOffLines{lines[0], lines[1], lines[2]};
}

}  // namespace RequestFiles
