#include "globals/DisplayErrorDial.h"

#include "fw/services.h"

DisplayErrorDial::DisplayErrorDial() { mReportSent = false; }

void DisplayErrorDial::ShowModal() {
  fw::MessageBoxRequest request;
  request.message = msg_;
  request.explanation = where_.empty() && what_.empty() ? "" : where_ + "\n" + what_;
  request.icon = fw::MessageBoxRequest::Icon::Stop;
  fw::ShowMessageBox(request);
}

std::string DisplayErrorDial::SendErrorReport(bool) { return ""; }
