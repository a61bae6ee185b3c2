#pragma once
// The level store: every chapter's layout lines, read once at start-up by the loading scene and kept for
// the run. Chapters are numbered in load order (the n-th "normal" file is game mode n).
#include <array>
#include <string>
#include <vector>

#include "base/Singleton.h"

class DataLevelCsv : public Singleton<DataLevelCsv> {
public:
    static constexpr const char* nconf1 = "1.Novice";
    static constexpr const char* nconf2 = "2.Intermediate";
    static constexpr const char* nconf3 = "3.Regular";
    static constexpr const char* nconf4 = "4.Rainbow";
    static constexpr const char* nconf5 = "5.Advanced";
    static constexpr const char* nconf6 = "6.Expert";
    static constexpr const char* nconf7 = "7.Proficient";
    static constexpr const char* nconf8 = "8.Master";
    static constexpr const char* nconf9 = "9.Letter";
    static constexpr const char* nconf10 = "10.Mania";
    static constexpr const char* nconf11 = "11.Specialist";
    static constexpr const char* nconf12 = "12.RegularB";
    static constexpr const char* nconf13 = "13.RainbowB";
    static constexpr const char* nconf14 = "14.Super";
    static constexpr const char* nconf15 = "15.Champion";
    static constexpr const char* nconf16 = "16.Hero";
    static constexpr const char* nconf17 = "17.RegularC";
    static constexpr const char* nconf18 = "18.RainbowC";
    static constexpr const char* nconf19 = "19.Designer";
    static constexpr const char* nconf20 = "20.Artist";
    static constexpr const char* dconf1 = "1.dailylv1";
    static constexpr const char* dconf2 = "2.dailylv2";
    static constexpr const char* dconf3 = "3.dailylv3";

    // Every chapter file in load order, the n-th normal one being game mode n.
    static constexpr std::array<const char*, 20> kNormalFiles = {
        nconf1,  nconf2,  nconf3,  nconf4,  nconf5,  nconf6,  nconf7,  nconf8,  nconf9,  nconf10,
        nconf11, nconf12, nconf13, nconf14, nconf15, nconf16, nconf17, nconf18, nconf19, nconf20};
    static constexpr std::array<const char*, 3> kDailyFiles = {dconf1, dconf2, dconf3};

    std::vector<std::vector<std::string>> normalLevelData;
    std::vector<std::vector<std::string>> dailyLevelData;

    // Does nothing: calling it makes sure the store exists.
    void Init() {}
    // Reads chapter file `dataName` of kind "normal" or "daily" and appends it as that kind's next chapter.
    // A missing file still takes its chapter number (as an empty chapter, logged) so later chapters keep
    // theirs.
    void InitData(const std::string& type, const std::string& dataName);
    // Every chapter at once, in load order (tools, tests and benchmarks; the loading scene spreads them
    // over frames).
    void InitAll() {
        for (const char* name : kNormalFiles) InitData("normal", name);
        for (const char* name : kDailyFiles) InitData("daily", name);
    }
    // The grid of level `level` (from 1) of chapter `chapter` (from 1): one row of digit values per cell.
    // Empty (with a log line) for an unknown kind, chapter or level; a character that is not a digit
    // counts as no tile (logged).
    std::vector<std::vector<int>> GetLevelData(const std::string& type, int chapter, int level) const;

    // Splits a chapter file's text into its layout lines: "\r\n" or "\n" line ends, empty lines skipped.
    static std::vector<std::string> SplitLines(const std::string& text);
};
