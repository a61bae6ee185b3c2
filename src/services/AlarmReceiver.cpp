#include "services/AlarmReceiver.h"

#include <cstdint>

#include "ads/AdSdk.h"
#include "base/Utils.h"
#include "engine/Application.h"
#include "engine/core/Log.h"
#include "services/NotificationUtil.h"

namespace {
// From this many hours on, the notification announces new game modes instead of a reminder.
constexpr int kLongDelayHours = 120;
constexpr std::int64_t kSecondsPerHour = 3600;
}  // namespace

void AlarmReceiver::Start() {
    // Asked once at start and not used: the schedule that counts is read when the configuration arrives.
    if (AdSdk* ads = AdSdk::Instance()) (void)ads->GetNotificationContent();
}

void AlarmReceiver::SetNotifications() {
    AdSdk* ads = AdSdk::Instance();
    NotificationUtil* util = NotificationUtil::Instance();
    if (!ads || !util) return;
    const std::vector<int> content = ads->GetNotificationContent();
    engine::Log::Info("SetNotifications timespan count: " + std::to_string(content.size()));
    const std::string title = engine::Application::kProductName;
    for (int i = 0; i < static_cast<int>(content.size()); ++i) {
        const int hours = content[i];
        // In 64 bits, exact for every schedule; the plug-in refuses what does not fit its 32 bits.
        const std::int64_t seconds = static_cast<std::int64_t>(hours) * kSecondsPerHour;
        if (hours < kLongDelayHours) {
            const std::string text = kReminderTexts[Utils::GetRandomInt(static_cast<int>(kReminderTexts.size()))];
            util->NotificationMessage(i, text, title, text, seconds);
            engine::Log::Info("SetNotifications i = " + std::to_string(i) + ", title = " + title +
                              ", seconds = " + std::to_string(seconds));
        } else {
            util->NotificationMessage(i, kLongDelayText, title, kLongDelayText, seconds);
        }
    }
}
