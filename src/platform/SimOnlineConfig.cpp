/*
 * Serves configuration parameters from two layers: those fetched from a file or web address, and
 * overrides set by scripts, which win. UpdateOnlineConfig starts a fetch that ends in Accept or
 * Refuse; accepted parameters become readable once the delay in game time has passed. A failed
 * fetch changes just the state text, so parameters from an earlier one stay in use.
 */
#include "platform/SimOnlineConfig.h"

#include <fstream>
#include <iterator>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/io/WebRequest.h"

namespace platform {

namespace {
// Anything without one of these two prefixes is taken as a file name; the test is case-sensitive.
bool IsWebAddress(const std::string& s) { return s.rfind("http://", 0) == 0 || s.rfind("https://", 0) == 0; }
}  // namespace

SimOnlineConfig::SimOnlineConfig(std::string source, double delaySeconds, std::function<void(const std::string&)> onCall)
    : source_(std::move(source)), delay_(delaySeconds), onCall_(std::move(onCall)) {}

SimOnlineConfig::~SimOnlineConfig() {
    if (request_ && !request_->isDone()) request_->Abort();
}

void SimOnlineConfig::OnGetInstance() {
    if (onCall_) onCall_("config.getInstance");
}

void SimOnlineConfig::UpdateOnlineConfig() {
    if (onCall_) onCall_("config.updateOnlineConfig");
    if (source_.empty()) {
        state_ = "no source";
        return;
    }
    // Tested before the state is touched, so a repeated call does not disturb the running fetch.
    // Files are read in full before this method returns and cannot overlap.
    if (request_ && !request_->isDone()) return;   // one fetch at a time
    state_ = "fetching";
    if (!IsWebAddress(source_)) {
        std::ifstream in(source_, std::ios::binary);
        if (!in) {
            Refuse("cannot read the file");
            return;
        }
        std::string text;
        char buffer[8192];
        // The last block is usually short, which makes read fail although it delivered bytes;
        // gcount catches those. A file of 10000 bytes comes as 8192 and then 1808, and the next
        // attempt yields 0 and ends the loop. Checking the size per block keeps a huge file from
        // being read whole.
        while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
            text.append(buffer, static_cast<size_t>(in.gcount()));
            if (text.size() > kMaxDocumentBytes) {
                Refuse("over " + std::to_string(kMaxDocumentBytes) + " bytes");
                return;
            }
        }
        Accept(text);
        return;
    }
    request_ = engine::WebRequest::Get(source_);
    request_->SetTimeout(kFetchTimeoutSeconds);
    request_->SetConnectTimeout(kFetchTimeoutSeconds);
    // A longer document fails the fetch as soon as it passes the limit, whatever the server announced.
    request_->SetMaxBodyBytes(kMaxDocumentBytes);
    std::weak_ptr<bool> alive = alive_;
    request_->OnCompleted([this, alive](engine::WebRequest& r) {
        // Must come before any use of this, which is gone once the flag has expired.
        if (alive.expired()) return;
        if (r.result() != engine::WebResult::Success) {
            Refuse(r.error().empty() ? "failed" : r.error());
        } else {
            Accept(r.text());
        }
    });
    request_->Send();
}

void SimOnlineConfig::SetDebugMode(bool on) {
    if (onCall_) onCall_("config.setDebugMode");
    debug_ = on;
}

// Overrides answer at once, even before the fetch has arrived. A cleared one gives an empty text
// and hides the fetched value, so callers cannot tell it from a parameter that does not exist.
std::string SimOnlineConfig::GetConfigParams(const std::string& name) {
    if (auto it = overrides_.find(name); it != overrides_.end()) return it->second.value_or(std::string());
    if (!Arrived()) return {};
    auto it = fetched_.find(name);
    return it == fetched_.end() ? std::string() : it->second;
}

void SimOnlineConfig::Set(const std::string& name, const std::string& text) { overrides_[name] = text; }

// Stores an empty override where erasing the entry would let the fetched value show through again.
void SimOnlineConfig::Clear(const std::string& name) { overrides_[name] = std::nullopt; }

// False until a first document is accepted. With a delay of 2, one accepted at time 5 is in use
// from time 7.
bool SimOnlineConfig::Arrived() const { return usableFrom_ && engine::Time::time() + 1e-9 >= *usableFrom_; }

// Delayed is worked out on request, as nothing runs when the delay ends.
std::string SimOnlineConfig::State() const {
    if (state_ == "arrived" && !Arrived()) return "delayed";
    return state_;
}

bool SimOnlineConfig::ParseDocument(const std::string& text, std::map<std::string, std::string>& out,
                                    std::string& reason) {
    // Parsing without exceptions: malformed text comes back as a discarded value and is handled as
    // an ordinary refusal.
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        reason = "not JSON";
        return false;
    }
    if (!doc.is_object()) {
        reason = std::string("not an object but ") + doc.type_name();
        return false;
    }
    // Reached only for a usable document, so on failure the caller's map keeps what it had.
    out.clear();
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        if (!it->is_string()) {
            engine::Log::Warning("SimOnlineConfig: parameter " + it.key() + " skipped: not a text");
            continue;
        }
        std::string value = it->get<std::string>();
        if (value.size() > kMaxValueBytes) {
            engine::Log::Warning("SimOnlineConfig: parameter " + it.key() + " skipped: over " +
                                 std::to_string(kMaxValueBytes) + " bytes");
            continue;
        }
        out[it.key()] = std::move(value);
    }
    return true;
}

// Replaces the whole earlier set, so parameters missing from the new document disappear. The delay
// starts again too: until it has passed, the fetched values answer empty. Overrides are untouched.
void SimOnlineConfig::Accept(const std::string& text) {
    std::string reason;
    std::map<std::string, std::string> params;
    if (!ParseDocument(text, params, reason)) {
        Refuse(reason);
        return;
    }
    fetched_ = std::move(params);
    usableFrom_ = engine::Time::time() + delay_;
    state_ = "arrived";
    engine::Log::Info("SimOnlineConfig: " + std::to_string(fetched_.size()) + " parameters from " + source_);
}

// Leaves the fetched parameters and their start time alone.
void SimOnlineConfig::Refuse(const std::string& reason) {
    state_ = "failed: " + reason;
    engine::Log::Warning("SimOnlineConfig: no parameters from " + source_ + ": " + reason);
}

}  // namespace platform
