// The modal error window: the message, where the error arose and its code,
// a Help button that sends a report of the error and opens the help page
// the report service answers with, and OK, which sends the report in the
// background when the user shares information and closes the window. It is
// movable modal, without title-bar buttons, in the classic look of the
// application's other dialogs (globals/ClassicLook.h: its designed dark
// background and grey labels are replaced at opening), and sized to its
// texts (FitToText); Utils::DisplayError fills, sizes, places and shows it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "fw/canvas.h"
#include "fw/controls.h"
#include "fw/window.h"

class DisplayErrorDial : public fw::Window {
  // The window's settings, made before its controls.
  bool settingsApplied_;

 public:
  DisplayErrorDial();

  fw::Label& msg;
  fw::Label& where;
  fw::Label& what;
  fw::Canvas& Canvas1;
  fw::PushButton& PB_OK1;
  fw::PushButton& PB_HELP;

  int64_t mErrorCode = 0;    // 0: the error has no code
  bool mReportSent = false;  // True once Help sent a report from this window

  // Sends the shown error as a diagnostic report (isError: to the
  // error-report service, waiting for its reply; otherwise to the
  // share-information service in the background) and returns the reply,
  // through the sender the diagnostic-report module installs; without one
  // nothing is sent and the reply is empty. The report carries the call
  // stack of its sending (GetStack).
  virtual std::string SendErrorReport(bool isError);

  // Fills the two lists with the current call stack, innermost first: the
  // cleaned frames ("Sub Class.Method( … )") and the raw frames, taken from
  // an exception raised and caught here. It is the stack of the caller (the
  // report's sending), not of the place where the error arose. On a failure
  // of its own the lists stay as they were.
  static void GetStack(std::vector<std::string>& stack, std::vector<std::string>& rawStack);

  using ReportSender = std::function<std::string(int64_t code, const std::string& message, const std::string& where,
                                                 const std::vector<std::string>& stack,
                                                 const std::vector<std::string>& rawStack, bool isError)>;
  static void SetReportSender(ReportSender sender);

  // While one lives, OK sends no report: the code that shows the errors
  // sends one report of its own for them. Help still sends, since the user
  // asks for the reply.
  class ReportsOnOKHeld {
   public:
    ReportsOnOKHeld();
    ~ReportsOnOKHeld();
    ReportsOnOKHeld(const ReportsOnOKHeld&) = delete;
    ReportsOnOKHeld& operator=(const ReportsOnOKHeld&) = delete;
  };

  // Sizes the window to its texts as filled, keeping its centre: the
  // designed 600 × 300 layout shrinks or grows around the message (wrapped
  // to at most the designed 484 points, beside the icon) and the where and
  // what lines under it (wrapped to at most 560; an empty one takes no
  // room), with OK, and Help when shown, under them.
  void FitToText();

  // The window's title for an application name and version: "<name>
  // <version>" with every "TavrelX" written "Tavrel X2 ".
  static std::string TitleFor(const std::string& applicationName, const std::string& version);

 protected:
  void Event_Opening() override;
  void Event_Paint(fw::Graphics& g, const std::vector<fw::Rect>& areas) override;
  void Event_MouseEnter() override;
  bool Event_KeyDown(const std::string& key) override;

 private:
  bool ApplySettings();
  void PB_OK1_Action();
  void PB_HELP_Action();
};
