/*
 * Loads the guide's flag, falling back to an unset record that is not written back; only the first
 * close is saved, later ones return early.
 */
#include "data/DataGuide.h"

#include "engine/core/Log.h"

void DataGuide::Awake() {
    std::string error;
    auto stored = GameSaveData::Instance()->Load<DataGuideSave>(keyData, &error);
    if (!stored && !error.empty()) engine::Log::Error("GuideClosed: the stored record is unreadable (" + error + "), starting afresh");
    dataSave_ = stored.value_or(DataGuideSave());
}

void DataGuide::SetClosed() {
    if (dataSave_.closedOnce) return;
    dataSave_.closedOnce = true;
    GameSaveData::Instance()->Save(keyData, dataSave_);
}
