// A program whose soft-proof window was refused a large picture held in its
// backing file, ended by the end of the session: for the test of how soon it
// ends. The picture FILE is added to the window, its decoder DECODER (the
// stand-in that fills the backing file, then refuses the data); the backing
// file lies in VM-FOLDER. Prints each alert as "alert: TEXT", then
// "refused"; SIGTERM then closes the window, as the program's quit does
// ("closed"), and ends it with status 0.
//
//   proof_quit_after_refusal FILE DECODER VM-FOLDER
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "fw/events.h"
#include "fw/termination.h"
#include "image/decoder_process.h"
#include "softproof/SoftProofDialog.h"
#include "test_world/world.h"

int main(int argc, char** argv) {
  fw::HoldTerminationSignals();
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s FILE DECODER VM-FOLDER\n", argv[0]);
    return 2;
  }
  test_world::World world({.runningApp = true});
  if (!world.ok()) return 2;
  image::SetDecoderProgramForTesting(argv[2]);
  // A budget of 8 GiB whatever the machine: a picture too large for memory
  // is held in the backing file.
  image::SetImportMemoryBudgetForTesting(uint64_t{8} << 30);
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
