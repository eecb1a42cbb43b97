// The modal error window: the message, where the error arose and its code,
// with online help for the error and the hand-off of a report.
#pragma once

#include <cstdint>
#include <string>

class DisplayErrorDial {
 public:
  DisplayErrorDial();

  void SetMessage(const std::string& text) { msg_ = text; }
  void SetWhere(const std::string& text) { where_ = text; }
  void SetWhat(const std::string& text) { what_ = text; }
  void SetHelpVisible(bool visible) { helpVisible_ = visible; }
  const std::string& Message() const { return msg_; }
  const std::string& Where() const { return where_; }
  const std::string& What() const { return what_; }
  bool HelpVisible() const { return helpVisible_; }

  // Shows the window modally; returns when it has closed.
  void ShowModal();

  // Sends the shown error as a diagnostic report and returns the report
  // service's reply. The report module fills this in; until then nothing is
  // sent and the reply is empty.
  std::string SendErrorReport(bool isError);

  int64_t mErrorCode = 0;
  bool mReportSent = false;

 private:
  std::string msg_ = "msg", where_ = "where", what_ = "what";
  bool helpVisible_ = true;
};
