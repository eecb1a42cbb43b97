// A program whose soft-proof window was refused a large picture held in its
// backing file, ended by the end of the session: for the test of how soon it
// ends. The picture FILE is added to the window, its decoder DECODER (the
// stand-in that fills the backing file, then refuses the data); the backing
// file lies in VM-FOLDER. The import's memory budget is BUDGET bytes (a
// picture whose decoder fits in it but not with the picture goes to the
// backing file). The process that frees a discarded backing file waits
// until the descriptor GATE can be read. Prints each alert as "alert: TEXT", then "refused"; SIGTERM then
// closes the window, as the program's quit does ("closed"), and ends it
// with status 0.
//
//   proof_quit_after_refusal FILE DECODER VM-FOLDER GATE BUDGET
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "fw/events.h"
#include "fw/termination.h"
#include "image/decoder_process.h"
#include "softproof/PictureBuffers.h"
#include "softproof/SoftProofDialog.h"
#include "test_world/world.h"

int main(int argc, char** argv) {
  fw::HoldTerminationSignals();
  if (argc != 6) {
    std::fprintf(stderr, "usage: %s FILE DECODER VM-FOLDER GATE BUDGET\n", argv[0]);
    return 2;
  }
  test_world::World world({.runningApp = true});
  if (!world.ok()) return 2;
  image::SetDecoderProgramForTesting(argv[2]);
  softproof::SetDiscardGateForTesting(std::atoi(argv[4]));
  image::SetImportMemoryBudgetForTesting(std::strtoull(argv[5], nullptr, 10));
  SoftProofDialog::Host host;
  host.vmFolder = fw::FolderItem(argv[3]);
  host.alert = [](const std::string& text) {
    std::printf("alert: %s\n", text.c_str());
    std::fflush(stdout);
  };
  auto window = fw::NewWindow<SoftProofDialog>(std::move(host));
  window->Show();
  bool ended = false;
  fw::OnTerminationSignal([&] {
    window->Close();
    std::puts("closed");
    std::fflush(stdout);
    ended = true;
  });
  window->DoDragAndDrop({fw::FolderItem(argv[1])});
  std::puts(window->fOriginalImageMBS ? "opened" : "refused");
  std::fflush(stdout);
  fw::RunModalLoop([&] { return ended; });
  fw::OnTerminationSignal(nullptr);
  window.reset();
  return 0;
}
