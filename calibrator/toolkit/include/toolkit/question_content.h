// A modal content that asks one question: a one-line header and the text
// below it, both content labels, and a confirming and a cancelling button at
// the bottom right. Confirming raises
// OnAction with the answer of Confirmed() ("action" True and whatever a
// subclass adds); cancelling with "action" False.
#pragma once

#include <string>

#include "fw/json.h"
#include "toolkit/button.h"
#include "toolkit/containers.h"
#include "toolkit/labels.h"

namespace TavrelUI {

class QuestionContent : public OmbrixModalContainer {
 public:
  static constexpr int kWidth = 600, kHeight = 300;

  OmbrixButton& confirmButton() const { return *confirm_; }
  OmbrixButton& cancelButton() const { return *cancel_; }
  OmbrixLabelContent& headerLabel() const { return *header_; }
  OmbrixLabelContent& textLabel() const { return *text_; }

 protected:
  QuestionContent(const std::string& header, const std::string& text, const std::string& confirmText,
                  const std::string& cancelText);
  // The confirming answer; the default is {"action": True}.
  virtual fw::JSONItem Confirmed();
  // The buttons' handlers: OK passes Confirmed() to Action, Cancel
  // {"action": False}.
  virtual void buttonOK_Pressed();
  virtual void buttonCancel_Pressed();

 private:
  OmbrixLabelContent* header_ = nullptr;
  OmbrixLabelContent* text_ = nullptr;
  OmbrixButton* confirm_ = nullptr;
  OmbrixButton* cancel_ = nullptr;
};

}  // namespace TavrelUI
