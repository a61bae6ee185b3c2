/*
 * Turns map XML into layouts in a single pass, with expat calling back at each tag. Start checks
 * an element against the one around it and pushes it on a stack; End pops it and, when a map
 * closes, moves the tiles gathered in the builder into the result. Pieces reach that builder
 * through AddPiece, which works in half-tile units. The first failure is kept and stops the
 * parser, and callbacks that still arrive after it change nothing, so a caller gets all the maps
 * of a file or none.
 */
#include "layoutfiles/GnomeMahjonggMapReader.h"

#include <expat.h>

#include <charconv>
#include <cmath>
#include <initializer_list>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "engine/core/Log.h"
#include "layoutfiles/PeerLayoutBuilder.h"

namespace {

// What an open element was taken for. Foreign is an element met outside mahjongg; Piece stands for
// tile, row, column and block alike, since nothing may nest inside any of them.
enum class Element { Foreign, Mahjongg, Map, Layer, Piece };

// Names the parent in Start's messages. Foreign falls out of the switch to the question mark;
// Start asks only while a mahjongg element is open, and from there on the parent is never Foreign.
const char* ElementName(Element e) {
    switch (e) {
        case Element::Mahjongg: return "mahjongg";
        case Element::Map: return "map";
        case Element::Layer: return "layer";
        case Element::Piece: return "tile";
        case Element::Foreign: break;
    }
    return "?";
}

std::string Quoted(std::string_view text) { return PeerLayout::Quote(text); }
// An element's name as read, for a log line: XML names hold no control characters, but any length.
std::string Tag(std::string_view name) { return "<" + engine::Log::Outside(name, PeerLayout::kMaxQuotedChars) + ">"; }

// The attributes of one element, by name.
class Attributes {
public:
    // expat passes names and values alternating in one array that ends with a null. Only the
    // pointers are kept, and expat owns the text just for the length of the callback, so an
    // Attributes must not outlive the handler it was made in.
    explicit Attributes(const XML_Char** pairs) {
        for (int i = 0; pairs[i] && pairs[i + 1]; i += 2) list_.push_back({pairs[i], pairs[i + 1]});
    }
    // Null means the attribute is not there; one given as an empty string still comes back as a
    // non-null pointer.
    const char* Get(std::string_view name) const {
        for (const auto& [key, value] : list_)
            if (key == name) return value;
        return nullptr;
    }
    // The first attribute not in `allowed`, or null.
    const char* Unknown(std::initializer_list<std::string_view> allowed) const {
        for (const auto& [key, value] : list_) {
            bool known = false;
            for (std::string_view name : allowed) known = known || key == name;
            if (!known) return key;
        }
        return nullptr;
    }

private:
    std::vector<std::pair<const char*, const char*>> list_;
};

class MapFileReader {
public:
    // Borrows both arguments: the path is held by reference and the parser is freed by Parse, so
    // both must outlive the reader.
    MapFileReader(const std::filesystem::path& source, XML_Parser parser) : source_(source), parser_(parser) {}

    // Meant to be called once per reader, since the stack, the error and the maps are not reset
    // and the result is moved out. Handlers are plain functions, so the user data set first is how
    // they find their way back to this object.
    std::vector<PeerLayout> Run(std::string_view text) {
        XML_SetUserData(parser_, this);
        XML_SetElementHandler(parser_, &MapFileReader::OnStart, &MapFileReader::OnEnd);
        // A document type declaration is where entities would be declared, internal or external: maps never
        // need one, so none is read at all.
        XML_SetStartDoctypeDeclHandler(parser_, &MapFileReader::OnDoctype);
        XML_SetEntityDeclHandler(parser_, &MapFileReader::OnEntity);
        XML_SetParamEntityParsing(parser_, XML_PARAM_ENTITY_PARSING_NEVER);
        // The whole text goes in as one final chunk, so an element left open at its end is an
        // error. The cast to int relies on Parse having checked the size before.
        const bool parsed =
            XML_Parse(parser_, text.data(), static_cast<int>(text.size()), XML_TRUE) == XML_STATUS_OK;
        // A refusal from a handler stops the parser, which also makes XML_Parse report an error.
        // Testing error_ first keeps the handler's own message and line instead of expat's notice
        // that parsing was aborted.
        if (error_.empty() && !parsed)
            Fail(static_cast<int>(XML_GetErrorLineNumber(parser_)),
                 std::string("the XML is not well-formed: ") + XML_ErrorString(XML_GetErrorCode(parser_)));
        // The remaining checks need the whole document: other XML without a mahjongg element is
        // well-formed and raises no error on the way. They have no line to point at and pass 0.
        if (error_.empty() && !sawMahjongg_) Fail(0, "it holds no <mahjongg> element");
        if (error_.empty() && maps_.empty()) Fail(0, "it holds no <map>");
        if (!error_.empty()) {
            PeerLayout::LogRefused(source_, errorLine_, error_);
            return {};
        }
        // A member is not moved implicitly on return, so without std::move every layout would be
        // copied.
        return std::move(maps_);
    }

private:
    static void OnStart(void* self, const XML_Char* name, const XML_Char** attributes) {
        static_cast<MapFileReader*>(self)->Start(name, Attributes(attributes));
    }
    static void OnEnd(void* self, const XML_Char*) { static_cast<MapFileReader*>(self)->End(); }
    static void OnDoctype(void* self, const XML_Char*, const XML_Char*, const XML_Char*, int) {
        static_cast<MapFileReader*>(self)->Fail("it has a document type declaration, which map files do not use");
    }
    static void OnEntity(void* self, const XML_Char*, int, const XML_Char*, int, const XML_Char*, const XML_Char*,
                         const XML_Char*, const XML_Char*) {
        static_cast<MapFileReader*>(self)->Fail("it declares an entity, which map files do not use");
    }

