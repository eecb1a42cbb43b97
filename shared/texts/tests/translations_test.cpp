// The getters over the framework's lookup, with translation files written
// by the tests.

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>

#include "texts/DialogStrings.h"
#include "texts/HistoryStrings.h"
#include "texts/QVN_21_Strings.h"
#include "texts/STRs.h"
#include "texts/Vask3_10_Strings.h"
#include "texts/Vask3_10_WizardStrings.h"
#include "texts/texts.h"
#include "translations_fixture.h"

namespace {

using TranslationsTest = texts::testing::TextsTest;

TEST_F(TranslationsTest, WithoutTranslationsEveryGetterGivesItsEnglishDefault) {
    // French is asked for but no fr.json exists, so this covers a missing file and not merely a
    // missing setting.
    setenv("LANGUAGE", "fr", 1);
    for (const texts::Constant& c : texts::Constants())
        EXPECT_EQ(texts::IsForwarder(c) ? c.forward() : c.get({}), texts::EnglishOf(c)) << c.key;
    EXPECT_EQ(STRs::IDS_PrefsFileName(), "Preferences.xml");
    EXPECT_EQ(QVN_21_Strings::kLanguage(), "ENU");
}

TEST_F(TranslationsTest, EveryGetterLooksUpItsOwnKeyAndForwardersTheirTargets) {
    std::map<std::string, std::string> fr;
    // Each key gets a translation that names the key itself, so a getter that looks up a
    // neighbour's key returns a visibly wrong text.
    for (const texts::Constant& c : texts::Constants()) fr[std::string(c.key)] = "fr " + std::string(c.key);
    fr["STRs.IDS_PrefsFileName"] = "Préférences.xml";
    // This text takes a translation only if it is three capital ASCII letters, so the generated
    // "fr ..." value would be refused and the comparison below would fail.
    fr["QVN_21_Strings.kLanguage"] = "FRA";
    Write("fr", fr);
    // The setting carries a region and an encoding, yet has to lead to fr.json.
    setenv("LANGUAGE", "fr_FR.UTF-8", 1);
    for (const texts::Constant& c : texts::Constants()) {
        if (texts::IsForwarder(c)) {
            // target is an index into the flat list. The expected text is stored under the
            // target's own key, so a forwarder that points at another forwarder would fail here.
            const texts::Constant& target = texts::Constants()[static_cast<std::size_t>(c.target)];
            EXPECT_EQ(c.forward(), fr[std::string(target.key)]) << c.key;
        } else {
            EXPECT_EQ(c.get({}), fr[std::string(c.key)]) << c.key;
            EXPECT_EQ(c.get("fr"), fr[std::string(c.key)]) << c.key;
            // Asking for English gives the default even while French is the running language.
            EXPECT_EQ(c.get("en"), c.english) << c.key;
        }
    }
}

TEST_F(TranslationsTest, ExplicitLanguageWinsOverTheRunningOne) {
    Write("fr", {{"Vask3_10_Strings.IDS_UntitledTarget", "Sans titre.tgt"}, {"DialogStrings.IDS_OK", "Valider"}});
    Write("de", {{"DialogStrings.IDS_OK", "Bestätigen"}});
    setenv("LANG", "de_DE.UTF-8", 1);
    EXPECT_EQ(DialogStrings::IDS_OK(), "Bestätigen");
    EXPECT_EQ(DialogStrings::IDS_OK("fr"), "Valider");
    EXPECT_EQ(Vask3_10_Strings::IDS_UntitledTarget("fr"), "Sans titre.tgt");
    // German is running and its file lacks this key, so the answer is the English default; the
    // French file is not consulted.
    EXPECT_EQ(Vask3_10_Strings::IDS_UntitledTarget(), "Untitled.tgt");
    EXPECT_EQ(DialogStrings::IDS_Cancel("fr"), "Cancel");
    // A named language without a file falls back to English and not to the running German, which
    // would give "Bestätigen".
    EXPECT_EQ(DialogStrings::IDS_OK("ja"), "OK");
    EXPECT_EQ(DialogStrings::IDS_OK("pt_BR"), "OK");
}

TEST_F(TranslationsTest, ForwardersIgnoreTranslationsUnderTheirOwnKey) {
    // The first two entries use the forwarders' own keys and must have no effect; the third uses
    // the key IDS_UncorrectedColor forwards to, and does show through it.
    Write("fr", {{"Vask3_10_Strings.IDS_Native", "clé du renvoi"},
                 {"Vask3_10_WizardStrings.IDS_TGT_AmbientLight", "clé du renvoi"},
                 {"Vask3_10_StringsCHANGED.IDS_UncorrectedColor_T5", "Ne pas corriger"}});
    setenv("LANGUAGE", "fr", 1);
    EXPECT_EQ(Vask3_10_Strings::IDS_Native(), "Do Not Adjust");
    EXPECT_EQ(Vask3_10_Strings::IDS_UncorrectedColor(), "Ne pas corriger");
    EXPECT_EQ(Vask3_10_WizardStrings::IDS_TGT_AmbientLight(), "Room Light");
    EXPECT_EQ(Vask3_10_Strings::IDS_TEXT_CRT_BrightnessTarget(), Vask3_10_Strings::IDS_TEXT_CRT());
    EXPECT_EQ(Vask3_10_Strings::IDS_DefaultTargetPROJECTOR(), "2.2");
    EXPECT_EQ(Vask3_10_Strings::IDS_DefaultTargetLCD(), "2.2-6500 120 - default");
}

// A translation that is refused shows as the English default in expected; an accepted one comes
// back unchanged.
struct Accepted {
    const char* key;
    std::string translation;
    const char* expected;
};
// File names may hold non-ASCII letters but no path separator, and ".", ".." and the empty name
// are refused. The name with a NUL needs its length of 10 spelled out (5 + 1 + 4), or the string
// would end at "Prefs". In the last row É takes two bytes, and it is no ASCII capital.
const Accepted kAccepted[] = {
    {"STRs.IDS_PrefsFileName", "Einstellungen.xml", "Einstellungen.xml"},
    {"STRs.IDS_PrefsFileName", "Pr\u00e9f\u00e9rences.xml", "Pr\u00e9f\u00e9rences.xml"},
    {"STRs.IDS_PrefsFileName", "../../.config/autostart/x.desktop", "Preferences.xml"},
    {"STRs.IDS_PrefsFileName", "/etc/passwd", "Preferences.xml"},
    {"STRs.IDS_PrefsFileName", "sub/Preferences.xml", "Preferences.xml"},
    {"STRs.IDS_PrefsFileName", ".", "Preferences.xml"},
    {"STRs.IDS_PrefsFileName", "..", "Preferences.xml"},
    {"STRs.IDS_PrefsFileName", "", "Preferences.xml"},
    {"STRs.IDS_PrefsFileName", std::string("Prefs\0.xml", 10), "Preferences.xml"},
    {"QVN_21_Strings.kLanguage", "FRA", "FRA"},
    {"QVN_21_Strings.kLanguage", "fra", "ENU"},
    {"QVN_21_Strings.kLanguage", "FR", "ENU"},
    {"QVN_21_Strings.kLanguage", "FRAN", "ENU"},
    {"QVN_21_Strings.kLanguage", "F1A", "ENU"},
    {"QVN_21_Strings.kLanguage", "../", "ENU"},
    {"QVN_21_Strings.kLanguage", "", "ENU"},
    {"QVN_21_Strings.kLanguage", "\xc3\x89NU", "ENU"},
};

TEST_F(TranslationsTest, TextsThatNameFilesOrCodesAcceptOnlySafeTranslations) {
    for (const Accepted& a : kAccepted) {
        // Each round replaces the whole fr.json and reloads it, so no earlier row can influence
        // the result.
        Write("fr", {{a.key, a.translation}});
        EXPECT_EQ(texts::Find(a.key)->get("fr"), a.expected) << a.key << " <- " << a.translation;
    }
    // The same checks must hold when the language comes from the environment and not from the
    // argument, so the getters are called without one below.
    Write("de", {{"STRs.IDS_PrefsFileName", "../x.xml"}, {"QVN_21_Strings.kLanguage", "de"},
                 {"HistoryStrings.IDS_Hostname", "rm -rf /"}});
    setenv("LANGUAGE", "de", 1);
    EXPECT_EQ(STRs::IDS_PrefsFileName(), "Preferences.xml");
    EXPECT_EQ(QVN_21_Strings::kLanguage(), "ENU");
    // Other texts are not checked: the command word is plain text to its callers.
    EXPECT_EQ(HistoryStrings::IDS_Hostname(), "rm -rf /");
}

TEST_F(TranslationsTest, ABadTranslationFileMeansEnglish) {
    // The object breaks off after a comma. The file is dropped as a whole, so even the complete
    // pair in front of the break is not used.
    WriteRaw("fr", "{\"DialogStrings.IDS_OK\": \"Valider\",");
    setenv("LANGUAGE", "fr", 1);
    EXPECT_EQ(DialogStrings::IDS_OK("fr"), "OK");
    EXPECT_EQ(QVN_21_Strings::kLanguage(), "ENU");
}

}  // namespace
