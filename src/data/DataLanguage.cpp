#include "data/DataLanguage.h"

#include <cstdlib>

#include "engine/io/Resources.h"
#include "engine/render/FontCache.h"
#include "engine/text/Catalogue.h"
#include "engine/text/Language.h"

namespace {
// Beside the content folder: <build>/locale in a build tree, <prefix>/share/locale when installed; then
// the system's own folder.
void FindCatalogues() {
    std::vector<std::filesystem::path> folders;
    const auto& root = engine::Resources::Root();
    if (!root.empty()) folders.push_back((root / ".." / "locale").lexically_normal());
    folders.emplace_back("/usr/share/locale");
    engine::Catalogue::SetFolders(std::move(folders));
}
}  // namespace

void DataLanguage::Awake() {
    if (auto stored = GameSaveData::Instance()->Load<DataLanguageSave>(SaveName)) save = *stored;
    if (!save.language.empty() && !engine::Language::IsShipped(save.language)) {
        engine::Log::Warning("DataLanguage: no language " + engine::Log::Outside(save.language) +
                             " is shipped; the system's is used");
        save.language.clear();
    }
    Apply();
}

std::string DataLanguage::SystemLanguage() {
    for (const std::string& code : engine::Language::Wanted([](const char* name) { return std::getenv(name); })) {
        if (code == engine::Catalogue::kPseudo) return code;   // the lengthened English, for trying the screens
        if (code == "en" || code.rfind("en_", 0) == 0) return "en";
        const engine::Language::Info& info = engine::Language::Of(code);
        if (std::string(info.code) != "en") return info.code;
    }
    return "en";
}

void DataLanguage::Choose(const std::string& language) {
    save.language = engine::Language::IsShipped(language) ? language : std::string();
    GameSaveData::Instance()->Save(SaveName, save);
    Apply();
}

void DataLanguage::Apply() {
    FindCatalogues();
    const std::string language = save.language.empty() ? SystemLanguage() : save.language;
    engine::Log::Info("DataLanguage: " + (save.language.empty() ? "the system's language, " + language : language));
    // A missing or damaged catalogue leaves English, with its one line.
    if (!engine::Catalogue::Use(language)) return;
    // So does a language whose letters no installed font has (Japanese without fonts-noto-cjk): its own
    // name stands for its letters.
    const engine::Language::Info& info = engine::Language::Of(language);
    if (!engine::FontCache::Draws(info.name)) {
        engine::Log::Error(std::string("DataLanguage: no installed font draws ") + info.name + " (" + language +
                           "); the Chinese and Japanese texts need the Debian package " + engine::FontCache::kCjkPackage +
                           "; texts stay English");
        engine::Catalogue::Use("en");
    }
}
