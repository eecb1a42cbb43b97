// Rows of the form table (forms_table.h) for the proof group: the soft-proof
// window and its full-screen view, the before-and-after page, its window and
// its full-screen view.
#include <cstdlib>
#include <memory>
#include <string>

#include "forms_table.h"
#include "fw/files.h"
#include "globals/PluginClasses.h"
#include "proofer/CAL_BeforeAfter.h"
#include "proofer/ProofDialog.h"
#include "proofer/ProofFullScreenWindow.h"
#include "proofviews/FullScreenProof.h"
#include "softproof/SoftProofDialog.h"

namespace forms_test {
namespace {

// While alive, new before-and-after pages find their working spaces and
// sample images in the data folder the build wrote (a page copies the host
// when it is made).
class ProoferFolders {
 public:
  ProoferFolders() : saved_(WizardProofer::ApplicationHost()) {
    const char* binary = std::getenv("TAVREL_BINARY_DIR");
    const std::string data = std::string(binary ? binary : ".") + "/share/tavrel";
    ProoferHost& host = WizardProofer::ApplicationHost();
    host.proofFolder = fw::FolderItem(data + "/Data/Proof");
    host.workingSpacesFolder = fw::FolderItem(data + "/Support/Resources/Defs");
  }
  ~ProoferFolders() { WizardProofer::ApplicationHost() = saved_; }
  ProoferFolders(const ProoferFolders&) = delete;
  ProoferFolders& operator=(const ProoferFolders&) = delete;

 private:
  ProoferHost saved_;
};

std::shared_ptr<CAL_BeforeAfter> NewPage() {
  ProoferFolders folders;
  return std::make_shared<CAL_BeforeAfter>();
}

// A form made by `make` from an owner it refers to; the owner lives as long
// as the form and goes after it.
template <class Form, class Owner, class Make>
std::shared_ptr<Form> MadeWithOwner(std::shared_ptr<Owner> owner, Make make) {
  struct Held {
    std::shared_ptr<Owner> owner;
    std::shared_ptr<Form> form;
  };
  auto held = std::make_shared<Held>();
  held->owner = std::move(owner);
  held->form = make(*held->owner);
  return std::shared_ptr<Form>(held, held->form.get());
}

std::shared_ptr<ProofFullScreenWindowV2> NewSoftProofFullScreen() {
  return MadeWithOwner<ProofFullScreenWindowV2>(std::make_shared<SoftProofDialog>(), [](SoftProofDialog& owner) {
    return std::make_shared<ProofFullScreenWindowV2>(owner, owner.OurSoftProofCanvas());
  });
}

std::shared_ptr<ProofFullScreenWindow> NewBeforeAfterFullScreen() {
  return MadeWithOwner<ProofFullScreenWindow>(NewPage(), [](CAL_BeforeAfter& page) {
    return std::make_shared<ProofFullScreenWindow>(page, plugins::Lumtra(), &page.BeforeAfterCanvas());
  });
}

std::shared_ptr<ProofDialog> NewProofDialog() {
  ProoferFolders folders;
  return std::make_shared<ProofDialog>();
}

const FormCase kRows[] = {
    FormRow<SoftProofDialog>("SoftProofDialog", kLayoutAndControls),
    FormRowMadeBy<ProofFullScreenWindowV2>("ProofFullScreenWindowV2", kLayoutAndOneBatch, NewSoftProofFullScreen),
    FormRowMadeBy<ProofFullScreenWindow>("ProofFullScreenWindow", kLayoutAndOneBatch, NewBeforeAfterFullScreen),
    FormRowMadeBy<CAL_BeforeAfter>("CAL_BeforeAfter", kLayoutAndControls, NewPage),
    FormRowMadeBy<ProofDialog>("ProofDialog", kLayoutAndOneBatch, NewProofDialog),
};
INSTANTIATE_TEST_SUITE_P(Proof, EveryForm, ::testing::ValuesIn(kRows), RowName);

}  // namespace
}  // namespace forms_test
