/*
 * Turns history records into the short texts of the table's cells and works out the drift figures
 * shown under it. The figures are computed from the cell texts, not from the full values, so they
 * agree with what the user sees. In each column the first row is the reference that the later rows
 * are compared with.
 */
#include "history/HistoryTable.h"

#include <cmath>

#include "fw/format.h"
#include "fw/text.h"

namespace HistoryTable {
namespace {

constexpr size_t kCellCharacters = 5;
constexpr size_t kFigureCharacters = 3;
constexpr size_t kTwoDigitFigureCharacters = 2;
constexpr double kWholeFigureFrom = 100.0;
constexpr const char* kPairSeparator = ", ";

Types::xyColor ReadPair(const std::string& cell) {
  // The space in the separator tells it from a decimal comma: "0,312, 0,329" splits into "0,312"
  // and "0,329".
  const size_t separator = cell.find(kPairSeparator);
  if (separator == std::string::npos) return {HistoryReader::ReadLeadingNumber(cell), 0.0};
  return {HistoryReader::ReadLeadingNumber(cell.substr(0, separator)),
          HistoryReader::ReadLeadingNumber(cell.substr(separator + std::string_view(kPairSeparator).size()))};
}

}  // namespace

std::string Cut(const std::string& text, size_t characters) {
  return fw::Characters(text, 1, static_cast<int64_t>(characters));
}

// The text is cut, not rounded: 0.31287 shows as "0.312".
std::string ShortText(double value) { return Cut(fw::DoubleToTextLocal(value), kCellCharacters); }

std::string PairText(const Types::xyYColor& colour) {
  return ShortText(colour.x) + kPairSeparator + ShortText(colour.y);
}

std::vector<std::string> RowCells(const HistoryReader::RecordValues& record) {
  std::vector<std::string> cells(kColumns);
  cells[kDateColumn] = record.date;
  cells[kLuminanceColumn] = ShortText(record.white.Y);
  cells[kWhiteColumn] = PairText(record.white);
  cells[kKelvinColumn] = std::to_string(record.whiteKelvin) + "K";
  cells[kRedColumn] = PairText(record.red);
  cells[kGreenColumn] = PairText(record.green);
  cells[kBlueColumn] = PairText(record.blue);
  return cells;
}

std::string WhiteDeltaYFigure(const std::vector<std::string>& luminanceCells) {
  double mean = 0;
  if (luminanceCells.size() >= 2) {
    const double first = HistoryReader::ReadLeadingNumber(luminanceCells[0]);
    double sum = 0;
    // The differences keep their sign, so +2 and -2 cancel to a mean of 0.
    for (size_t r = 1; r < luminanceCells.size(); ++r) sum += HistoryReader::ReadLeadingNumber(luminanceCells[r]) - first;
    mean = sum / static_cast<double>(luminanceCells.size() - 1);
  }
  const double size = std::fabs(mean);
  // Three characters of a figure of 100 or more would show a wrong number.
  if (size >= kWholeFigureFrom) return fw::DoubleToTextLocal(std::trunc(size));
  const std::string figure = Cut(fw::DoubleToTextLocal(size), kFigureCharacters);
  // A mean of 12.34 is first cut to "12.", and the second cut drops the bare decimal mark; 2.95
  // stays "2.9".
  return HistoryReader::ReadLeadingNumber(figure) >= 10 ? Cut(figure, kTwoDigitFigureCharacters) : figure;
}

std::string MeanDriftText(const std::vector<std::string>& chromaticityCells) {
  if (chromaticityCells.size() < 2) return fw::DoubleToTextLocal(0);
  const Types::xyColor first = ReadPair(chromaticityCells[0]);
  double sum = 0;
  for (size_t r = 1; r < chromaticityCells.size(); ++r) {
    const Types::xyColor point = ReadPair(chromaticityCells[r]);
    // Distances have no sign and cannot cancel. "0.312, 0.329" followed by "0.315, 0.334" gives
    // 0.00583, shown as "0.005".
    sum += std::hypot(point.x - first.x, point.y - first.y);
  }
  return Cut(fw::DoubleToTextLocal(sum / static_cast<double>(chromaticityCells.size() - 1)), kCellCharacters);
}

}  // namespace HistoryTable
