// The game in every language it ships: each screen's texts fit their boxes and have all their letters,
// the chosen language survives a relaunch, the desktop's LANGUAGE is followed without its locale, and a
// language whose font is missing stays English with one line.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "base/UIDialog.h"
#include "controller/ScreenAutomation.h"
#include "data/DataLanguage.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/FontCache.h"
#include "engine/text/Catalogue.h"
#include "engine/text/Language.h"
#include "engine/text/Utf8.h"
#include "engine/ui/FrameBuilder.h"
#include "engine/ui/Text.h"
#include "support/GameHarness.h"

namespace {
// Sets an environment variable for one scope.
class ScopedEnv {
public:
    // A null `value` unsets the variable for the scope. The name is copied into `name_`, so the
    // destructor does not depend on the caller's pointer.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // Copied before the change below, because `setenv` may invalidate the pointer that
        // `getenv` returned.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    // Guards in one scope undo themselves in reverse order, and one declared before a
    // `GameHarness` outlives it.
    ~ScopedEnv() {
        if (old_)
            ::setenv(name_.c_str(), old_->c_str(), 1);
        else
            ::unsetenv(name_.c_str());
    }

private:
    std::string name_;
    // Empty when the variable was not set at all, which differs from set to an empty string: the
    // first is unset again, the second restored.
    std::optional<std::string> old_;
};

const std::filesystem::path kLocale = std::filesystem::path(TILESTACK_TEST_ASSETS) / ".." / "locale";

// Keeps the order of `Shipped()`. English is left out, and so is a language without a compiled
// catalogue, so a build without catalogues returns an empty list and the tests that need one skip.
std::vector<std::string> ShippedWithCatalogue() {
    std::vector<std::string> languages;
    for (const auto& info : engine::Language::Shipped())
        if (std::string(info.code) != "en" && std::filesystem::exists(kLocale / info.code / "LC_MESSAGES" / "tilestack.mo"))
            languages.push_back(info.code);
    return languages;
}

// At least four digits: 'A' gives U+0041, while 0x1F600 gives U+1F600. The longest result, eight
// digits, takes 11 bytes with its terminator, so 16 are enough.
std::string Hex(char32_t c) {
    char text[16];
    std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(c));
    return text;
}

// Draws a frame at the desktop's size and lists every text drawn in it that does not fit its box or has
// a letter its font lacks.
void CheckTexts(const std::string& where, std::vector<std::string>& faults) {
    // Must come first: the sizes, boxes and missing glyphs read below are those of the frame built
    // here.
    engine::FrameBuilder::Build(1280, 800);
    for (engine::Text* text : engine::SceneManager::FindObjectsOfType<engine::Text>(false)) {
        // A text not drawn in this frame still holds the measurements of an earlier one, or none,
        // so it is passed over.
        if (text->text.empty() || text->drawnFrame() != engine::Time::frameCount()) continue;
        const std::string at = where + ": " + text->gameObject()->Path() + " \"" + text->text.substr(0, 60) + "\"";
        if (!text->fitsBox())
            faults.push_back(at + " is " + std::to_string(text->drawnSize().x) + " x " + std::to_string(text->drawnSize().y) +
                             " in a box of " + std::to_string(text->drawnBox().w) + " x " + std::to_string(text->drawnBox().h));
        for (char32_t c : text->missingGlyphs()) faults.push_back(at + " has no glyph for " + Hex(c));
    }
}

// Every dialog of the main scene shown in turn over the home screen, then a board.
std::vector<std::string> VisitScreens(const std::string& language) {
    std::vector<std::string> faults;
    // Set before the harness is made, since the language is expected to be in force as soon as the
    // game is up.
    ScopedEnv env("LANGUAGE", language.c_str());
    GameHarness h;
    // EXPECT, not ASSERT: a fatal assertion returns without a value, which a function returning a
    // vector cannot do.
    EXPECT_EQ(engine::Catalogue::Language(), language);
    h.Advance(1);
    CheckTexts(language + " first screen", faults);
    engine::GameObject* canvas = engine::SceneManager::FindPath("Canvas");
    // Names are gathered first, so that the loop below does not walk `children()` while dialogs
    // open and close.
    std::vector<std::string> dialogs;
    for (const auto& child : canvas->children())
        if (child->GetComponent<UIDialog>()) dialogs.push_back(child->name);
    for (const std::string& name : dialogs) {
        // `Show` returns an empty string on success. A dialog that cannot be shown this way is
        // skipped and does not count as a fault.
        if (!ScreenAutomation::Show(name).empty()) continue;
        h.Advance(1);
        CheckTexts(language + " " + name, faults);
        // Closed before the next one is shown, so each check sees one dialog over the home screen.
        // `IsShow` leaves alone a dialog that is no longer open.
        if (engine::GameObject* object = engine::SceneManager::FindPath("Canvas/" + name))
            if (UIDialog* dialog = object->GetComponent<UIDialog>(); dialog && dialog->IsShow())
                dialog->Close(false, false, nullptr);
        h.Advance(0.5);
    }
    h.Play(Define::GameMode::normal, 1, 1);
    h.Advance(1);
    CheckTexts(language + " board", faults);
    return faults;
}

