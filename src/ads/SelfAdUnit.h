#pragma once
// A chosen promotion, handed to the promotion dialogs: the picture's file name, the store link with its
// referrer, and the local cache path of the picture.
#include <string>

struct SelfAdUnit {
    std::string assetName;
    std::string url;
    std::string texutre;
};
