/*
 * Helpers for text and numbers, MD5, files kept inside one folder, pictures loaded into an image,
 * installed packages, analytics parameters and weighted random picks. Writing and deleting share
 * one containment check: both paths are resolved first and then compared, and a path outside the
 * root is refused. Pictures load in a coroutine on an object that outlives scenes. The package
 * list is shared state: GetAllPackages fills it and IsPackageInstalled searches it.
 */
#include "base/Utils.h"

#include <SDL_image.h>
#include <fcntl.h>
#include <openssl/evp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/io/WebRequest.h"
#include "platform/Analytics.h"
#include "platform/InstalledApps.h"

int Utils::GetRandomInt(int max) { return engine::Random::Range(0, max); }

int Utils::GetUnixTime() { return static_cast<int>(engine::Clock::UnixTime()); }

// Minutes are not carried into hours: 3725 gives "62:05".
std::string Utils::FormatTime(int time) {
    // Each part at least two digits after its sign, as "D2" formats: -75 gives "-01:-15".
    auto part = [](int v) {
        char buf[16];
        std::snprintf(buf, sizeof buf, v < 0 ? "-%02lld" : "%02lld", v < 0 ? -static_cast<long long>(v) : static_cast<long long>(v));
        return std::string(buf);
    };
    return part(time / 60) + ":" + part(time % 60);
}

// Accepts blanks around one optional sign and decimal digits, and gives defVal for everything
// else: " +42 " is 42, while "4 2", "-", "12px" and an empty text give defVal.
int Utils::ParserInt(const std::string& text, int defVal) {
    auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
    size_t a = 0, b = text.size();
    while (a < b && isSpace(text[a])) ++a;
    while (b > a && isSpace(text[b - 1])) --b;
    if (a == b) return defVal;
    std::string core = text.substr(a, b - a);
    size_t digits = (core[0] == '+' || core[0] == '-') ? 1 : 0;
    if (digits == core.size()) return defVal;
    for (size_t i = digits; i < core.size(); ++i)
        if (core[i] < '0' || core[i] > '9') return defVal;
    // strtoll leaves errno alone on success, so an old ERANGE would otherwise be taken for an
    // overflow here.
    errno = 0;
    long long value = std::strtoll(core.c_str(), nullptr, 10);
    // ERANGE catches what does not fit a long long, the comparisons what fits there but not in an
    // int, such as 3000000000.
    if (errno == ERANGE || value < INT_MIN || value > INT_MAX) return defVal;
    return static_cast<int>(value);
}

// Empty pieces are kept: "a,,b" gives "a", "", "b", and "a," gives "a", "". An empty text gives
// nullopt rather than one empty piece.
std::optional<std::vector<std::string>> Utils::SplitStr(const std::string& str) {
    if (str.empty()) return std::nullopt;
    std::vector<std::string> pieces;
    size_t start = 0;
    for (;;) {
        size_t comma = str.find(',', start);
        pieces.push_back(str.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return pieces;
}

// The buffer has room for the largest digest the library makes; length says how much was filled,
// 16 bytes for MD5.
std::vector<unsigned char> Utils::Md5Digest(const void* data, size_t size) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(data, size, digest, &length, EVP_md5(), nullptr);
    return {digest, digest + length};
}

// High half of each byte first, so 0xAF becomes "af" and the text is twice as long as the input.
std::string Utils::ToHex(const std::vector<unsigned char>& bytes) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(2 * bytes.size());
    for (unsigned char b : bytes) {
        hex += kHex[b >> 4];
        hex += kHex[b & 0xF];
    }
    return hex;
}

std::string Utils::Md5Sum(const std::string& strToEncrypt) {
    return ToHex(Md5Digest(strToEncrypt.data(), strToEncrypt.size()));
}

std::string Utils::GetDataPath() { return engine::Application::persistentDataPath().string(); }