TEST(LanguagesFlowTest, EveryScreenInEveryLanguageFitsItsBoxesWithEveryLetter) {
    std::vector<std::string> languages = {"en", engine::Catalogue::kPseudo};
    for (const std::string& code : ShippedWithCatalogue()) {
        // Without a font the game would stay English and the language check in `VisitScreens`
        // would fail, so the language is skipped with a note.
        if (!engine::FontCache::Draws(engine::Language::Of(code).name)) {
            std::cout << "skipping " << code << ": no installed font draws its letters (fonts-noto-cjk)\n";
            continue;
        }
        languages.push_back(code);
    }
    for (const std::string& language : languages) {
        // Each visit starts a game of its own. Faults are collected and reported as one failure
        // per language, so a single run lists them all.
        std::vector<std::string> faults = VisitScreens(language);
        std::string list;
        for (const auto& f : faults) list += "\n  " + f;
        EXPECT_TRUE(faults.empty()) << faults.size() << " texts do not fit or lack letters in " << language << ":" << list;
    }
}

TEST(LanguagesFlowTest, TheChosenLanguageIsKeptAcrossARelaunch) {
    const auto shipped = ShippedWithCatalogue();
    if (std::find(shipped.begin(), shipped.end(), "de") == shipped.end()) GTEST_SKIP() << "no German catalogue built";
    // Stays "en" through the relaunch, so German afterwards can only come from the stored choice,
    // which therefore wins over LANGUAGE.
    ScopedEnv env("LANGUAGE", "en");
    GameHarness h;
    ASSERT_EQ(engine::Catalogue::Language(), "en");
    DataLanguage::Instance()->Choose("de");
    h.Relaunch();
    EXPECT_EQ(engine::Catalogue::Language(), "de");
    EXPECT_EQ(DataLanguage::Instance()->Chosen(), "de");
    engine::GameObject* play = h.Find("Canvas/UIHome/Content/Play/Text");
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->GetComponent<engine::Text>()->text, "Spielen");
    // Back to the system's language, which the desktop says is English.
    DataLanguage::Instance()->Choose("");
    h.Relaunch();
    EXPECT_EQ(engine::Catalogue::Language(), "en");
}

TEST(LanguagesFlowTest, TheOptionsLanguageButtonStepsThroughTheLanguagesAndRebuildsTheScreens) {
    const auto shipped = ShippedWithCatalogue();
    if (std::find(shipped.begin(), shipped.end(), "ar") == shipped.end()) GTEST_SKIP() << "no Arabic catalogue built";
    ScopedEnv env("LANGUAGE", "en");
    GameHarness h;
    ASSERT_TRUE(ScreenAutomation::Show("UIOption").empty());
    h.Advance(1);
    engine::GameObject* label = h.Find("Canvas/UIOption/Panel/Language/Text");
    ASSERT_NE(label, nullptr);
    // With nothing chosen, the label names the system's language in brackets, here taken from
    // LANGUAGE.
    EXPECT_EQ(label->GetComponent<engine::Text>()->text, "System (English)");
    // The system's, then English, then the first other language of the list: Arabic.
    h.Tap("Canvas/UIOption/Panel/Language");
    EXPECT_EQ(DataLanguage::Instance()->Chosen(), "en");
    // The tap started the scenes again; the new options button is tapped once they are up.
    auto homeText = [&]() -> std::string {
        engine::GameObject* play = h.Find("Canvas/UIHome/Content/Play/Text");
        return play && play->activeInHierarchy() ? play->GetComponent<engine::Text>()->text : std::string();
    };
    // Steps until the home screen has a text, at most 3000 times, so a start that never finishes
    // fails the next line instead of hanging.
    for (int frame = 0; frame < 3000 && homeText().empty(); ++frame) h.Step();
    ASSERT_EQ(homeText(), "Play");
    ASSERT_TRUE(ScreenAutomation::Show("UIOption").empty());
    h.Advance(1);
    h.Tap("Canvas/UIOption/Panel/Language");
    EXPECT_EQ(DataLanguage::Instance()->Chosen(), "ar");
    EXPECT_EQ(engine::Catalogue::Language(), "ar");
    // Waits for the Arabic word itself: any text would not do, as the English home screen may
    // still answer "Play".
    for (int frame = 0; frame < 3000 && homeText() != "العب"; ++frame) h.Step();
    EXPECT_EQ(homeText(), "العب");
    DataLanguage::Instance()->Choose("");
}

