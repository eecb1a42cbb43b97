// Searching the deciphered list text for a display: the one place that reads
// the list's XML, kept free of dialogs and files so that the fuzz target and
// the benchmark drive it directly. Lookup turns its faults into the
// messages the user or the debug sink sees.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace MonitorList::internal {

struct ListAnswer {
  enum class Fault {
    None,
    NotXml,          // the text is not a well-formed document; xmlError holds the parser's code
    NoVendorTable,   // a device id, and no "VIDbyDevID" before the first "Display"
    Uncaught,        // anything else, e.g. a device id whose vendor code the table lacks
  };
  int64_t sensorMode = -1;
  std::string make, model;  // "" unless an entry matched
  Fault fault = Fault::None;
  int64_t xmlError = 0;
  // The diagnostics of a matching entry's missing keys, for the debug sink.
  std::vector<std::string> diagnostics;
};

ListAnswer SearchList(const std::string& text, const std::string& deviceID, const std::string& vid,
                      const std::string& pid);

}  // namespace MonitorList::internal
