#include "engine/text/Catalogue.h"

namespace engine {

std::string tr(const char* text) { return text; }

std::string trn(const char* singular, const char* plural, long n) { return n == 1 ? singular : plural; }

std::string trc(const char*, const char* text) { return text; }

}  // namespace engine
