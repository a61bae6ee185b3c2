/*
 * Plays the part of a phone's share dialog. ShareLink records the request in a file, keeps the
 * caller's callback and puts up the sheet; a press on Share or Cancel, or a direct call to Answer,
 * takes the sheet down and passes the outcome to that callback. One share can be open at a time,
 * and the stored callback is what marks it as open. Init must come first, or shares end at once
 * with an error.
 */
#include "platform/SimShareClient.h"

#include <fstream>

#include "engine/core/DataFile.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/Widgets.h"
#include "platform/DeviceNotificationPlugin.h"

namespace platform {

namespace {
// The sheet's look: a dimmed screen that takes every press, a panel at the bottom like a phone's.
constexpr engine::Color kDim = engine::Color::Rgb255(0, 0, 0, 150);
constexpr engine::Color kPanel = engine::Color::Rgb255(245, 245, 245);
constexpr engine::Color kLinkColor = engine::Color::Rgb255(40, 40, 40);
constexpr engine::Color kShareColor = engine::Color::Rgb255(24, 119, 242);
constexpr engine::Color kCancelColor = engine::Color::Rgb255(140, 140, 140);
constexpr float kPanelHeight = 420.f;
constexpr float kLinkTextSize = 26.f;
constexpr float kTitleTextSize = 32.f;
// A long link is shown cut; the whole of it is shared and recorded.
constexpr std::size_t kShownLinkChars = 160;
}  // namespace

SimShareClient::SimShareClient(std::filesystem::path file)
    : file_(std::move(file)) {}

// The sheet's buttons can outlive the client; they reach it through this shared pointer, and once
// it is null a press does nothing.
SimShareClient::~SimShareClient() { *self_ = nullptr; }

void SimShareClient::Init() {
    initialized_ = true;
}

bool SimShareClient::IsOpen() const { return static_cast<bool>(pending_); }

// The two refusals answer the caller before returning and are neither counted nor recorded. An
// accepted share returns with the sheet open and is answered later.
void SimShareClient::ShareLink(const std::string& url, const std::string& title, const std::string& description,
                               const std::optional<std::string>& picture, Callback done) {
    if (!initialized_) {
        if (done) done(Result{kNotInitialized, false});
        return;
    }
    if (IsOpen() && (!root_ || root_->IsDestroyed())) {
        // The sheet went with the scene objects (a restart): that share never gets an answer.
        engine::Log::Info("SimShareClient: the open share's sheet is gone; it is dropped");
        pending_ = nullptr;
        openUrl_.clear();
    }
    if (IsOpen()) {
        if (done) done(Result{kBusy, false});
        return;
    }
    ++requests_;
    // Written before the player decides, so the file also holds shares that end up cancelled.
    Append(url, title, description, picture);
    // A caller without a callback gets an empty one that does nothing, since IsOpen would
    // otherwise report no open share and the sheet's buttons would have no effect.
    pending_ = done ? std::move(done) : Callback([](const Result&) {});
    openUrl_ = url;
    ShowSheet();
}

// Returns an error text when there is nothing to answer, which also makes a second press on a
// button harmless.
std::string SimShareClient::Answer(const Result& result) {
    if (!IsOpen()) return "no share sheet is open";
    // Cleared before the answer goes out, so that it is given once and a new share may start from it.
    Callback done = std::move(pending_);
    pending_ = nullptr;
    openUrl_.clear();
    HideSheet();
    done(result);
    return {};
}

// Builds the sheet on first use or after it was destroyed; otherwise the hidden one is shown again
// with a new link. The buttons are therefore wired once and must not capture anything belonging to
// a single share.
void SimShareClient::ShowSheet() {
    namespace ui = engine::ui;
    if (!root_ || root_->IsDestroyed()) {
        // Beside the test ads under the device's root when it is there already.
        engine::GameObject* device = engine::SceneManager::FindPath(kRootName);
        if (!device || device->IsDestroyed()) {
            device = engine::GameObject::Create(kRootName);
            device->transform.Stretch();
            engine::SceneManager::DontDestroyOnLoad(device);
        }
        engine::GameObject* sheet = ui::MakeImage(device, kSheetName, nullptr, ui::Box::Fill(), kDim)->gameObject();
        root_ = engine::Ref<engine::GameObject>::FromRaw(sheet);
        // The panel spans the full width; its offset of half the height, 210 of 420, puts its
        // lower edge on the bottom of the screen.
        engine::Image* panel =
            ui::MakeImage(sheet, "Panel", nullptr, {{0, 0}, {1, 0}, {0, kPanelHeight / 2}, {0, kPanelHeight}}, kPanel);
        ui::MakeText(panel->gameObject(), "Title", "Share link", ui::Box::Top(0, -50, 640, 60), kTitleTextSize, kLinkColor)
            ->bold = true;
        engine::Text* link = ui::MakeText(panel->gameObject(), "Link", "", ui::Box::Top(0, -170, 640, 160), kLinkTextSize,
                                          kLinkColor);
        link_ = link->RefAs<engine::Text>();
        std::weak_ptr<SimShareClient*> weak = self_;
        auto answer = [weak](bool cancelled) {
            // Checks both that the shared pointer still exists and that the client has not cleared
            // it.
            if (auto self = weak.lock(); self && *self) (*self)->Answer(Result{{}, cancelled});
        };
        engine::Button* share = ui::MakeButton(panel->gameObject(), "Share", nullptr, ui::Box::Bottom(150, 60, 260, 90), "Share");
        share->gameObject()->GetComponent<engine::Image>()->color = kShareColor;
        share->onClick.AddListener([answer] { answer(false); });
        engine::Button* cancel =
            ui::MakeButton(panel->gameObject(), "Cancel", nullptr, ui::Box::Bottom(-150, 60, 260, 90), "Cancel");
        cancel->gameObject()->GetComponent<engine::Image>()->color = kCancelColor;
        cancel->onClick.AddListener([answer] { answer(true); });
    }
    // Set on each showing, as a reused sheet still holds the previous link. A link of 200
    // characters appears as its first 160 followed by three dots.
    if (engine::Text* link = link_.get()) {
        link->text = openUrl_.size() > kShownLinkChars ? openUrl_.substr(0, kShownLinkChars) + "..." : openUrl_;
    }
    root_->SetActive(true);
    // Over everything else under the device's root.
    root_->SetAsLastSibling();
}

// Hidden and not destroyed, so that the next share can reuse it.
void SimShareClient::HideSheet() {
    if (!root_) return;
    root_->SetActive(false);
}

// Adds one line of JSON per share, so the file can be read line by line. A failed write does not
// stop the share, and is logged the first time only.
void SimShareClient::Append(const std::string& url, const std::string& title, const std::string& description,
                            const std::optional<std::string>& picture) {
    nlohmann::ordered_json line;
    line["url"] = url;
    line["title"] = title;
    line["description"] = description;
    // A missing picture is written as null, which keeps it apart from an empty text.
    line["picture"] = picture ? nlohmann::ordered_json(*picture) : nlohmann::ordered_json();
    line["time"] = DeviceNotificationPlugin::NowUnix();
    std::string why;
    engine::DataFile::MakeFolder(file_.parent_path());
    // Bytes that are not valid UTF-8 are replaced; with the default handler the dump would throw
    // on them.
    if (!engine::DataFile::Append(file_, line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + '\n', &why) &&
        !warned_) {
        warned_ = true;
        engine::Log::Warning("SimShareClient: cannot write " + file_.string() + " (" + why + "); shares go unrecorded");
    }
}

nlohmann::ordered_json SimShareClient::Dump() const {
    nlohmann::ordered_json out;
    out["initialized"] = initialized_;
    // Null when no sheet is open, otherwise the full link and not the shortened one.
    out["sheet"] = IsOpen() ? nlohmann::ordered_json(openUrl_) : nlohmann::ordered_json();
    out["requests"] = requests_;
    return out;
}

}  // namespace platform