// A failure is logged and not returned. CreateFile notices it when its temporary file cannot be
// made.
void Utils::CreateFolder(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) std::filesystem::create_directories(path, ec);
    if (ec) engine::Log::Error("CreateFolder failed for " + path + ": " + ec.message());
}

namespace {
// `target` strictly inside `folder`, both already absolute and resolved.
bool Contains(const std::filesystem::path& folder, const std::filesystem::path& target) {
    // Compared by path parts, not by characters: from "/data", "/data/a" is "a" and counts as
    // inside, "/data2/a" is "../data2/a" and does not. The folder itself gives "." and is not
    // inside either.
    const auto relative = target.lexically_relative(folder);
    return !relative.empty() && relative != "." && *relative.begin() != "..";
}

std::filesystem::path Resolved(const std::string& path, std::error_code& ec) {
    // Symbolic links of the parts that exist are followed, ".." is resolved: what the system would open.
    auto absolute = std::filesystem::absolute(path, ec);
    // The weak form accepts a path whose last parts do not exist yet, which CreateFile needs since
    // it checks before the file is made.
    return ec ? absolute : std::filesystem::weakly_canonical(absolute, ec);
}
}  // namespace

// An empty path, or one that cannot be resolved, counts as outside, so callers refuse when in
// doubt. Relative paths are taken from the working folder.
bool Utils::IsInside(const std::string& path, const std::string& under) {
    if (path.empty() || under.empty()) return false;
    std::error_code a, b;
    const auto folder = Resolved(under, a);
    const auto target = Resolved(path, b);
    return !a && !b && Contains(folder, target);
}

