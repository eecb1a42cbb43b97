// The device pop-up over three domain folders of built profiles: the four
// filters, the reselection by name, the tooltip, the controls' enabled
// state and the errors; the working-space pop-up; the profile tests, the
// short names, the title and the display's profile file.

#include <lcms2.h>

#include <algorithm>
#include <filesystem>

#include "SoftProofWorld.h"
#include "colorsync/profile_name.h"
#include "globals/Globals.h"
#include "prefs/XmlPreferences.h"
#include "proofcore/ColourTransforms.h"
#include "quadrel/quadrel.h"

namespace {

using namespace softproof_testing;
using proofcore::Profile;
using proofcore::Signature;
namespace pt = proofcore_testing;

constexpr uint32_t kPrtr = 0x70727472;

// A text description tag ('desc') of the bytes, its count as given, and
// empty Unicode and script parts.
std::vector<uint8_t> DescTag(const std::string& text, uint32_t count) {
  // The type signature is followed by four reserved zero bytes, as ICC tag data begins.
  std::vector<uint8_t> tag = {'d', 'e', 's', 'c', 0, 0, 0, 0};
  // The count goes in big-endian, so 13 becomes 0, 0, 0, 13. It comes from the caller and is not
  // derived from the text, which lets a table row pair the text "Hidden" with a count of 0.
  for (int shift = 24; shift >= 0; shift -= 8) tag.push_back(static_cast<uint8_t>(count >> shift));
  tag.insert(tag.end(), text.begin(), text.end());
  // One zero ends the text. The other 78 are the empty parts: 4 bytes of Unicode language code, 4
  // of Unicode count, 2 of script code, 1 of script count and 67 of script text.
  tag.resize(tag.size() + 1 + 78, 0);
  return tag;
}
// A multi-localised text tag ('mluc') of one record whose text of `length`
// bytes begins `offset` bytes into the tag; the tag ends after 4 bytes of "A".
std::vector<uint8_t> MlucTag(uint32_t offset, uint32_t length) {
  // After the signature and the reserved bytes come the record count 1, the record size 12 and the
  // language and country codes: 20 bytes so far.
  std::vector<uint8_t> tag = {'m', 'l', 'u', 'c', 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 12, 'e', 'n', 'U', 'S'};
  // The record holds the length before the offset, the reverse of the parameters. These 8 bytes
  // bring the tag to 28, so an offset of 28 points exactly at the text appended next.
  for (uint32_t value : {length, offset})
    for (int shift = 24; shift >= 0; shift -= 8) tag.push_back(static_cast<uint8_t>(value >> shift));
  // Two UTF-16BE characters of two bytes each. A length of 1 therefore covers half a character,
  // and an offset of 1 << 20 lies far outside this 32-byte tag.
  tag.insert(tag.end(), {0, 'A', 0, 'A'});
  return tag;
}
// Descriptions that give no name: an empty text, a count of 0, a tag of
// other data, a record that begins past the bound, a record of one byte.
struct Nameless {
  const char* what;
  std::vector<uint8_t> tag;
};
// Two tests share this table. One names its files after the index, "Nameless 0" onwards, so rows
// can be added here without touching that test.
const Nameless kNameless[] = {
    {"an empty text", DescTag("", 1)},
    {"a count of 0", DescTag("Hidden", 0)},
    {"other data", {'X', 'Y', 'Z', ' ', 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1}},
    {"a record past the bound", MlucTag(1u << 20, 4)},
    {"a record of one byte", MlucTag(28, 1)},
};

// The count comes in with its noun, "6 profiles" or "No Profiles". The whole sentence is compared
// exactly, so a change to the dialog's wording must be made here too.
std::string Tooltip(const std::string& count) {
  return "(" + count +
         "). This contains a list of profiles, aka devices to simulate, for any/all of printers, display, and "
         "tablets. Its contents are filtered by the selection in the \"Show\" popup. Check the Preview box, and "
         "other related controls, to softproof through the current selection.";
}

// Fixture that lays out three domain folders and points the dialog's host at them. SetUp leaves
// the device pop-up unfilled: a test calls DoFillProfilesPopup itself, or sets a filter whose
// handler does, and then reads the result through Rows, Changes and ProofingControls. The rows'
// order and the handler's call count are part of what is tested, so a profile added in SetUp
// shifts the indices used further down.
class ProfilePopups : public SoftProofWorldTest {
 protected:
  test_world::Options WorldOptions() const override {
    return {.description = kStandardScreen, .drivenClock = true, .runningApp = true, .prefs = true};
  }
  void SetUp() override {
    // The base goes first, because the dialog and the test folder it provides are used from here
    // on.
    SoftProofWorldTest::SetUp();
    // Parents stand before their children, as the folders are made one at a time in this order.
    for (const char* d : {"domains", "domains/system", "domains/local", "domains/user", "domains/user/sub"})
      ASSERT_TRUE(fw::FolderItem(Path(d)).CreateFolder()) << d;
    const std::string display = pt::SRGBLikeDisplayProfile();
    // The file name has six parts between dashes, so the row reads "Office" and the description
    // "Office desc" is not shown.
    Put("domains/system/Office-2020-01-02-03-04.icc", pt::WithTags(display, pt::ExtraTags().Description("Office desc")));
    Put("domains/system/PrinterA.icc", pt::CmykPrinterProfile("Glossy Printer"));
    Put("domains/local/Maker.icc", pt::WithTags(display, pt::ExtraTags().Description("Morvaleen Display").Copyright("(c) MORVALEEN")));
    Put("domains/local/Tablet.icc",
        pt::WithTags(display, pt::ExtraTags().Description("Tablet Pro").Raw({Signature("MV04")})));
    Put("domains/user/Other.icc", pt::WithTags(display, pt::ExtraTags().Description("Other Display")));
    // 300 bytes that are no profile: the file must be left out of the list without an alert.
    Put("domains/user/broken.icc", std::string(300, 'x'));
    // The contents are those of a good display profile, so it is the leading dot that keeps this
    // one off the list.
    Put("domains/user/.hidden.icc", display);
    // A profile one folder down. It is listed while the domain filter is at 0, but not when the
    // user domain is picked by itself.
    Put("domains/user/sub/Deep.icc", pt::WithTags(display, pt::ExtraTags().Description("Deep Display")));
    // The lambda keeps a pointer to the fixture and builds the path at each call, so a test can
    // add or remove files between two refills.
    dialog->fHost.systemProfilesFolder = [this](int64_t code) {
      switch (code) {
        case -32766: return fw::FolderItem(Path("domains/system"));
        case -32765: return fw::FolderItem(Path("domains/local"));
        case -32763: return fw::FolderItem(Path("domains/user"));
        // Any other code gets an item that names no folder, which the fill has to pass over.
        default: return fw::FolderItem();
      }
    };
  }
  std::vector<std::string> Rows() const {
    std::vector<std::string> rows;
    for (int i = 0; i < dialog->ProfilesPopup()->RowCount(); ++i) rows.push_back(dialog->ProfilesPopup()->RowText(i));
    return rows;
  }
  // The count runs from the start of the test. Tests compare it with a running total, or with a
  // value saved beforehand, to show how often the handler ran.
  int Changes() const {
    return static_cast<int>(std::count(dialog->fHandlerCalls.begin(), dialog->fHandlerCalls.end(),
                                       std::string("ProfilesPopup_Change")));
  }
  // Seven labels, each with its box or pop-up, fourteen in all, so that a label left enabled
  // beside a disabled control is noticed.
  std::vector<fw::Control*> ProofingControls() const {
    SoftProofDialog& d = *dialog;
    return {d.PreviewLabel(),   d.PreviewBox(),          d.GamutWarningLabel(),       d.GamutWarningBox(),
            d.IntentLabel(),    d.IntentPopup(),         d.ProofingIntentLabel(),     d.ProofingIntentPopup(),
            d.BlackPointLabel(), d.BlackPointBox(),      d.SimulatePaperColorLabel(), d.SimulatePaperColorBox(),
            d.SimulateBlackInkLabel(), d.SimulateBlackInkBox()};
  }
  // Copies the generated working spaces (all, or those named) into a folder.
  fw::FolderItem WorkingSpaces(const std::vector<std::string>& names) const {
    // EXPECT is used in this helper because gtest's ASSERT macros return without a value and so
    // can't stand in a function that returns one.
    fw::FolderItem folder(Path("Defs"));
    EXPECT_TRUE(folder.CreateFolder());
    for (const std::string& n : names)
      EXPECT_TRUE(fw::FolderItem(WorkingSpaceFile(n)).CopyTo(folder.Child(n + ".icc")));
    return folder;
  }
};

TEST_F(ProfilePopups, TheFiltersAsATable) {
  // The order is system, local, user, with a subfolder's profile after its parent's. It is not
  // alphabetical. Other tests rely on it: row 4 is "Other Display" and row 5 is "Deep Display".
  const std::vector<std::string> all = {"Office",     "Glossy Printer", "Morvaleen Display",
                                        "Tablet Pro", "Other Display",  "Deep Display"};
  struct Case {
    // List indices of the three filter pop-ups, where 0 lets everything through. The name below is
    // matched anywhere in the row's text without regard to case, so "FFIC" finds "Office".
    int type, domain, creator;
    const char* name;
    std::vector<std::string> rows;
  };
  // The last row combines all four filters: domain 2 leaves "Morvaleen Display" and "Tablet Pro",
  // and type 1 then drops the tablet.
  const Case cases[] = {
      {0, 0, 0, "", all},
      {1, 0, 0, "", {"Office", "Morvaleen Display", "Other Display", "Deep Display"}},
      {2, 0, 0, "", {"Glossy Printer"}},
      {3, 0, 0, "", {"Tablet Pro"}},
      {0, 1, 0, "", {"Office", "Glossy Printer"}},
      {0, 2, 0, "", {"Morvaleen Display", "Tablet Pro"}},
      {0, 3, 0, "", {"Other Display"}},
      {0, 0, 1, "", {"Morvaleen Display"}},
      {0, 0, 2, "", {"Office", "Glossy Printer", "Tablet Pro", "Other Display", "Deep Display"}},
      {0, 0, 0, "display", {"Morvaleen Display", "Other Display", "Deep Display"}},
      {0, 0, 0, "FFIC", {"Office"}},
      {1, 2, 1, "MORV", {"Morvaleen Display"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.type << " " << c.domain << " " << c.creator << " '" << c.name << "'");
    // All four filters are set for each case, so nothing carries over from the one before. Their
    // handlers may refill on the way; the explicit fill afterwards makes the rows reflect the
    // complete set, even where no filter changed.
    dialog->TypeFilterPopup()->SetListIndex(c.type);
    dialog->DomainFilterPopup()->SetListIndex(c.domain);
    dialog->CreatorFilterPopup()->SetListIndex(c.creator);
    dialog->NameFilterField()->SetText(c.name);
    dialog->DoFillProfilesPopup();
    EXPECT_EQ(Rows(), c.rows);
    // The noun stays plural for a single row: "1 profiles".
    EXPECT_EQ(dialog->ProfilesPopup()->Tooltip(), Tooltip(std::to_string(c.rows.size()) + " profiles"));
    EXPECT_TRUE(dialog->ProfilesPopup()->Enabled());
  }
  EXPECT_TRUE(alerts.empty());
}

TEST_F(ProfilePopups, ARefillKeepsTheDeviceByNameAndChoosesOncePerRefill) {
  dialog->DoFillProfilesPopup();
  // No device has been chosen yet, so the first fill takes row 0 and runs the change handler once.
  EXPECT_EQ(dialog->ProfilesPopup()->ListIndex(), 0);
  EXPECT_EQ(Changes(), 1);
  dialog->ProfilesPopup()->SetListIndex(4);
  EXPECT_EQ(Changes(), 2);
  ASSERT_TRUE(dialog->fSoftProofProfile);
  EXPECT_EQ(dialog->fSoftProofProfile->Path(), Path("domains/user/Other.icc"));
  EXPECT_EQ(dialog->fLastSelectedProfileName, "Other Display");
  EXPECT_TRUE(dialog->IsDisplayProfile());
  EXPECT_FALSE(dialog->IsPrinterProfile());

  // With printers and tablets gone, "Other Display" moves from row 4 to row 2. Keeping the index
  // would pick another device, so the checks below hold only if the row is found by name.
  dialog->TypeFilterPopup()->SetListIndex(1);  // the filter's handler refills
  // The handler runs once for the refill, although the device stays the same.
  EXPECT_EQ(Changes(), 3);
  EXPECT_EQ(dialog->ProfilesPopup()->Text(), "Other Display");
  EXPECT_EQ(dialog->fSoftProofProfile->Path(), Path("domains/user/Other.icc"));
  // For a display device the intent and the paper colour are turned off, while the preview and the
  // proofing intent stay on.
  EXPECT_FALSE(dialog->IntentPopup()->Enabled());
  EXPECT_FALSE(dialog->SimulatePaperColorBox()->Enabled());
  EXPECT_TRUE(dialog->PreviewBox()->Enabled());
  EXPECT_TRUE(dialog->ProofingIntentPopup()->Enabled());

  // The device is no longer listed: row 0 becomes the device at once.
  dialog->fTransformSoftproofDirty = false;
  dialog->TypeFilterPopup()->SetListIndex(2);
  EXPECT_EQ(Changes(), 4);
  EXPECT_EQ(dialog->ProfilesPopup()->Text(), "Glossy Printer");
  EXPECT_TRUE(dialog->IsPrinterProfile());
  // The flag was cleared just before the filter changed, so finding it set shows that the new
  // device asked for a new transform.
  EXPECT_TRUE(dialog->fTransformSoftproofDirty);
  for (fw::Control* c : ProofingControls()) EXPECT_TRUE(c->Enabled()) << c->Name();

  // The name field's handler refills too.
  dialog->NameFilterField()->SetText("gloss");
  EXPECT_EQ(Changes(), 5);
  EXPECT_TRUE(alerts.empty());
}

// The device chosen last has no name before the first choice: a row
// without a name (a dated file name of an empty first part) is not it, so
// the first row is chosen; a named row is still chosen again by its name.
TEST_F(ProfilePopups, ARowWithoutANameIsNotTheDeviceChosenLast) {
  // Splitting at the dashes gives six parts, the first of them empty, so the row's text is "" and
  // equals the initial value of the last chosen name.
  Put("domains/user/-2020-01-02-03-04.icc", pt::SRGBLikeDisplayProfile("Dated"));
  ASSERT_EQ(dialog->fLastSelectedProfileName, "");
  dialog->DoFillProfilesPopup();
  const std::vector<std::string> rows = Rows();
  ASSERT_NE(std::find(rows.begin(), rows.end(), ""), rows.end());
  EXPECT_EQ(dialog->ProfilesPopup()->ListIndex(), 0);
  EXPECT_EQ(dialog->fLastSelectedProfileName, "Office");
  ASSERT_TRUE(dialog->fSoftProofProfile);
  EXPECT_EQ(dialog->fSoftProofProfile->Path(), Path("domains/system/Office-2020-01-02-03-04.icc"));

  // The remembered name differs from the row in case, and the row must still be found.
  dialog->fLastSelectedProfileName = "other display";
  dialog->DoFillProfilesPopup();
  EXPECT_EQ(dialog->ProfilesPopup()->Text(), "Other Display");
  EXPECT_TRUE(alerts.empty());
}

TEST_F(ProfilePopups, NothingListedShowsNoProfilesAndTurnsTheFourteenControlsOff) {
  dialog->DoFillProfilesPopup();
  // The chosen profile is held here so that the later comparison is of the same object, not merely
  // of an equal name.
  const auto device = dialog->fSoftProofProfile;
  ASSERT_TRUE(device);
  const int changes = Changes();
  dialog->NameFilterField()->SetText("zzz");
  // The message is an ordinary row of the pop-up, but nothing is selected: the index is -1 and the
  // pop-up is disabled.
  EXPECT_EQ(Rows(), std::vector<std::string>{"No Profiles"});
  EXPECT_EQ(dialog->ProfilesPopup()->ListIndex(), -1);
  EXPECT_FALSE(dialog->ProfilesPopup()->Enabled());
  EXPECT_EQ(dialog->ProfilesPopup()->Tooltip(), Tooltip("No Profiles"));
  for (fw::Control* c : ProofingControls()) EXPECT_FALSE(c->Enabled()) << c->Name();
  EXPECT_EQ(Changes(), changes) << "no device is chosen";
  EXPECT_EQ(dialog->fSoftProofProfile, device) << "the device is kept";
  EXPECT_EQ(dialog->fLastSelectedProfileName, "Office");

  // With no domain folders at all the same.
  dialog->NameFilterField()->SetText("");
  // The name filter has been emptied first. With "zzz" still in it the list would be empty anyway,
  // and the lack of folders would not be tested.
  dialog->fHost.systemProfilesFolder = nullptr;
  dialog->DoFillProfilesPopup();
  EXPECT_EQ(Rows(), std::vector<std::string>{"No Profiles"});
  EXPECT_TRUE(alerts.empty());
}

TEST_F(ProfilePopups, AChosenFileThatIsGoneOrUnreadableIsTold) {
  dialog->DoFillProfilesPopup();
  const auto first = dialog->fSoftProofProfile;
  // The file goes after the fill, so its row is still there to be chosen.
  std::filesystem::remove(Path("domains/user/Other.icc"));
  dialog->ProfilesPopup()->SetListIndex(4);
  EXPECT_EQ(alerts, std::vector<std::string>{"Error: can't find the selected profile."});
  // A missing file leaves the former device in place, unlike the unreadable file below, after
  // which there is no device.
  EXPECT_EQ(dialog->fSoftProofProfile, first);

  // The file still exists under its old name but is no longer a profile, which leads to the second
  // message and not the first.
  Put("domains/user/sub/Deep.icc", std::string(300, 'y'));
  dialog->ProfilesPopup()->SetListIndex(5);
  EXPECT_EQ(alerts.back(), "Error: can't open the selected profile.");
  EXPECT_FALSE(dialog->fSoftProofProfile);
}

TEST_F(ProfilePopups, TheWorkingSpacesInTheirOrderWithThePreferredOneSelected) {
  const std::vector<std::string> names = {"Adobe RGB (1998)", "Apple RGB", "ColorMatch RGB", "ProPhoto RGB",
                                          "sRGB IEC61966-2.1"};
  SoftProofDialog::Host host;
  host.workingSpacesFolder = WorkingSpaces(names);
  // The host has to be complete before this call. It also replaces the dialog, so the reference to
  // the pop-up is taken afterwards.
  Reopen(host);  // the opening fills the pop-up, preferring Adobe RGB
  fw::PopupMenu& popup = *dialog->WorkingSpacePopup();
  std::vector<std::string> rows;
  for (int i = 0; i < popup.RowCount(); ++i) rows.push_back(popup.RowText(i));
  EXPECT_EQ(rows, names);
  EXPECT_EQ(popup.ListIndex(), 0);
  ASSERT_TRUE(dialog->fRGBWorkingSpace);
  EXPECT_EQ(dialog->fRGBWorkingSpace->Name(), "Adobe RGB (1998)");
  EXPECT_EQ(dialog->fRGBWorkingSpaces.size(), 5u);
  dialog->DoFillWorkingSpacePopup();
  EXPECT_EQ(popup.RowCount(), 5) << "filled once";

  popup.SetListIndex(3);
  EXPECT_EQ(dialog->fRGBWorkingSpace->Name(), "ProPhoto RGB");
  EXPECT_TRUE(alerts.empty());
}

TEST_F(ProfilePopups, WorkingSpaceFallBacks) {
  struct Case {
    const char* name;
    std::vector<std::string> files;  // empty: no folder
    std::string preferred;
    std::vector<std::string> rows;
    int selected;
  };
  // The name is read from the built-in profile, so the table does not depend on its spelling.
  const std::string builtIn = Profile::BuiltInSRGB()->Name();
  // When no row contains the preferred name, sRGB is selected. With "Apple RGB" as the one file,
  // the built-in sRGB is added after it as row 1 and chosen. With "rgb" three rows match and the
  // last, row 2, wins.
  const Case cases[] = {
      {"no folder", {}, "Adobe RGB", {builtIn}, 0},
      {"no sRGB file", {"Apple RGB"}, "Adobe RGB", {"Apple RGB", builtIn}, 1},
      {"no row of the preferred name", {"Apple RGB", "sRGB IEC61966-2.1"}, "Wide", {"Apple RGB", "sRGB IEC61966-2.1"}, 1},
      {"the last of several matches", {"Apple RGB", "ProPhoto RGB", "sRGB IEC61966-2.1"}, "rgb",
       {"Apple RGB", "ProPhoto RGB", "sRGB IEC61966-2.1"}, 2},
      {"containment", {"ColorMatch RGB", "sRGB IEC61966-2.1"}, "colormatch", {"ColorMatch RGB", "sRGB IEC61966-2.1"}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The old dialog is gone before its folder is deleted and the preference is changed; the next
    // one reads both as it opens.
    dialog->Close();
    dialog.reset();
    // Otherwise the files copied for one case would still be listed in the next.
    std::filesystem::remove_all(Path("Defs"));
    // The opening reads the preferred name and fills the pop-up.
    Globals::gNewPrefs->SetValue("SoftProofWorkingSpaceName", c.preferred, true);
    SoftProofDialog::Host host;
    if (!c.files.empty()) host.workingSpacesFolder = WorkingSpaces(c.files);
    Reopen(host);
    EXPECT_EQ(dialog->fDefaultWorkingSpaceName, c.preferred);
    std::vector<std::string> rows;
    for (int i = 0; i < dialog->WorkingSpacePopup()->RowCount(); ++i)
      rows.push_back(dialog->WorkingSpacePopup()->RowText(i));
    EXPECT_EQ(rows, c.rows);
    EXPECT_EQ(dialog->WorkingSpacePopup()->ListIndex(), c.selected);
    ASSERT_TRUE(dialog->fRGBWorkingSpace);
    // Pop-up rows and fRGBWorkingSpaces run in parallel, so a row's index is also the index of its
    // profile.
    EXPECT_EQ(dialog->fRGBWorkingSpace, dialog->fRGBWorkingSpaces[static_cast<size_t>(c.selected)]);
    dialog->Close();
  }
  EXPECT_TRUE(alerts.empty()) << "a stand-in working space is no error";
}

TEST_F(ProfilePopups, TheElevenFlagsOfBuiltProfiles) {
  const std::string display = pt::SRGBLikeDisplayProfile();
  const uint32_t vcgt = Signature("vcgt"), mv03 = Signature("MV03"), mv04 = Signature("MV04");
  struct Case {
    const char* name;
    pt::ExtraTags tags;
    std::vector<int> set;  // 1-based flags expected true
  };
  const Case cases[] = {
      {"maker's display", pt::ExtraTags().Copyright("Copyright Morvaleen").Raw({vcgt, mv03}), {2, 9, 10, 11}},
      {"maker's tablet", pt::ExtraTags().Copyright("Copyright Morvaleen").Raw({vcgt, mv03, mv04}), {3, 9, 10, 11}},
      {"another maker's display", pt::ExtraTags().Copyright("Someone").Raw({vcgt, mv03}), {2, 11}},
      {"lower-case maker", pt::ExtraTags().Copyright("by morvaleen").Raw({}), {2, 9}},
      // The copyright is read as far as a name is, a few hundred characters.
      {"maker's copyright, a million characters long",
       pt::ExtraTags().Copyright("Copyright Morvaleen " + std::string(1 << 20, 'c')).Raw({}), {2, 9}},
      {"the maker named past the first million characters",
       pt::ExtraTags().Copyright(std::string(1 << 20, 'c') + " Morvaleen").Raw({}), {2}},
      {"input", pt::ExtraTags().Class(Signature("scnr")), {1}},
      {"printer", pt::ExtraTags().Class(kPrtr), {4}},
      {"link", pt::ExtraTags().Class(Signature("link")), {5}},
      {"abstract", pt::ExtraTags().Class(Signature("abst")), {6}},
      {"colour space", pt::ExtraTags().Class(Signature("spac")), {7}},
      {"named colour", pt::ExtraTags().Class(Signature("nmcl")), {8}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto p = Profile::FromBytes(pt::WithTags(display, c.tags));
    ASSERT_TRUE(p);
    // The array starts without values, so the call has to write all eleven, the false ones
    // included.
    bool f[11];
    SoftProofDialog::DoTestProfile(*p, f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7], f[8], f[9], f[10]);
    std::vector<int> set;
    for (int i = 0; i < 11; ++i)
      if (f[i]) set.push_back(i + 1);
    EXPECT_EQ(set, c.set);
  }
}

TEST_F(ProfilePopups, ShortNamesAndTheTitle) {
  const std::string bytes = pt::SRGBLikeDisplayProfile("The description");
  // Exactly six parts between dashes give the first part as the name. Two parts or seven fall back
  // to the description.
  struct Case {
    const char* file;
    std::string name;
  } cases[] = {
      {"Office-2020-01-02-03-04.icc", "Office"},
      {"A-B-C-D-E-F.icc", "A"},
      {"A-B.icc", "The description"},
      {"A-B-C-D-E-F-G.icc", "The description"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SoftProofDialog::GetNameFromDesc(Profile::FromFile(Put(c.file, bytes))), c.name) << c.file;
  // A profile made from bytes has no file name to split.
  EXPECT_EQ(SoftProofDialog::GetNameFromDesc(Profile::FromBytes(bytes)), "The description");
  // A description that gives no name: the file's name without its
  // extension, after the six parts' rule; nothing for a profile of no file.
  for (const Nameless& n : kNameless) {
    SCOPED_TRACE(n.what);
    const std::string nameless = pt::WithTags(bytes, pt::ExtraTags().RawDescription(n.tag));
    ASSERT_EQ(Profile::FromBytes(nameless)->Name(), "");
    // Just the last extension is removed, so ".v2" stays in the name.
    EXPECT_EQ(SoftProofDialog::GetNameFromDesc(Profile::FromFile(Put("No name.v2.icc", nameless))), "No name.v2");
    EXPECT_EQ(SoftProofDialog::GetNameFromDesc(Profile::FromFile(Put("N-B-C-D-E-F.icc", nameless))), "N");
    EXPECT_EQ(SoftProofDialog::GetNameFromDesc(Profile::FromBytes(nameless)), "");
  }
  EXPECT_EQ(SoftProofDialog::GetNameFromDesc(nullptr), "");
  // A file gone since it was opened: the description.
  const auto gone = Profile::FromFile(Put("X-B-C-D-E-F.icc", bytes));
  // The six parts would give "X" if the file were still there.
  std::filesystem::remove(Path("X-B-C-D-E-F.icc"));
  EXPECT_EQ(SoftProofDialog::GetNameFromDesc(gone), "The description");

  dialog->fDisplayProfile.reset();  // the screen has no profile
  dialog->DoUpdateTitle();
  EXPECT_EQ(dialog->Title(), "SoftProof");
  dialog->fShowDisplayProfileName = true;
  dialog->DoUpdateTitle();
  EXPECT_EQ(dialog->Title(), "SoftProof (? No display profile found ?)");
  // This is the copy that the loop at the top of the test put in the test folder, not the one in
  // the system domain.
  dialog->fDisplayProfile = Profile::FromFile(Path("Office-2020-01-02-03-04.icc"));
  dialog->DoUpdateTitle();
  EXPECT_EQ(dialog->Title(), "SoftProof (Office)");
  dialog->fShowDisplayProfileName = false;
  dialog->DoUpdateTitle();
  EXPECT_EQ(dialog->Title(), "SoftProof");

  // The device pop-up has not been filled in this test, so there is no device, and both questions
  // are answered with false.
  EXPECT_FALSE(dialog->IsDisplayProfile());
  EXPECT_FALSE(dialog->IsPrinterProfile());
  dialog->fSoftProofProfile = Profile::FromBytes(pt::WithTags(bytes, pt::ExtraTags().Class(Signature("scnr"))));
  EXPECT_FALSE(dialog->IsDisplayProfile());
  EXPECT_FALSE(dialog->IsPrinterProfile());
}

// A description of a million characters, or one that breaks its line or
// reorders it, names its profile in the pop-up and the title on one line of
// a few hundred characters; one that gives no name leaves its file to name
// the row.
TEST_F(ProfilePopups, EveryProfileIsNamedOnOneBoundedLine) {
  // The UTF-8 bytes of U+FFFD, which replaces a character that can't be shown on the line, and of
  // U+2026, which ends a name that was cut.
  const std::string mark = "\xEF\xBF\xBD", ellipsis = "\xE2\x80\xA6";
  const std::string display = pt::SRGBLikeDisplayProfile();
  const std::string longName = std::string(colorsync::kMostNameCharacters, 'L') + ellipsis;
  Put("domains/user/Long.icc", pt::WithTags(display, pt::ExtraTags().Description(std::string(1 << 20, 'L'))));
  Put("domains/user/Lines.icc", pt::WithTags(display, pt::ExtraTags().Description("two\nlines\r\tend")));
  // The count is in bytes: 3 for U+202E in UTF-8, 9 for "evil name" and 1 for the ending zero make
  // 13.
  Put("domains/user/Evil.icc", pt::WithTags(display, pt::ExtraTags().RawDescription(DescTag("\u202Eevil name", 13))));
  // Each control character gets a mark of its own, so "\r\t" becomes two.
  std::vector<std::string> expected = {longName, "two" + mark + "lines" + mark + mark + "end", mark + "evil name"};
  for (size_t i = 0; i < std::size(kNameless); ++i) {
    const std::string file = "Nameless " + std::to_string(i);
    Put("domains/user/" + file + ".icc", pt::WithTags(display, pt::ExtraTags().RawDescription(kNameless[i].tag)));
    expected.push_back(file);
  }
  dialog->DoFillProfilesPopup();
  const std::vector<std::string> rows = Rows();
  for (const std::string& name : expected) EXPECT_NE(std::find(rows.begin(), rows.end(), name), rows.end()) << name;
  EXPECT_EQ(std::find(rows.begin(), rows.end(), ""), rows.end()) << "no blank row";
  // A character takes at most 4 bytes in UTF-8, and the ellipsis adds 3.
  for (const std::string& row : rows) EXPECT_LE(row.size(), 4 * colorsync::kMostNameCharacters + 3);
  // The same name when Little CMS has read the description before.
  const auto read = Profile::FromFile(Path("domains/user/Lines.icc"));
  // Little CMS keeps a tag it has parsed with the open profile. Reading it first puts the profile
  // in that state, and the name must not differ from the one taken from a tag not yet parsed.
  ASSERT_NE(cmsReadTag(read->Handle(), cmsSigProfileDescriptionTag), nullptr);
  EXPECT_EQ(SoftProofDialog::GetNameFromDesc(read), "two" + mark + "lines" + mark + mark + "end");
  dialog->fShowDisplayProfileName = true;
  dialog->fDisplayProfile = Profile::FromFile(Path("domains/user/Long.icc"));
  dialog->DoUpdateTitle();
  EXPECT_EQ(dialog->Title(), "SoftProof (" + longName + ")");
}

// A name at the bound, without a blank, would open the device list as wide
// as the screen: it opens no wider than the window (the row cut with an
// ellipsis, its text whole); without that the list is wider.
TEST_F(ProfilePopups, TheDeviceListIsNoWiderThanTheWindow) {
  // Exactly as many characters as a name may have, so it is not shortened and the row can be
  // looked up by the whole name.
  const std::string name(colorsync::kMostNameCharacters, 'W');
  Put("domains/user/Wide.icc", pt::WithTags(pt::SRGBLikeDisplayProfile(), pt::ExtraTags().Description(name)));
  dialog->Show();
  dialog->DoFillProfilesPopup();
  fw::PopupMenu& popup = *dialog->ProfilesPopup();
  popup.SetVisible(true);  // shown with an image
  const std::vector<std::string> rows = Rows();
  ASSERT_NE(std::find(rows.begin(), rows.end(), name), rows.end());
  EXPECT_TRUE(popup.ListWithinWindow());
  EXPECT_LE(fw::testing::GrabOpenRows(popup).Width(), dialog->Width());
  EXPECT_EQ(Rows(), rows) << "the rows' texts stay whole";
  // The same rows without the limit must come out wider than the window; otherwise the check above
  // would pass with a name too short to need it.
  popup.SetListWithinWindow(false);
  EXPECT_GT(fw::testing::GrabOpenRows(popup).Width(), dialog->Width()) << "the control";
}

TEST_F(ProfilePopups, TheDisplaysProfileFileFromItsStoreEntry) {
  EXPECT_FALSE(dialog->DoGetDisplayProfileFolderItem().IsValid()) << "the virtual display starts without one";
  const std::string path = Put("display.icc", pt::WideGamutDisplayProfile());
  // The display is found from the window's rectangle, so the profile is set for the screen the
  // dialog is on.
  const auto id = quadrel::DisplayIDForWindow(dialog->Left(), dialog->Top(), dialog->Width(), dialog->Height());
  ASSERT_TRUE(quadrel::SetProfile(id, path));
  const fw::FolderItem item = dialog->DoGetDisplayProfileFolderItem();
  ASSERT_TRUE(item.IsValid());
  EXPECT_TRUE(item.Exists());
  EXPECT_EQ(Profile::FromFile(item.Path())->Name(), "Test wide-gamut display");
}

TEST_F(ProfilePopups, PictureToDrawAndTheSourceWhileBlackingOut) {
  EXPECT_TRUE(dialog->PictureToDraw().IsNil());
  dialog->OurSoftProofCanvas()->fPreviewPicture = fw::Picture(3, 3);
  EXPECT_FALSE(dialog->PictureToDraw().IsNil());
  dialog->fOriginalImageMBS = std::make_shared<image::LargePicture>(2, 2);
  EXPECT_EQ(dialog->PictureToDrawMBS(), dialog->fOriginalImageMBS);
  dialog->fIsBlackingOutPreviews = true;
  // The original image is still set, so it is the flag alone that withholds it.
  EXPECT_EQ(dialog->PictureToDrawMBS(), nullptr);
}

}  // namespace
