#pragma once
// The classic layouts the game ships: KMahjongg layout files of our own under Resources/Classic/ of the
// assets folder (the Turtle, the genre's traditional 144 tiles, then the others by name), each with its
// preview picture drawn by the build under Resources/ClassicPreviews/. They are layout files as My
// layouts plays them, keyed "/classic/<stem>": no file's key starts with '/', so their best times share
// the layouts' record (DataMyLayouts) without meeting a player's file of the same stem.
//
// The last one dealt is remembered under the save store's key "ClassicLast" ({"layout":"<stem>"}); a
// classic game (Ctrl+N, the home screen's entry) deals it again, or the Turtle when none is stored or
// the stored one is broken, which is said in one log line.
#include <optional>
#include <string>
#include <vector>

#include "layoutfiles/LayoutLibrary.h"

class ClassicLayouts {
public:
    static constexpr const char* kFolder = "Classic";                 // under Resources/
    static constexpr const char* kPreviewFolder = "ClassicPreviews";  // under Resources/
    static constexpr const char* kFirst = "turtle";
    static constexpr const char* kKeyPrefix = "/classic/";
    static constexpr const char* kLastKey = "ClassicLast";

    // The shipped set, the Turtle first, then by file name; empty (with a log line) when the folder is missing.
    static std::vector<LayoutLibrary::Listing> List();
    // Whether a layout key is one of the classic set's.
    static bool IsClassic(const std::string& key);
    // A classic's key from its file's stem, and back (empty for a key of no classic).
    static std::string KeyOf(const std::string& stem) { return kKeyPrefix + stem; }
    static std::string StemOf(const std::string& key);
    // A shipped layout's name ("Turtle") as the player's language has it; any other name as it is.
    static std::string ShownName(const std::string& name);
    // The preview picture's resource path ("ClassicPreviews/turtle"), for the sprite cache.
    static std::string PreviewPath(const LayoutLibrary::Listing& listed);

    // A classic read from its file, keyed as above: nullopt (with a line) when it is not shipped or does
    // not read.
    static std::optional<LayoutLibrary::Entry> Load(const std::string& stem);
    // What a classic game deals: the layout last remembered, else the Turtle (a stored name that is no
    // shipped layout or does not read is said in a line). nullopt only when not even the Turtle reads.
    static std::optional<LayoutLibrary::Entry> Last();
    // The stem stored as the last one dealt, as stored (empty when none is).
    static std::string LastStem();
    // Remembers the classic dealt, for the next classic game; a key of no classic is ignored.
    static void Remember(const std::string& key);
};
