/*
 * Builds a request's title on each call, testing for a layout file first because a file overrides
 * the level fields.
 */
#include "board/LevelRequest.h"

#include "data/DataGameProgress.h"
#include "engine/text/Catalogue.h"
#include "engine/text/Language.h"
#include "layoutfiles/ClassicLayouts.h"

std::string LevelRequest::Caption() const {
    if (IsFile()) return ClassicLayouts::ShownName(file->Name());
    if (kind == Define::GameMode::daily) {
        static const char* const kDaily[] = {trNoop("Daily Easy"), trNoop("Daily Normal"), trNoop("Daily Hard")};
        // Mode 2 reads kDaily[1]; outside 1 to 3 the untranslated modeName stands in.
        return mode >= 1 && mode <= 3 ? tr(kDaily[mode - 1]) : modeName;
    }
    // Cuts at the first dot only: "2.A.B" gives "A.B".
    const size_t dot = modeName.find('.');
    const std::string caption = dot == std::string::npos ? modeName : modeName.substr(dot + 1);
    return engine::Format(tr("%s  -  Level %s"), {DataGameProgress::ShownName(caption), engine::Language::Number(level)});
}
