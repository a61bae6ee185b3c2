#include "board/LevelRequest.h"

std::string LevelRequest::Caption() const {
    if (IsFile()) return file->Name();
    if (kind == Define::GameMode::daily) {
        static const char* const kDaily[] = {"Daily Easy", "Daily Normal", "Daily Hard"};
        return mode >= 1 && mode <= 3 ? kDaily[mode - 1] : modeName;
    }
    const size_t dot = modeName.find('.');
    const std::string caption = dot == std::string::npos ? modeName : modeName.substr(dot + 1);
    return caption + "  -  Level " + std::to_string(level);
}
