// The calibration history window (Tools → History): the user picks one of
// the history files of the history folder in a pop-up menu, and the window
// shows that display's records in two tabs, a chart of the white luminance
// of each calibration ("Luminance Graph") and a table with one row per
// record ("Detailed Data..."), with five labels below telling how far the
// white luminance and the white, red, green and blue chromaticities have
// moved, on average, from the first record.
//
// At most one exists, held in Globals::gHistory while it is open (the
// application's History command makes and places it). A damaged or
// hand-edited file never takes the application down: a file that cannot be
// read leaves the window empty and a record that cannot be read is left
// out, each load saying so once in a message naming the file.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "colour/types.h"
#include "dialogs/CopyPasteTextField.h"
#include "fw/canvas.h"
#include "fw/controls.h"
#include "fw/files.h"
#include "fw/window.h"

struct Tavrel;  // HistoryRecordTree.h

class HistoryWindow : public fw::Window {
 public:
  HistoryWindow();

  // The controls, in creation order. The hidden labels, EditField1 and
  // StaticText11 (both outside the visible area) take part in nothing.
  CopyPasteTextField& EditField1() const { return *EditField1_; }
  fw::PopupMenu& ComboBox1() const { return *ComboBox1_; }  // the history files
  fw::Label& StaticText5() const { return *StaticText5_; }  // "Display Name: " and the file's display name
  fw::Label& Date() const { return *Date_; }
  fw::Label& WhiteDeltaYAverage() const { return *WhiteDeltaYAverage_; }
  fw::Label& WhiteDeltaxyAverage() const { return *WhiteDeltaxyAverage_; }
  fw::Label& Whitexy() const { return *Whitexy_; }
  fw::Label& WhiteKelvin() const { return *WhiteKelvin_; }
  fw::Label& Redxy() const { return *Redxy_; }
  fw::Label& StaticText11() const { return *StaticText11_; }
  fw::Label& WhiteLuminanceY() const { return *WhiteLuminanceY_; }
  fw::Label& Greenxy() const { return *Greenxy_; }
  fw::Label& Bluexy() const { return *Bluexy_; }
  fw::Label& BlueDeltaxyAverage() const { return *BlueDeltaxyAverage_; }
  fw::Label& GreenDeltaxyAverage() const { return *GreenDeltaxyAverage_; }
  fw::Label& RedDeltaxyAverage() const { return *RedDeltaxyAverage_; }
  fw::TabPanel& TabPanel1() const { return *TabPanel1_; }      // tab 0 the chart, tab 1 the table
  fw::ListBox& ListBox1() const { return *ListBox1_; }         // the table, on tab 1
  fw::Canvas& GraphCanvas1() const { return *GraphCanvas1_; }  // the chart, on tab 0
  fw::Label& ScreenTitle() const { return *ScreenTitle_; }

  // The loaded file: its records' white luminance cells (the chart's data,
  // one per row of ListBox1), the row count, the file and its path, and the
  // record tree.
  std::vector<std::string> aNames;
  int64_t numRows = 0;
  fw::FolderItem Document;
  std::string filename;
  std::shared_ptr<Tavrel> myRoot;

  // Refills ComboBox1 with one row per "*.xml" item (any case) of the
  // history folder, in the folder's order, without the extension; leaves it
  // as it is when there is no history folder.
  void UpdateNow();
  // Loads the history file `name` + ".xml" of the history folder into the
  // table, the chart's data, the display name and the averages (`index` is
  // not used). Sounds the beep when the name makes no file of the folder.
  void HandleTargetsPopupHit(int64_t index, const std::string& name);
  // The average chromaticity drift of one column of the list, as text.
  void CalcDeltaxy(const fw::ListBox& list, int64_t column, std::string& result) const;
  // The luminance chart on the graphics of GraphCanvas1.
  void DrawGrid(fw::Graphics& g);

  static void FixOldXYZStr(int64_t version, std::string& text);
  static Types::xyYColor XYZ2xyY(const XYZColor& colour);
  static int64_t XYZ2Kelvin(const XYZColor& colour);

  // Members that draw nothing.
  void Paint(fw::Graphics&) {}
  void PlotDrawError(fw::Graphics&, int64_t, int64_t, int64_t) {}

 protected:
  void Event_Opening() override { Event_Open(); }
  void Event_Closing() override { Event_Close(); }
  void Event_Paint(fw::Graphics& g, const std::vector<fw::Rect>& areas) override;

 private:
  void Layout();
  void CreateControls();
  void _CreateControls0();
  void Event_Open();
  void Event_Close();
  void ComboBox1_Change();
  void GraphCanvas1_Paint(fw::Graphics& g, const std::vector<fw::Rect>& areas);
  // The table, the chart's data and the labels of no file.
  void ShowNoRecords();
  void SetAverages(const std::string& whiteDeltaY, const std::string& white, const std::string& red,
                   const std::string& green, const std::string& blue);
  // Whether UpdateNow found the history folder (ComboBox1 then lists files).
  bool filesListed_ = false;

 private:
  // The controls, set as they are created.
  CopyPasteTextField* EditField1_ = nullptr;
  fw::PopupMenu* ComboBox1_ = nullptr;
  fw::Label* StaticText5_ = nullptr;
  fw::Label* Date_ = nullptr;
  fw::Label* WhiteDeltaYAverage_ = nullptr;
  fw::Label* WhiteDeltaxyAverage_ = nullptr;
  fw::Label* Whitexy_ = nullptr;
  fw::Label* WhiteKelvin_ = nullptr;
  fw::Label* Redxy_ = nullptr;
  fw::Label* StaticText11_ = nullptr;
  fw::Label* WhiteLuminanceY_ = nullptr;
  fw::Label* Greenxy_ = nullptr;
  fw::Label* Bluexy_ = nullptr;
  fw::Label* BlueDeltaxyAverage_ = nullptr;
  fw::Label* GreenDeltaxyAverage_ = nullptr;
  fw::Label* RedDeltaxyAverage_ = nullptr;
  fw::TabPanel* TabPanel1_ = nullptr;
  fw::ListBox* ListBox1_ = nullptr;
  fw::Canvas* GraphCanvas1_ = nullptr;
  fw::Label* ScreenTitle_ = nullptr;
};
