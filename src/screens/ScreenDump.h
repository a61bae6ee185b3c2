#pragma once
// The screens' part of the automation's dump: the controller's selection ("selection") and, under
// "screens", what each screen shows: the home's mCanClick, each pager's current page, the rows, buttons,
// labels and marks that scripts and tests read.
#include <nlohmann/json.hpp>

class ScreenDump {
public:
    static void Register();
    static nlohmann::ordered_json Selection();
    static nlohmann::ordered_json Screens();
};
