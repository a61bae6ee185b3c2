/*
 * Loads the two switches, or stores the defaults when nothing can be loaded; each change is
 * written to the save store at once.
 */
#include "data/DataSetting.h"

void DataSetting::Awake() {
    if (auto stored = GameSaveData::Instance()->Load<DataSettingSave>(SaveName)) {
        save = *stored;
        return;
    }
    save = DataSettingSave();
    Save();
}

void DataSetting::Save() { GameSaveData::Instance()->Save(SaveName, save); }

void DataSetting::SetGameSound(bool soun) {
    save.sound = soun;
    Save();
}

void DataSetting::SetGameMusic(bool mus) {
    save.music = mus;
    Save();
}
