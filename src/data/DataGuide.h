#pragma once
// Whether the player has closed the how-to-play guide once, under the key "GuideClosed": after that it
// opens only when asked for.
#include "base/GameSaveData.h"
#include "base/Singleton.h"

struct DataGuideSave {
    bool closedOnce = false;
    bool operator==(const DataGuideSave&) const = default;
};
TS_JSON_RECORD(DataGuideSave, closedOnce)

class DataGuide : public Singleton<DataGuide> {
public:
    static constexpr const char* keyData = "GuideClosed";

    void Awake() override;
    bool ClosedOnce() const { return dataSave_.closedOnce; }
    void SetClosed();

private:
    DataGuideSave dataSave_;
};
