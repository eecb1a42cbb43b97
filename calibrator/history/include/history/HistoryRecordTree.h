// The record tree of the history window: the data classes the loader makes
// for every file it loads. Only the root's SerialNumber, the file's display
// name, is filled; the window reads nothing else of it.
#pragma once

#include <memory>
#include <string>
#include <vector>

struct Coordinate {
  std::string ColorName;
  double x = 0, y = 0;
};
struct Phosphors {
  std::vector<Coordinate> myCoordinates;
};
struct WhitePoint {
  std::string kXMLDefaultNamespace;
  double Luminance = 0, X = 0, Y = 0;
};
struct ColorError {
  double deltaE = 0, Temperature = 0;
};
struct Calibration {
  std::string kXMLDefaultNamespace;
  std::string MonitorName;
  ColorError myColorError;
  Phosphors myPhosphors;
  WhitePoint myWhitepoint;
  WhitePoint TargetWhitepoint;
  std::string timeCalibration;
};
struct Readings {
  std::vector<Calibration> myCalibrations;
};
struct Tavrel {
  std::shared_ptr<Readings> myReadings;
  std::string SerialNumber;
};

