#pragma once
// The one way a text a player reads reaches the screen: the English source text in, the player's language
// out. Log lines never go through here. xgettext keywords: tr, trn:1,2, trc:1c,2.
#include <string>

namespace engine {

// The text as the player's language writes it; the English text itself until a language is loaded.
std::string tr(const char* text);
// The plural form for n (the language's rule), e.g. trn("%d pair", "%d pairs", n).
std::string trn(const char* singular, const char* plural, long n);
// A text whose English is ambiguous, told apart by a context ("menu" / "Play").
std::string trc(const char* context, const char* text);

}  // namespace engine

using engine::tr;
using engine::trc;
using engine::trn;
