#pragma once
// The layout editor's part of the automation. The dump gains an "editor" section: whether it is shown,
// its name and file, the grid, the tiles, the layer and cursor, the counts, the symmetry, the selection,
// whether there are unsaved edits, the question open, the message line and the check's status. The
// commands "editor ..." click its board by cells through the real pointer, drag there, name the layout
// and wait for the check; the keys and buttons are the `key` and `tap` commands'.
#include <string>

#include <nlohmann/json.hpp>

namespace engine {
class ScriptRunner;
}

class EditorAutomation {
public:
    static void Register();
    static nlohmann::ordered_json Dump();
    // An "editor" command's arguments; an error text, empty on success.
    static std::string Run(engine::ScriptRunner& runner, const std::string& args);
};
