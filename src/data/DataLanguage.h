#pragma once
// The language the player chose in the options, kept under a key of its own: empty for the system's
// (the desktop's LANGUAGE, LC_ALL, LC_MESSAGES or LANG), else a shipped language's code. Its Awake puts
// the catalogue of that language in use, before any screen is built.
#include <string>

#include "base/GameSaveData.h"
#include "base/Singleton.h"

struct DataLanguageSave {
    std::string language;
    bool operator==(const DataLanguageSave&) const = default;
};
TS_JSON_RECORD(DataLanguageSave, language)

class DataLanguage : public Singleton<DataLanguage> {
public:
    static constexpr const char* SaveName = "DataLanguageSave";

    DataLanguageSave save;

    void Awake() override;

    // The stored choice ("" for the system's).
    const std::string& Chosen() const { return save.language; }
    // Stores the choice and puts its catalogue in use; screens built afterwards are in it.
    void Choose(const std::string& language);
    // The language the system asks for, as a shipped language's code ("en" when it asks for none).
    static std::string SystemLanguage();

private:
    void Apply();
};
