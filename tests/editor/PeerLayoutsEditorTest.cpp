// Every layout the peers install (KMahjongg's layouts, GNOME Mahjongg's maps), where their packages are
// installed: it opens in the editor, can be won, and saves to a file that reads back as the same tiles.
#include <gtest/gtest.h>

#include <iostream>

#include "editor/EditorLayout.h"
#include "editor/LayoutVerdict.h"
#include "layoutfiles/KMahjonggLayoutReader.h"
#include "layoutfiles/KMahjonggLayoutWriter.h"
#include "layoutfiles/LayoutLibrary.h"
#include "support/TestEnvironment.h"

namespace {
TEST(PeerLayoutsInTheEditor, EachOpensCanBeWonAndSavesBackTheSame) {
    TestEnvironment env;
    std::vector<LayoutLibrary::Entry> all;
    for (const auto& folder : LayoutLibrary::InstalledPeerFolders())
        for (const auto& file : LayoutLibrary::Files(folder))
            for (LayoutLibrary::Entry& entry : LayoutLibrary::ReadFile(file)) all.push_back(std::move(entry));
    if (all.empty()) GTEST_SKIP() << "no KMahjongg layouts or GNOME Mahjongg maps installed (kmahjongg, gnome-mahjongg)";
    int n = 0;
    for (const LayoutLibrary::Entry& entry : all) {
        SCOPED_TRACE(entry.key);
        const EditorLayout editor = EditorLayout::FromLayout(entry.layout);
        ASSERT_EQ(editor.Count(), entry.TileCount());
        const LayoutVerdict verdict = LayoutVerdict::Judge(editor.Tiles());
        EXPECT_EQ(verdict.Text(), "can be won");
        const std::filesystem::path file = env.dataDir() / "layouts" / ("peer-" + std::to_string(++n) + ".layout");
        std::string why;
        ASSERT_TRUE(KMahjonggLayoutWriter::Save(editor.ToLayout(entry.Name()), file, &why)) << why;
        const auto back = KMahjonggLayoutReader::ReadFile(file);
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(back->tiles, entry.layout.tiles);
        EXPECT_EQ(back->name, entry.Name());
    }
    std::cout << all.size() << " installed layouts opened, judged and saved back\n";
}
}  // namespace
