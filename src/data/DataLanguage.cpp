#include "data/DataLanguage.h"

#include <cstdlib>

#include "engine/io/Resources.h"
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
    engine::Catalogue::Use(language);
}
