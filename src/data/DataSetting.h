#pragma once
// The player's two sound switches, sound effects and music. One record in the save store.
#include "base/GameSaveData.h"
#include "base/Singleton.h"

struct DataSettingSave {
    bool sound = true;
    bool music = true;
    bool operator==(const DataSettingSave&) const = default;
};
TS_JSON_RECORD(DataSettingSave, sound, music)

class DataSetting : public Singleton<DataSetting> {
public:
    static constexpr const char* SaveName = "DataSettingSave";

    DataSettingSave save;

    // Loads the record; only a missing (or unreadable) one is written, with both switches on.
    void Awake() override;

    bool GetGameSound() const { return save.sound; }
    bool GetGameMusic() const { return save.music; }
    void SetGameSound(bool soun);
    void SetGameMusic(bool mus);

private:
    void Save();
};
