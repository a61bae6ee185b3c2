/*
 * Builds a board record from a catalogue entry: the installed state is read once at creation, the
 * icon stays empty when none is given, and the link gets the game's identifier as its source.
 */
#include "ads/AdRewardSave.h"

#include "ads/SelfAdIconData.h"
#include "ads/SelfAdUnitData.h"
#include "base/Utils.h"
#include "engine/Application.h"

AdRewardSave::AdRewardSave(const SelfAdUnitData& ad, const SelfAdIconData* adIconData)
    : appId(ad.id),
      state(Utils::IsPackageInstalled(ad.id) ? APP_STATE_INSTALLED : APP_STATE_NOT_INTALL),
      title(ad.title),
      desc(ad.desc),
      url(MoreUrl(ad.url)),
      icon(adIconData ? adIconData->iconUrl : ""),
      reward(ad.reward) {}

std::string AdRewardSave::MoreUrl(const std::string& url) {
    return SelfAdUnitData::AppendQuery(url, std::string("utm_source=") + engine::Application::kIdentifier + "&utm_campaign=more");
}