namespace {
// An empty `under` selects the game's data folder as the root.
std::string FolderOrData(const std::string& under) { return under.empty() ? Utils::GetDataPath() : under; }

bool WriteAll(int fd, const std::vector<unsigned char>& content) {
    for (size_t done = 0; done < content.size();) {
        // One write may take just part of the data, so the loop goes on from what was accepted. A
        // call interrupted by a signal is repeated, and a result of 0 counts as failure so that
        // the loop cannot spin forever.
        ssize_t n = ::write(fd, content.data() + done, content.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}
}  // namespace

// Replaces the file in one step: check the path, write and flush a temporary file, rename it over
// the target, then flush the folder. Failures before or at the rename return false and leave an
// existing target as it was.
bool Utils::CreateFile(const std::string& filePath, const std::vector<unsigned char>& content, const std::string& under) {
    engine::Log::Info("CreateFile file path = " + filePath);
    size_t slash = filePath.rfind('/');
    if (slash == std::string::npos) {
        engine::Log::Error("CreateFile needs a path with a folder: " + filePath);
        return false;
    }
    std::string folder = filePath.substr(0, slash);
    engine::Log::Info("CreateFile folder = " + folder);
    const std::string root = FolderOrData(under);
    // Must come before CreateFolder, or a refused path would still leave new folders behind.
    if (!IsInside(filePath, root)) {
        engine::Log::Error("CreateFile refused " + filePath + ": it is not inside " + root);
        return false;
    }
    CreateFolder(folder);
    // Written beside under a name of its own and renamed over, so a crash mid-write never leaves half a
    // file and two writers never share a temporary file.
    std::string temp = filePath + ".part-XXXXXX";
    // Fills in the six X characters in place, so temp holds the real name afterwards. The file is
    // created readable by its owner alone, and a rename keeps that mode, hence the chmod further
    // down.
    int fd = mkstemp(temp.data());
    if (fd < 0) {
        engine::Log::Error("CreateFile could not write " + filePath + ": " + std::strerror(errno));
        return false;
    }
    // The data is flushed before the rename; otherwise a power cut could leave the new name on
    // disk with its contents missing.
    bool ok = WriteAll(fd, content) && fsync(fd) == 0;
    // Kept now because close and unlink may overwrite errno before it is logged.
    const int writeError = errno;
    // Some file systems report a failed write as late as close, so its result counts too.
    if (::close(fd) != 0) ok = false;
    if (!ok) {
        ::unlink(temp.c_str());
        engine::Log::Error("CreateFile could not write " + filePath + ": " + std::strerror(writeError));
        return false;
    }
    ::chmod(temp.c_str(), 0644);
    std::error_code ec;
    std::filesystem::rename(temp, filePath, ec);
    if (ec) {
        ::unlink(temp.c_str());
        engine::Log::Error("CreateFile could not replace " + filePath + ": " + ec.message());
        return false;
    }
    // The rename itself reaches the disk with the folder.
    if (int dir = ::open(folder.empty() ? "/" : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        fsync(dir);
        ::close(dir);
    }
    return true;
}

// Links are followed, so a link to a regular file counts. Folders and failed lookups give false.
bool Utils::isFileExists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

// True means the name is gone, including when it was not there to begin with. False means it was
// refused, is neither a file nor a link, or could not be removed.
bool Utils::DeleteFile(const std::string& fileName, const std::string& under) {
    const std::string root = FolderOrData(under);
    std::error_code ec;
    // Looks at the link itself, so a link whose target is gone still counts as existing and can be
    // deleted.
    const auto status = std::filesystem::symlink_status(fileName, ec);
    if (ec || !std::filesystem::exists(status)) return true;
    // A link is judged by where it sits, not where it points: deleting it never touches its target.
    bool inside = IsInside(fileName, root);
    if (std::filesystem::is_symlink(status)) {
        const std::filesystem::path path(fileName);
        std::error_code a, b;
        const auto folder = Resolved(root, a);
        // The folder holding the link is resolved, but the link's own name is appended as it
        // stands. A link in the data folder pointing to "/tmp/x" is therefore inside. A bare name
        // has no parent and is looked up in the working folder.
        const auto parent = Resolved(path.has_parent_path() ? path.parent_path().string() : ".", b);
        inside = !a && !b && Contains(folder, parent / path.filename());
    }
    if (!inside) {
        engine::Log::Error("DeleteFile refused " + fileName + ": it is not inside " + root);
        return false;
    }
    if (!std::filesystem::is_regular_file(status) && !std::filesystem::is_symlink(status)) return false;
    std::filesystem::remove(fileName, ec);
    return !ec;
}

// Returns at once with the id of the loading routine, or 0 without an image; the sprite changes
// some frames later.
engine::RoutineId Utils::SetTexture(engine::Image* uiImage, const std::string& textureLocalUrl) {
    if (!uiImage) return 0;
    // The routine runs on an object of its own, kept across scene loads, so that a picture can be filled
    // in while its dialog is still hidden; the image is held weakly and may go away meanwhile.
    static engine::Ref<engine::GameObject> runner;
    if (!runner) {
        engine::GameObject* object = engine::GameObject::Create("(routines) Utils");
        engine::SceneManager::DontDestroyOnLoad(object);
        runner = engine::Ref<engine::GameObject>::FromRaw(object);
    }
    return engine::Routines::Start(runner.get(), SetTextureRoutine(uiImage->RefAs<engine::Image>(), textureLocalUrl));
}

// Both parameters are taken by value: the coroutine goes on after its caller has returned, when
// references could dangle.
engine::Routine Utils::SetTextureRoutine(engine::Ref<engine::Image> uiImage, std::string url) {
    if (url.find("file:///") == std::string::npos) url = "file:///" + url;
    auto request = engine::WebRequest::Get(url);
    request->Send();
    while (!request->isDone()) co_await engine::NextFrame{};
    engine::Log::Info("SetTexture " + url + " error = " + request->error());
    // The image is tested here, after the wait, since it may have been destroyed in the meantime.
    if (!request->error().empty() || !uiImage) co_return;
    const auto& bytes = request->bytes();
    // SDL takes the length as an int, so a larger size would be cut by the cast below.
    if (bytes.size() > static_cast<size_t>(INT_MAX)) {
        engine::Log::Error("SetTexture " + url + ": " + std::to_string(bytes.size()) + " bytes is too big for a picture");
        co_return;
    }
    // SDL reads straight from these bytes without copying them, so request must live until the
    // picture is decoded. The 1 passed to IMG_Load_RW makes it close rw, also on failure.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* surface = rw ? IMG_Load_RW(rw, 1) : nullptr;
    auto texture = engine::Texture::FromSurface(surface, url);
    if (!texture) {
        engine::Log::Error("SetTexture " + url + ": not a picture");
        co_return;
    }
    uiImage->sprite = engine::Sprite::Create(texture, url);
}

// Rebuilds the shared list from the platform and returns a copy of it.
std::vector<std::string> Utils::GetAllPackages() {
    allInstalledPackages.clear();
    for (auto& name : platform::InstalledApps::Current().PackageNames()) allInstalledPackages.push_back(name);
    return allInstalledPackages;
}

// Searches the stored list without asking the platform, so call GetAllPackages first; a package
// installed since then is not found.
bool Utils::IsPackageInstalled(const std::string& packageName) {
    return std::find(allInstalledPackages.begin(), allInstalledPackages.end(), packageName) !=
           allInstalledPackages.end();
}

// --- analytics helpers ---

void Utils::UmengOnEvnet(const std::string& eventKey, const std::string& eventValue) {
    platform::Analytics::Current().MobclickOnEvent(eventKey, eventValue);
}

// Reads pairs written as "{key=value}": "{a=1}{b=2}" gives a=1 and b=2, and text between the
// braces groups is skipped. When a key comes twice the later value wins.
std::map<std::string, std::string> Utils::ParseUmengParam(const std::string& umengStr) {
    std::map<std::string, std::string> params;
    if (umengStr.empty()) {
        engine::Log::Error("Utils::ParseUmengParam umengStr == null");
        return params;
    }
    // Every search starts past the last pair taken, so any text is read in one pass.
    size_t from = 0;
    for (;;) {
        const size_t open = umengStr.find('{', from);
        if (open == std::string::npos) break;
        const size_t close = umengStr.find('}', open + 1);
        if (close == std::string::npos) break;
        const std::string inner = umengStr.substr(open + 1, close - open - 1);
        const size_t eq = inner.find('=');
        // Exactly one "=" is required, so "{a}" and "{a=b=c}" are dropped while the pairs after
        // them are still read.
        if (eq != std::string::npos && inner.find('=', eq + 1) == std::string::npos)
            params[inner.substr(0, eq)] = inner.substr(eq + 1);
        from = close + 1;
    }
    return params;
}

// Picks an index with a chance in proportion to its weight. Negative weights count as 0, and -1 is
// returned when no weight is positive or the list is empty.
int Utils::WeightedChoice(const std::vector<std::int64_t>& weights) {
    std::int64_t total = 0;
    for (std::int64_t w : weights) total += std::max<std::int64_t>(w, 0);
    if (total <= 0) return -1;
    // A total beyond int range cannot go through GetRandomInt, so the engine's raw number is
    // reduced to below total instead.
    const std::int64_t r = total > INT_MAX ? static_cast<std::int64_t>(engine::Random::Engine()() % static_cast<std::uint64_t>(total))
                                           : Utils::GetRandomInt(static_cast<int>(total));
    std::int64_t running = 0;
    for (std::size_t i = 0; i < weights.size(); ++i) {
        running += std::max<std::int64_t>(weights[i], 0);
        // With weights 2, 0, 3 the total is 5: r of 0 or 1 picks index 0, and 2 to 4 pick index 2.
        // The comparison must stay strict, or r = 0 could pick a leading entry of weight 0.
        if (running > r) return static_cast<int>(i);
    }
    return -1;
}
