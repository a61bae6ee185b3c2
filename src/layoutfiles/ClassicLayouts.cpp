/*
 * Reads the shipped layout files from one resources folder and turns them into listings or
 * playable entries, with the last one dealt kept in the save store. A layout goes by its file's
 * stem here and by a prefixed key elsewhere; StemOf turns a key back into a stem and gives an
 * empty string for a key that does not fit. Stems that come from a key or from the save store pass
 * PlainStem before a file path is built from them. Last ties the parts together: the stored stem
 * goes through Load, and the Turtle is the fallback.
 */
#include "layoutfiles/ClassicLayouts.h"

#include <algorithm>

#include "base/GameSaveData.h"
#include "engine/core/Log.h"
#include "engine/io/Resources.h"
#include "engine/text/Catalogue.h"

namespace {
struct ClassicLastSave {
    std::string layout;
};
// The field's name is also the name in the stored JSON, so renaming it would lose the choice
// players have saved.
TS_JSON_RECORD(ClassicLastSave, layout)

std::filesystem::path Folder() { return engine::Resources::Root() / "Resources" / ClassicLayouts::kFolder; }

// A stem as the shipped files have them: a plain file name, never a path.
bool PlainStem(const std::string& stem) {
    // With no dot or slash allowed, a stem such as "../x" cannot lead out of the folder. Capitals
    // are refused too, so a shipped file named "Cat.layout" could not be loaded.
    return !stem.empty() && stem.size() <= 64 &&
           std::all_of(stem.begin(), stem.end(), [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-'; });
}
}  // namespace

std::vector<LayoutLibrary::Listing> ClassicLayouts::List() {
    std::vector<LayoutLibrary::Listing> listed;
    std::error_code ec;
    if (!std::filesystem::is_directory(Folder(), ec)) {
        engine::Log::Warning("Classic layouts: no folder " + Folder().string());
        return listed;
    }
    for (const std::filesystem::path& file : LayoutLibrary::Files(Folder()))
        for (LayoutLibrary::Entry& e : LayoutLibrary::ReadFile(file))
            listed.push_back({KeyOf(e.layout.id), e.layout.name, e.layout.id, e.layout.source, e.TileCount()});
    // The Turtle first; the files come by name.
    std::stable_partition(listed.begin(), listed.end(), [](const LayoutLibrary::Listing& l) { return l.id == kFirst; });
    return listed;
}

// Judges the key's form only: "/classic/nosuch" passes though no such file may exist, and
// "/classic/" alone does not.
bool ClassicLayouts::IsClassic(const std::string& key) { return !StemOf(key).empty(); }

std::string ClassicLayouts::StemOf(const std::string& key) {
    const std::string prefix = kKeyPrefix;
    if (!key.starts_with(prefix)) return "";
    std::string stem = key.substr(prefix.size());
    return PlainStem(stem) ? stem : "";
}

std::string ClassicLayouts::PreviewPath(const LayoutLibrary::Listing& listed) {
    return std::string(kPreviewFolder) + "/" + listed.id;
}

std::optional<LayoutLibrary::Entry> ClassicLayouts::Load(const std::string& stem) {
    if (!PlainStem(stem)) {
        engine::Log::Warning("Classic layouts: \"" + engine::Log::Outside(stem, 64) + "\" is no classic layout's name");
        return std::nullopt;
    }
    const std::filesystem::path file = Folder() / (stem + ".layout");
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        // The stem can be logged as it stands here, since it has passed PlainStem; the warning
        // above has to go through Outside.
        engine::Log::Warning("Classic layouts: no layout \"" + stem + "\" is shipped");
        return std::nullopt;
    }
    std::vector<LayoutLibrary::Entry> read = LayoutLibrary::ReadFile(file);
    if (read.empty()) return std::nullopt;   // the reader has said why
    // Keyed by the stem asked for, so that Remember and IsClassic recognise the entry.
    read.front().key = KeyOf(stem);
    return std::move(read.front());
}

std::string ClassicLayouts::LastStem() {
    GameSaveData* store = GameSaveData::Instance();
    // An unreadable record is backed up and said by the store.
    const std::optional<ClassicLastSave> saved = store ? store->Load<ClassicLastSave>(kLastKey) : std::nullopt;
    return saved ? saved->layout : std::string();
}

std::optional<LayoutLibrary::Entry> ClassicLayouts::Last() {
    const std::string stem = LastStem();
    // A stored Turtle skips this block, so a Turtle that fails to read is not tried twice.
    if (!stem.empty() && stem != kFirst) {
        if (std::optional<LayoutLibrary::Entry> last = Load(stem)) return last;
        engine::Log::Warning("Classic layouts: the last layout played, \"" + engine::Log::Outside(stem, 64) +
                             "\", cannot be dealt; the Turtle instead");
    }
    return Load(kFirst);
}

void ClassicLayouts::Remember(const std::string& key) {
    const std::string stem = StemOf(key);
    GameSaveData* store = GameSaveData::Instance();
    if (stem.empty() || !store) return;
    store->Save(kLastKey, ClassicLastSave{stem});
}

// The match is exact, so a newly shipped layout shows its untranslated name until it is added to
// this list.
std::string ClassicLayouts::ShownName(const std::string& name) {
    // The names in the shipped files' Name= lines.
    static constexpr const char* kNames[] = {trcNoop("layout", "Turtle"), trcNoop("layout", "Arena"),
                                             trcNoop("layout", "Bridge"), trcNoop("layout", "Cat"),
                                             trcNoop("layout", "Crab"),   trcNoop("layout", "Dragon"),
                                             trcNoop("layout", "Fortress"), trcNoop("layout", "Pyramid"),
                                             trcNoop("layout", "Spider")};
    for (const char* known : kNames)
        if (name == known) return trc("layout", known);
    return name;
}
