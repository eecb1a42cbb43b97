// What the history window shows of the records it read: the seven cells of
// each record's row and the averages of the labels below the table. Numbers
// are the user's texts of the values (their decimal mark) cut to their first
// characters, never rounded: 0.3127266 shows 0.312, 100.25 shows 100.2. The
// averages read the numbers back from the cells, so they agree with what the
// table shows.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "colour/types.h"
#include "history/HistoryReader.h"

namespace HistoryTable {

// The columns of a row.
constexpr int kColumns = 7;
constexpr int kDateColumn = 0;
constexpr int kLuminanceColumn = 1;
constexpr int kWhiteColumn = 2;
constexpr int kKelvinColumn = 3;
constexpr int kRedColumn = 4;
constexpr int kGreenColumn = 5;
constexpr int kBlueColumn = 6;

// The first `characters` characters of the text.
std::string Cut(const std::string& text, size_t characters);
// The user's text of the value cut to five characters.
std::string ShortText(double value);
// x and y of a chromaticity cell, each a short text, joined by ", ".
std::string PairText(const Types::xyYColor& colour);
// The row of a record: date, white luminance, white xy, white temperature
// followed by "K", red, green and blue xy.
std::vector<std::string> RowCells(const HistoryReader::RecordValues& record);

// The "White Delta Y Average" figure from the luminance cells of the rows:
// the absolute mean change from the first row (0 for fewer than two rows),
// cut to three characters and to two when those read 10 or more; from 100
// on its whole part (123.4 gives 123).
std::string WhiteDeltaYFigure(const std::vector<std::string>& luminanceCells);
// The average distance in the xy plane of every later row's chromaticity
// cell from the first row's, cut to five characters; "0" for fewer than two
// rows. A cell is split at its ", "; a half that is no number reads as 0.
std::string MeanDriftText(const std::vector<std::string>& chromaticityCells);

}  // namespace HistoryTable