TEST(LanguagesFlowTest, LanguageIsFollowedWithoutItsLocaleGenerated) {
    const auto shipped = ShippedWithCatalogue();
    if (std::find(shipped.begin(), shipped.end(), "de") == shipped.end()) GTEST_SKIP() << "no German catalogue built";
    // The C library cannot take the locale: the game does not ask it.
    const bool generated = std::setlocale(LC_MESSAGES, "de_DE.UTF-8") != nullptr;
    // A successful probe above has changed the process's locale. Resetting it makes the test run
    // alike whether or not the German locale is generated.
    std::setlocale(LC_ALL, "C");
    if (generated) std::cout << "de_DE.UTF-8 is generated here; the game does not use it either way\n";
    ScopedEnv language("LANGUAGE", "de");
    ScopedEnv lang("LANG", "de_DE.UTF-8");
    GameHarness h;
    EXPECT_EQ(engine::Catalogue::Language(), "de");
    engine::GameObject* play = h.Find("Canvas/UIHome/Content/Play/Text");
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->GetComponent<engine::Text>()->text, "Spielen");
}

TEST(LanguagesFlowTest, ALanguageWithoutItsFontStaysEnglishWithOneLine) {
    const auto shipped = ShippedWithCatalogue();
    if (std::find(shipped.begin(), shipped.end(), "ja") == shipped.end()) GTEST_SKIP() << "no Japanese catalogue built";
    // A fontconfig that knows DejaVu Sans alone.
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("tilestack-fonts-" + std::to_string(::getpid()));
    // The process id in the name keeps test processes running at the same time out of each other's
    // folder.
    std::filesystem::create_directories(dir / "fonts");
    for (bool bold : {false, true}) {
        // Asked before FONTCONFIG_FILE is redirected below, while the installed fonts can still be
        // found.
        const auto file = engine::FontCache::File(bold);
        if (file.empty()) GTEST_SKIP() << "DejaVu Sans is not installed";
        std::filesystem::copy_file(file, dir / "fonts" / file.filename(), std::filesystem::copy_options::overwrite_existing);
    }
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before fontconfig reads it. The cache folder lies inside `dir` and is removed with it.
    std::ofstream(dir / "fonts.conf") << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig>\n"
                                      << "  <dir>" << (dir / "fonts").string() << "</dir>\n  <cachedir>" << (dir / "cache").string()
                                      << "</cachedir>\n</fontconfig>\n";
    ScopedEnv config("FONTCONFIG_FILE", (dir / "fonts.conf").c_str());
    ScopedEnv language("LANGUAGE", "ja");
    // Drops fonts found by earlier tests, which would otherwise hide the new configuration.
    engine::FontCache::Clear();
    {
        // Created before the game so that it catches lines logged during the start. The block ends
        // both before the fonts are cleared and their files deleted.
        engine::LogCapture log;
        GameHarness h;
        EXPECT_EQ(engine::Catalogue::Language(), "en");
        // Exactly one: a line for each text or each lookup would fail here.
        EXPECT_EQ(log.Count("no installed font draws"), 1u);
        EXPECT_EQ(log.Count("fonts-noto-cjk"), 1u);
        engine::GameObject* play = h.Find("Canvas/UIHome/Content/Play/Text");
        ASSERT_NE(play, nullptr);
        EXPECT_EQ(play->GetComponent<engine::Text>()->text, "Play");
    }
    // Cleared before the folder goes, so the cache keeps nothing that was loaded from the deleted
    // files.
    engine::FontCache::Clear();
    std::filesystem::remove_all(dir);
}
}  // namespace
