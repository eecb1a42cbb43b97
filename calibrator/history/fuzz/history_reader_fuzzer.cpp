// Bytes of a history file in, the rows the window would show out: whatever
// the file holds, the reader either refuses it as no history document or
// reads every record element of the root as a row or as damaged; each row
// has its seven cells, numbers at most five characters, a temperature that is
// a multiple of 100, and the averages stay short texts.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fw/exceptions.h"
#include "fw/text.h"
#include "fw/xml.h"
#include "history/HistoryReader.h"
#include "history/HistoryTable.h"

namespace {

size_t RecordElements(const std::string& text) {
  const fw::XmlDocument document = fw::XmlDocument::Parse(text);
  size_t count = 0;
  for (fw::XmlNode n = document.DocumentElement().FirstChild(); !n.IsNull(); n = n.NextSibling())
    count += n.GetType() == fw::XmlNode::Type::Element;
  return count;
}

void Check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(data ? reinterpret_cast<const char*>(data) : "", size);

  // The colour-text rules on the raw bytes as well.
  for (int64_t version : {1, 3}) {
    std::string fixed = text;
    HistoryReader::FixOldXYZStr(version, fixed);
    if (version == 3) Check(fixed == text);
    if (std::optional<XYZColor> c = HistoryReader::ReadXYZText(version, text))
      Check(std::isfinite(c->X) && std::isfinite(c->Y) && std::isfinite(c->Z));
  }

  HistoryReader::HistoryContent content;
  try {
    content = HistoryReader::ReadHistoryText(text);
  } catch (const fw::XMLException&) {
    return 0;
  } catch (const fw::UnsupportedFormatException&) {
    return 0;
  }
  Check(content.records.size() + content.damaged == RecordElements(text));

  std::vector<std::string> luminance, white;
  for (const HistoryReader::RecordValues& record : content.records) {
    Check(record.whiteKelvin % 100 == 0);
    const std::vector<std::string> cells = HistoryTable::RowCells(record);
    Check(cells.size() == HistoryTable::kColumns);
    Check(fw::CharacterCount(cells[HistoryTable::kLuminanceColumn]) <= 5);
    Check(cells[HistoryTable::kKelvinColumn].back() == 'K');
    for (int column : {HistoryTable::kWhiteColumn, HistoryTable::kRedColumn, HistoryTable::kGreenColumn,
                       HistoryTable::kBlueColumn})
      Check(fw::CharacterCount(cells[column]) <= 12);
    luminance.push_back(cells[HistoryTable::kLuminanceColumn]);
    white.push_back(cells[HistoryTable::kWhiteColumn]);
  }
  Check(fw::CharacterCount(HistoryTable::MeanDriftText(white)) <= 5);
  Check(!HistoryTable::WhiteDeltaYFigure(luminance).empty());
  return 0;
}
