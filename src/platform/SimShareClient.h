#pragma once
// The simulated phone's social-network client: a share opens the share sheet "Device/ShareSheet" over
// the game, showing the link with Share and Cancel. A tap on either, or the script command
// "sim share ok|cancel|error TEXT", answers it once. Every share asked for is appended as one JSON line
// to a file in the device folder.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "platform/ShareClient.h"

namespace platform {

class SimShareClient : public ShareClient {
public:
    static constexpr const char* kRootName = "Device";
    static constexpr const char* kSheetName = "ShareSheet";
    static constexpr const char* kNotInitialized = "the share client is not initialised";
    static constexpr const char* kBusy = "another share is open";

    explicit SimShareClient(std::filesystem::path file);
    ~SimShareClient() override;

    bool IsInitialized() const override { return initialized_; }
    void Init() override;
    void ShareLink(const std::string& url, const std::string& title, const std::string& description,
                   const std::optional<std::string>& picture, Callback done) override;

    bool IsOpen() const;
    // Answers the open sheet; an error text when none is open, else empty.
    std::string Answer(const Result& result);
    const std::string& openUrl() const { return openUrl_; }
    int requests() const { return requests_; }
    const std::filesystem::path& file() const { return file_; }
    nlohmann::ordered_json Dump() const;

private:
    void ShowSheet();
    void HideSheet();
    void Append(const std::string& url, const std::string& title, const std::string& description,
                const std::optional<std::string>& picture);

    std::filesystem::path file_;
    bool initialized_ = false;
    Callback pending_;
    std::string openUrl_;
    int requests_ = 0;
    bool warned_ = false;
    engine::Ref<engine::GameObject> root_;   // the sheet
    engine::Ref<engine::Text> link_;
    // The sheet's buttons outlive nothing: they find the client through this, empty once it is gone.
    std::shared_ptr<SimShareClient*> self_ = std::make_shared<SimShareClient*>(this);
};

}  // namespace platform
