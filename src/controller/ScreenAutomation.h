#pragma once
// The screens' part of the automation. The dump gains the controller's selection ("selection") and,
// under "screens", what each screen shows: the home's mCanClick, each pager's current page, the rows,
// buttons, labels and marks that scripts and tests read. The command "show NAME" opens the dialog of
// that name under the canvas, animated and without a previous dialog, as its Show operation would (for
// screenshots of the dialogs no flow opens).
#include <string>

#include <nlohmann/json.hpp>

class ScreenAutomation {
public:
    static void Register();
    static nlohmann::ordered_json Selection();
    static nlohmann::ordered_json Screens();
    // The "show" command; an error text, empty on success.
    static std::string Show(const std::string& name);
};
