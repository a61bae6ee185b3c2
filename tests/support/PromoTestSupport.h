#pragma once
// Shared pieces of the promotion tests: small PNG bodies, a catalogue served with its pictures by a
// HttpTestServer, and running frames until a condition holds while the fetches run on their threads.
#include <SDL.h>
#include <SDL_image.h>

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "ads/SelfAd.h"
#include "engine/io/WebRequest.h"
#include "support/HttpTestServer.h"
#include "support/TestEnvironment.h"

namespace promo_test {

inline std::string Png(int width, int height, Uint8 red = 200) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, red, 40, 40, 255));
    std::vector<char> buffer(1 << 20);
    SDL_RWops* rw = SDL_RWFromMem(buffer.data(), static_cast<int>(buffer.size()));
    IMG_SavePNG_RW(surface, rw, 0);
    auto size = static_cast<size_t>(SDL_RWtell(rw));
    SDL_RWclose(rw);
    SDL_FreeSurface(surface);
    return std::string(buffer.data(), size);
}

// One promoted app of a test catalogue.
struct App {
    std::string id;
    std::vector<std::string> pictures;
    int priority = 1;
    int reward = 3;
    std::string url = {};   // "market://details?id=<id>" when empty
};

inline nlohmann::json AppJson(const App& app) {
    return {{"portrait_pic", app.pictures},
            {"lanscape_pic", nlohmann::json::array()},
            {"url", app.url.empty() ? "market://details?id=" + app.id : app.url},
            {"priority", app.priority},
            {"id", app.id},
            {"title", "Title " + app.id},
            {"desc", "About " + app.id},
            {"reward", app.reward}};
}

inline std::string Catalogue(const std::vector<std::string>& icons, const std::vector<App>& apps, const std::string& show = "true") {
    nlohmann::json document = {{"show", show}, {"icon", icons}, {"app", nlohmann::json::array()}};
    for (const App& app : apps) document["app"].push_back(AppJson(app));
    return document.dump();
}

// Serves the catalogue at /remote_config/conf/ and every named icon and picture as a small PNG
// (`missing` ones answer 404).
inline std::map<std::string, HttpTestServer::Reply> Routes(const std::string& catalogue, const std::vector<std::string>& icons,
                                                           const std::vector<std::string>& pictures,
                                                           const std::vector<std::string>& missing = {}) {
    std::map<std::string, HttpTestServer::Reply> routes;
    routes["/remote_config/conf/"] = {200, catalogue, {}, false};
    const std::string png = Png(8, 8);
    for (const std::string& icon : icons) routes["/remote_config/icon/" + icon] = {200, png, {}, false};
    for (const std::string& picture : pictures) routes["/remote_config/pic/" + picture] = {200, png, {}, false};
    for (const std::string& gone : missing) {
        routes.erase("/remote_config/icon/" + gone);
        routes.erase("/remote_config/pic/" + gone);
    }
    return routes;
}

// Runs frames until `done` holds (false after 20 s of wall time), giving the fetches real time.
inline bool RunUntil(TestEnvironment& env, const std::function<bool()>& done) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        env.StepFrames(1);
        if (engine::WebRequest::PendingCount() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Starts the catalogue against `server`, the way the self-promotion adapter does.
inline SelfAd* StartCatalogue(const HttpTestServer& server) {
    SelfAd* selfAd = SelfAd::Instance();
    selfAd->Init(server.Url("/remote_config/conf/"), server.Url("/remote_config/icon/"), server.Url("/remote_config/pic/"));
    return selfAd;
}

}  // namespace promo_test
