// Shared pieces of the dictionary XML tests: the dictionary that holds one
// value of every kind, and reading the golden files.
#pragma once

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "fw/date.h"
#include "fw/files.h"
#include "fw/variant.h"

namespace xmldict_test {

inline std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::string DataPath(const std::string& name) {
  const char* root = std::getenv("TAVREL_SOURCE_DIR");
  return std::string(root ? root : ".") + "/calibrator/xmldict/tests/data/" + name;
}

// One entry of every value kind, nested containers included.
inline fw::Dictionary EveryKind() {
  fw::Dictionary d;
  d.SetValue("nothing", fw::Variant());
  d.SetValue("yes", true);
  d.SetValue("no", false);
  d.SetValue("count", -5);
  d.SetValue("big", int64_t{5000000000});
  d.SetValue("ratio", 0.5);
  fw::Date date;
  fw::ParseSQLDateTime("2024-03-05 14:07:09", date);
  d.SetValue("when", date);
  d.SetValue("text", "a<b & c");
  d.SetValue("colour", fw::RGB(0, 0, 255));
  fw::Dictionary inner;
  inner.SetValue("two", 2.0);
  d.SetValue("inner", inner);
  auto items = std::make_shared<fw::Collection>();
  items->push_back("x");
  items->push_back(int64_t{7});
  d.SetValue("items", items);
  d.SetValue("bytes", std::make_shared<fw::Bytes>(fw::Bytes{0, 1, 2, 250}));
  d.SetValue("where", fw::FolderItem("/tmp/chart.xml"));
  return d;
}

}  // namespace xmldict_test