    int Line() const { return static_cast<int>(XML_GetCurrentLineNumber(parser_)); }
    void Fail(const std::string& what) { Fail(Line(), what); }
    // Only the first failure counts; later ones are often just its consequences. XML_FALSE makes
    // the stop final rather than a pause, but expat may still deliver a callback or two
    // afterwards, which is why Start and End test Failed() themselves.
    void Fail(int line, const std::string& what) {
        if (!error_.empty()) return;
        error_ = what;
        errorLine_ = line;
        XML_StopParser(parser_, XML_FALSE);
    }
    bool Failed() const { return !error_.empty(); }

    // An empty stack, as at the root element, reads as Foreign.
    Element Parent() const { return stack_.empty() ? Element::Foreign : stack_.back(); }
    // Looks through the whole stack because the mahjongg element may lie several levels up;
    // kMaxDepth keeps the scan short.
    bool InMahjongg() const {
        for (Element e : stack_)
            if (e == Element::Mahjongg) return true;
        return false;
    }

    // A coordinate in half tiles: a whole or half number of tiles, from 0 up to the largest board.
    std::optional<int> HalfTiles(const Attributes& a, std::string_view element, std::string_view name) {
        const char* text = a.Get(name);
        if (!text) {
            Fail("<" + std::string(element) + "> has no " + std::string(name) + "=");
            return std::nullopt;
        }
        const std::string_view digits(text);
        double value = 0;
        // The fixed format takes no exponent, so "1e1" stops at the "e" and is refused by the test
        // that all characters were used. from_chars also ignores the locale, so the decimal
        // separator is a point on any system.
        const auto [end, ec] =
            std::from_chars(digits.data(), digits.data() + digits.size(), value, std::chars_format::fixed);
        const double units = value * PeerLayout::kTileSide;
        // from_chars accepts "inf" and "nan", hence the isfinite test. The floor test keeps only
        // halves: "2.5" gives 5 units and passes, "2.25" gives 4.5 and is refused. The range is
        // checked before the cast to int, which would be undefined for a value too large.
        if (ec != std::errc() || end != digits.data() + digits.size() || !std::isfinite(value) || value < 0 ||
            units > PeerLayout::kMaxSide || units != std::floor(units)) {
            Fail("<" + std::string(element) + "> " + std::string(name) + "=" + Quoted(digits) +
                 " is not a whole or half number of tiles from 0 to " + std::to_string(PeerLayout::kMaxSide / 2));
            return std::nullopt;
        }
        return static_cast<int>(units);
    }

