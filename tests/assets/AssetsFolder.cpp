/*
 * Finds the folder of generated assets and reads text lines and PNG pictures for the tests.
 */
#include "AssetsFolder.h"

#include <cstdlib>
#include <fstream>

std::filesystem::path AssetsFolder::root() {
    // An empty variable counts as unset.
    if (const char* env = std::getenv("TILESTACK_ASSETS"); env != nullptr && *env != '\0') {
        return env;
    }
    return TILESTACK_TEST_ASSETS;
}

std::vector<std::string> AssetsFolder::readLines(const std::filesystem::path& file) {
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        // getline leaves the carriage return of a CRLF line ending in place.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        lines.push_back(line);
    }
    return lines;
}

cairo_surface_t* AssetsFolder::loadPng(const std::filesystem::path& file) {
    cairo_surface_t* s = cairo_image_surface_create_from_png(file.c_str());
    // Cairo reports failure through an error surface, not a null pointer, and that surface is
    // destroyed too.
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return nullptr;
    }
    return s;
}
