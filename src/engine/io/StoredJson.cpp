#include "engine/io/StoredJson.h"

#include <unordered_map>
#include <vector>

namespace engine {

namespace {

using Json = nlohmann::ordered_json;

// Builds the value from the parser's events. nlohmann's own builder looks every member name up in the
// object's list, which makes an object of n members cost n^2; here each open object keeps an index.
class Builder {
public:
    using number_integer_t = Json::number_integer_t;
    using number_unsigned_t = Json::number_unsigned_t;
    using number_float_t = Json::number_float_t;
    using string_t = Json::string_t;
    using binary_t = Json::binary_t;

    Json root;
    std::string error;

    bool null() { return Put(Json(nullptr)) != nullptr; }
    bool boolean(bool value) { return Put(Json(value)) != nullptr; }
    bool number_integer(number_integer_t value) { return Put(Json(value)) != nullptr; }
    bool number_unsigned(number_unsigned_t value) { return Put(Json(value)) != nullptr; }
    bool number_float(number_float_t value, const string_t&) { return Put(Json(value)) != nullptr; }
    bool string(string_t& value) { return Put(Json(std::move(value))) != nullptr; }
    bool binary(binary_t& value) { return Put(Json::binary(std::move(value))) != nullptr; }

    bool start_object(std::size_t) { return Open(Json::object()); }
    bool start_array(std::size_t) { return Open(Json::array()); }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }

    bool key(string_t& name) {
        Frame& top = stack_.back();
        auto& members = top.value->get_ref<Json::object_t&>();
        auto [at, added] = top.index.try_emplace(name, members.size());
        // The list itself, past ordered_map's own search for the name.
        auto& list = static_cast<std::vector<Json::object_t::value_type>&>(members);
        if (added) list.emplace_back(std::move(name), nullptr);
        slot_ = &list[at->second].second;
        return true;
    }

    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
        error = e.what();
        return false;
    }

private:
    struct Frame {
        Json* value;
        std::unordered_map<std::string, std::size_t> index;   // member name -> position, for objects
    };

    // Where the next value goes: the root, the end of the open array, or the member just named.
    Json* Put(Json value) {
        if (stack_.empty()) {
            root = std::move(value);
            return &root;
        }
        Json* container = stack_.back().value;
        if (container->is_array()) {
            auto& items = container->get_ref<Json::array_t&>();
            items.push_back(std::move(value));
            return &items.back();
        }
        *slot_ = std::move(value);
        return slot_;
    }
    bool Open(Json empty) {
        if (static_cast<int>(stack_.size()) >= StoredJson::kMaxDepth) {
            error = "nested deeper than " + std::to_string(StoredJson::kMaxDepth);
            return false;
        }
        // The open value's place stays put: its parent grows again only after it is closed.
        stack_.push_back({Put(std::move(empty)), {}});
        return true;
    }
    bool Close() {
        stack_.pop_back();
        return true;
    }

    std::vector<Frame> stack_;
    Json* slot_ = nullptr;
};

}  // namespace

std::optional<nlohmann::ordered_json> StoredJson::Parse(std::string_view text, std::string* error) {
    if (text.size() > kMaxBytes) {
        if (error) *error = "the text is " + std::to_string(text.size()) + " bytes, more than " +
                            std::to_string(kMaxBytes) + " (1 MiB)";
        return std::nullopt;
    }
    Builder builder;
    bool ok = false;
    try {
        ok = Json::sax_parse(text, &builder);
    } catch (const std::exception& e) {
        builder.error = e.what();
    }
    if (!ok) {
        if (error) *error = builder.error.empty() ? "not JSON" : builder.error;
        return std::nullopt;
    }
    return std::move(builder.root);
}

}  // namespace engine
