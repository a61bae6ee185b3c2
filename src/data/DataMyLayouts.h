#pragma once
// The player's progress on the other desktop games' layouts (LayoutLibrary), under the key "MyLayouts",
// apart from the chapters' records: they count no stars and are not levels. It is a BestTimeStore whose
// entries name their layout in "layout": a layout's library key (a file's stem, or "stem/scorename" for
// a map) in its stored form (StoredKey), with its best time in whole seconds. A stored entry whose key is
// no stored form, or whose time is outside 1 .. DataBestTimes::kMaxSeconds, is dropped on load; of two
// entries for one layout the faster stays.
#include <cstddef>
#include <optional>
#include <string>

#include "base/Singleton.h"
#include "data/BestTimeStore.h"

class DataMyLayouts : public Singleton<DataMyLayouts> {
public:
    static constexpr const char* keyData = "MyLayouts";
    static constexpr std::size_t kMaxKeyBytes = 300;   // of a stored key
    using Offered = BestTimeStore::Offered;

    void Awake() override { store_.Load(); }

    // How a library key stands in the record: a file name may hold any byte but '/' and NUL, and a map's
    // key may be longer than a stored key may be, so every key the library makes has a stored form of
    // its own. A plain key (1 to kMaxKeyBytes bytes of valid UTF-8, no control character, no backslash)
    // stands as it is. Any other is escaped as the log escapes ("\\" for a backslash, "\xNN" for a
    // control character or a byte that is not UTF-8): that holds a backslash, which no plain key does,
    // so the two never meet. An escaped key over kMaxKeyBytes keeps its first bytes, then "\#" and the
    // MD5 of the whole key in hex. Empty for an empty key, the one key that has none.
    static std::string StoredKey(const std::string& layoutKey);
    // Whether `stored` is a key StoredKey can give.
    static bool IsStoredKey(const std::string& stored);

    // A won board's time, under the layout's library key: kept when it is the first or faster than the
    // best (a tie is no new best). A time outside 1 .. DataBestTimes::kMaxSeconds or an empty key
    // changes nothing.
    Offered Offer(const std::string& layoutKey, int seconds) { return store_.Offer(StoredKey(layoutKey), seconds); }
    std::optional<int> Best(const std::string& layoutKey) const { return store_.Best(StoredKey(layoutKey)); }

private:
    BestTimeStore store_{{keyData, "layout", &IsStoredKey}};
};