    // The layer of a piece: its own z=, else its <layer>'s, else 0.
    std::optional<int> Layer(const Attributes& a, std::string_view element) {
        const char* text = a.Get("z");
        // layerZ_ is set only between the tags of a layer element, so a piece directly in the map
        // lands on layer 0.
        if (!text) return layerZ_.value_or(0);
        const std::string_view digits(text);
        int z = -1;
        const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), z);
        // The error code covers text without digits and numbers too large for an int; the end test
        // covers trailing characters, as in "2.5" or "3 ".
        if (ec != std::errc() || end != digits.data() + digits.size() || z < 0 || z >= PeerLayout::kMaxLayers) {
            Fail("<" + std::string(element) + "> z=" + Quoted(digits) + " is not a whole number from 0 to " +
                 std::to_string(PeerLayout::kMaxLayers - 1));
            return std::nullopt;
        }
        return z;
    }

    bool CheckAttributes(const Attributes& a, std::string_view element, std::initializer_list<std::string_view> allowed) {
        if (const char* unknown = a.Unknown(allowed)) {
            Fail("<" + std::string(element) + "> has an unknown attribute " + Quoted(unknown));
            return false;
        }
        return true;
    }

    // Every path that accepts an element pushes exactly one entry, and End pops exactly one. Paths
    // that fail may skip the push, because End no longer touches the stack once an error is set.
    void Start(std::string_view name, const Attributes& a) {
        if (Failed()) return;
        // Checked before anything else so that foreign XML, which is otherwise accepted at any
        // shape, is bounded too.
        if (static_cast<int>(stack_.size()) >= GnomeMahjonggMapReader::kMaxDepth) {
            Fail("elements nest deeper than " + std::to_string(GnomeMahjonggMapReader::kMaxDepth));
            return;
        }
        const Element parent = Parent();
        if (!InMahjongg()) {
            // Map files may sit inside other XML; only <mahjongg> elements are read.
            if (name == "mahjongg") {
                sawMahjongg_ = true;
                // The empty list means that no attribute at all is allowed here.
                if (!CheckAttributes(a, name, {})) return;
                stack_.push_back(Element::Mahjongg);
            } else {
                stack_.push_back(Element::Foreign);
            }
            return;
        }
        const std::string where = Tag(name) + " inside <" + ElementName(parent) + ">";
        if (parent == Element::Mahjongg) {
            if (name != "map") return Fail("unknown element " + where);
            // StartMap may fail, and Map is pushed all the same; nothing reads the stack after
            // that.
            StartMap(a);
            stack_.push_back(Element::Map);
            return;
        }
        if (parent == Element::Piece)
            return Fail("unexpected element " + Tag(name) + " inside a tile, row, column or block");
        if (name == "layer") {
            // Past the Piece test the parent is Map or Layer, so this refuses a layer within a
            // layer. That is why a single layerZ_ is enough and no outer value needs restoring.
            if (parent != Element::Map) return Fail("unexpected element " + where);
            if (!CheckAttributes(a, name, {"z"})) return;
            // Layer() would quietly answer 0 for a missing z, so its absence has to be caught
            // here.
            if (!a.Get("z")) return Fail("<layer> has no z=");
            auto z = Layer(a, name);
            if (!z) return;
            layerZ_ = *z;
            stack_.push_back(Element::Layer);
            return;
        }
        if (name == "tile" || name == "row" || name == "column" || name == "block") {
            AddPiece(name, a);
            stack_.push_back(Element::Piece);
            return;
        }
        Fail("unknown element " + where);
    }

    void End() {
        if (Failed() || stack_.empty()) return;
        const Element closed = stack_.back();
        stack_.pop_back();
        // Without the reset, pieces that follow the closed layer directly in the map would inherit
        // its z.
        if (closed == Element::Layer) layerZ_.reset();
        if (closed == Element::Map) EndMap();
    }

    // Starts a map with a fresh builder, so no tile of the map before can collide with this one's.
    // The name and id are copied into strings because the attribute text is gone once the handler
    // returns.
    void StartMap(const Attributes& a) {
        if (!CheckAttributes(a, "map", {"name", "scorename"})) return;
        if (static_cast<int>(maps_.size()) >= GnomeMahjonggMapReader::kMaxMaps)
            return Fail("the file holds more than " + std::to_string(GnomeMahjonggMapReader::kMaxMaps) + " maps");
        const char* name = a.Get("name");
        const char* id = a.Get("scorename");
        if (!name) return Fail("<map> has no name=");
        if (!id) return Fail("<map> has no scorename=");
        if (std::string wrong = PeerLayout::CheckName(name); !wrong.empty()) return Fail("<map> name=: " + wrong);
        if (std::string wrong = PeerLayout::CheckName(id); !wrong.empty()) return Fail("<map> scorename=: " + wrong);
        // insert reports false in second when the id is already there; ids_ is kept for the whole
        // file, not per map.
        if (!ids_.insert(id).second) return Fail("a second map with scorename=" + Quoted(id));
        mapName_ = name;
        mapId_ = id;
        // An empty map is only noticed at its closing tag, so the opening line is remembered for
        // that message.
        mapLine_ = Line();
        builder_ = PeerLayoutBuilder();
    }

    void EndMap() {
        if (builder_.Count() == 0) return Fail(mapLine_, "the map " + Quoted(mapName_) + " has no tiles");
        maps_.push_back(builder_.Finish(mapName_, mapId_, source_));
    }

    // Reduces each kind of piece to a rectangle x0..x1 by y0..y1 and fills it. A tile has equal
    // ends both ways, a row equal y, a column equal x. A row with left "1" and right "3.5" gives
    // x0 = 2 and x1 = 7, so tiles go to 2, 4 and 6; 8 would pass the end.
    void AddPiece(std::string_view element, const Attributes& a) {
        std::optional<int> x0, x1, y0, y1;
        std::string first, last;   // names of the attributes of a span, for the message
        if (element == "tile") {
            if (!CheckAttributes(a, element, {"x", "y", "z"})) return;
            x0 = x1 = HalfTiles(a, element, "x");
            if (x0) y0 = y1 = HalfTiles(a, element, "y");
        } else if (element == "row") {
            if (!CheckAttributes(a, element, {"y", "left", "right", "z"})) return;
            if ((y0 = y1 = HalfTiles(a, element, "y")) && (x0 = HalfTiles(a, element, "left")))
                x1 = HalfTiles(a, element, "right");
        } else if (element == "column") {
            if (!CheckAttributes(a, element, {"x", "top", "bottom", "z"})) return;
            if ((x0 = x1 = HalfTiles(a, element, "x")) && (y0 = HalfTiles(a, element, "top")))
                y1 = HalfTiles(a, element, "bottom");
        } else {
            if (!CheckAttributes(a, element, {"left", "right", "top", "bottom", "z"})) return;
            if ((x0 = HalfTiles(a, element, "left")) && (x1 = HalfTiles(a, element, "right")) &&
                (y0 = HalfTiles(a, element, "top")))
                y1 = HalfTiles(a, element, "bottom");
        }
        // The chains above stop at the first coordinate that fails, leaving the rest empty; the
        // error is already recorded by HalfTiles.
        if (!x0 || !x1 || !y0 || !y1) return;
        const auto z = Layer(a, element);
        if (!z) return;
        // Only row and block can get here with unequal x, and both were found to have left and
        // right, so neither Get returns null. The same holds for top and bottom below.
        if (*x1 < *x0) return Fail("<" + std::string(element) + "> ends at right=" + Quoted(a.Get("right")) +
                                   ", left of its left=" + Quoted(a.Get("left")));
        if (*y1 < *y0) return Fail("<" + std::string(element) + "> ends at bottom=" + Quoted(a.Get("bottom")) +
                                   ", above its top=" + Quoted(a.Get("top")));
        // One tile a whole tile on from the last; the span's coordinates are bounded, so this stays small,
        // and the builder stops it at the tile limit.
        for (int y = *y0; y <= *y1; y += PeerLayout::kTileSide)
            for (int x = *x0; x <= *x1; x += PeerLayout::kTileSide)
                if (std::string wrong = builder_.Add(x, y, *z); !wrong.empty()) return Fail(wrong);
    }

    const std::filesystem::path& source_;
    XML_Parser parser_;
    std::string error_;
    int errorLine_ = 0;
    std::vector<Element> stack_;
    bool sawMahjongg_ = false;
    std::optional<int> layerZ_;
    std::string mapName_, mapId_;
    int mapLine_ = 0;
    PeerLayoutBuilder builder_;
    std::set<std::string> ids_;
    std::vector<PeerLayout> maps_;
};

}  // namespace

std::vector<PeerLayout> GnomeMahjonggMapReader::Parse(std::string_view text, const std::filesystem::path& source) {
    // Comes before the parser is made and before Run casts the size to int.
    if (text.size() > PeerLayout::kMaxFileBytes) {
        PeerLayout::LogRefused(source, 0, "it is larger than " + std::to_string(PeerLayout::kMaxFileBytes >> 20) + " MiB");
        return {};
    }
    // XML_Parser is itself a pointer, so the type it points to is what unique_ptr needs. The
    // deleter frees the parser on every way out, after the temporary reader that borrows it is
    // done.
    std::unique_ptr<std::remove_pointer_t<XML_Parser>, decltype(&XML_ParserFree)> parser(XML_ParserCreate(nullptr),
                                                                                        &XML_ParserFree);
    if (!parser) {
        PeerLayout::LogRefused(source, 0, "the XML reader could not be made");
        return {};
    }
    return MapFileReader(source, parser.get()).Run(text);
}

std::vector<PeerLayout> GnomeMahjonggMapReader::ReadFile(const std::filesystem::path& file) {
    auto text = PeerLayout::ReadSource(file);
    if (!text) return {};
    return Parse(*text, file);
}
