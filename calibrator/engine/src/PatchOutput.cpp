/*
 * Shows a colour, a picture or a message on the measuring patch, setting the type, then the
 * content, then redrawing; without a patch, only the colour function still acts, painting the
 * window background and letting events run.
 */
#include "engine/PatchOutput.h"

#include <string>

#include "app/App.h"

void ShowSampleColor(fw::Window& window, Patch* patch, fw::Color c) {
  const fw::Color opaque = fw::RGB(c.red, c.green, c.blue);
  window.SetHasBackgroundColor(true);
  window.SetBackgroundColor(opaque);
  if (patch) {
    patch->SetType(Patch::kTypeColor);
    patch->SetColor(c.red, c.green, c.blue);
    patch->Redraw();
  }
  MainApp().AllowEventsFor(2);
}

void ShowSampleImage(Patch* patch, const fw::Picture& picture) {
  if (!patch) return;
  patch->SetType(Patch::kTypePicture);
  patch->SetImage(picture);
  patch->Redraw();
}

void ShowSampleMessage(Patch* patch, int64_t id) {
  if (!patch) return;
  patch->SetType(Patch::kTypeMessage);
  patch->SetMessage("STR " + std::to_string(id));
  patch->Redraw();
}
