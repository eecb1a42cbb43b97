// The download progress window: a bar and an "Update N / 100" percentage
// text, with Cancel, which stops the download and closes the window. The
// download socket creates it on its first progress report, hands itself over
// with SetSocket, reports every progress with SetValue and closes the window
// when the download has completed or failed.
//
// 600 × 140, a document window without title-bar buttons, not resizable, in
// the classic colours; titled with the application's name and version.
#pragma once

#include <cstdint>

#include "fw/controls.h"
#include "fw/http.h"
#include "fw/window.h"

class Progress : public fw::Window {
  bool settingsApplied_;

 public:
  Progress();

  fw::ProgressBar& m_Progress;
  fw::Label& m_Status;
  fw::PushButton& m_Cancel;

  // The socket whose download the window shows (not owned: the socket
  // outlives its window); nullptr until SetSocket.
  fw::HTTPClient* mSock = nullptr;

  void SetSocket(fw::HTTPClient* sock) { mSock = sock; }
  // Bytes received so far and bytes expected. The percentage is
  // floor(current / total × 100), held within 0 ... 100: an unknown total (0
  // or less) shows 0, more than the total shows 100.
  void SetValue(int64_t current, int64_t total);
  // The percentage SetValue shows.
  static int64_t Percent(int64_t current, int64_t total);

 protected:
  void Event_Opening() override;
  void Event_Paint(fw::Graphics& g, const std::vector<fw::Rect>& areas) override;

 private:
  bool ApplySettings();
  void m_Cancel_Action();
};
