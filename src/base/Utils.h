#pragma once
// Static helpers: random numbers, time, text, hashing, files and the installed apps.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/ui/Image.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"

class Utils {
public:
    static inline std::vector<std::string> allInstalledPackages;

    // Uniform integer in [0, max) from the engine's generator.
    static int GetRandomInt(int max);
    // The ad manager's weighted choice: the index of the first weight whose running total exceeds r, r
    // drawn from [0, total); weight 0 is never chosen; -1 when the total is 0.
    static int WeightedChoice(const std::vector<std::int64_t>& weights);
    template <class T>
    static void Shuffle(std::vector<T>& list) {
        int n = static_cast<int>(list.size());
        while (n > 1) {
            int j = GetRandomInt(n);
            n = n - 1;
            std::swap(list[j], list[n]);
        }
    }
    // Whole seconds since 1970-01-01 00:00:00 UTC, as a signed 32-bit integer.
    static int GetUnixTime();
    // "MM:SS" of a number of seconds, each part at least two digits: 75 gives "01:15", 3600 "60:00".
    static std::string FormatTime(int time);
    // The decimal integer in `text` (sign and surrounding white space allowed), else `defVal`.
    static int ParserInt(const std::string& text, int defVal);
    // The pieces between commas, empty pieces kept; no array for an empty text.
    static std::optional<std::vector<std::string>> SplitStr(const std::string& str);
    // MD5 of the UTF-8 bytes as 32 lower-case hex digits.
    static std::string Md5Sum(const std::string& strToEncrypt);
    // The MD5 digest of any bytes, and bytes as lower-case hex digits (two a byte).
    static std::vector<unsigned char> Md5Digest(const void* data, size_t size);
    static std::string ToHex(const std::vector<unsigned char>& bytes);

    static std::string GetDataPath();
    static void CreateFolder(const std::string& path);
    // Writes `content` as the whole file `filePath` (its folder made as needed): into a file of its own
    // beside it with a unique name, synced to disk, then renamed over the old file, so a crash or a full
    // disk never leaves half a file. Refuses (logged, false) a path that is not inside `under` (the data
    // folder when empty) once ".." and symbolic links are followed. True once the file is on disk.
    static bool CreateFile(const std::string& filePath, const std::vector<unsigned char>& content,
                           const std::string& under = "");
    static bool isFileExists(const std::string& path);
    // Deletes the file (or the symbolic link in its place) if there is one, only inside `under` (the data
    // folder when empty). True when no file is left at the path.
    static bool DeleteFile(const std::string& fileName, const std::string& under = "");
    // Whether `path` names something strictly inside the folder `under`, after ".." and symbolic links.
    static bool IsInside(const std::string& path, const std::string& under);

    // Shows a stored picture file in the image widget: a frame routine on the image's object that fetches
    // the address ("file:///" is put in front unless it is already there), waits for it, logs the
    // fetch's error text and, when there was none and the data is a picture, shows it.
    static engine::RoutineId SetTexture(engine::Image* uiImage, const std::string& textureLocalUrl);

    // Refills allInstalledPackages from the device and returns it.
    static std::vector<std::string> GetAllPackages();
    // Whether the name is in the list as last fetched; does not fetch again.
    static bool IsPackageInstalled(const std::string& packageName);

private:
    static engine::Routine SetTextureRoutine(engine::Ref<engine::Image> uiImage, std::string url);

    // --- analytics helpers ---
public:
    // A named event with a value, through the analytics service's second entry (dropped where there is none).
    static void UmengOnEvnet(const std::string& eventKey, const std::string& eventValue);
    // The pairs of "{key=value}{key=value}...": each brace pair holding exactly one "=" gives a pair, the
    // last of a repeated key wins; text outside braces is skipped. Empty input logs an error.
    static std::map<std::string, std::string> ParseUmengParam(const std::string& umengStr);
};
