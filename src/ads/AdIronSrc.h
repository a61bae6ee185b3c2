#pragma once
// ironSource: a placeholder source that never has an ad.
#include "ads/AdBase.h"

class AdIronSrc : public AdBase {
public:
    std::string ToString() const override { return "ironsrc"; }
};
