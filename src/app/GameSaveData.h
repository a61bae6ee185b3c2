#pragma once
// The save store: one JSON text per key of the preference store, written through at once.
// Records declare their members with TS_JSON_RECORD: members in declaration order, no white space,
// enumerations as numbers, empty references (std::optional) as null, absent members keep their
// defaults, unknown members are ignored.
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "app/Singleton.h"

namespace nlohmann {
template <class T>
struct adl_serializer<std::optional<T>> {
    template <class J>
    static void to_json(J& j, const std::optional<T>& value) {
        if (value)
            j = *value;
        else
            j = nullptr;
    }
    template <class J>
    static void from_json(const J& j, std::optional<T>& value) {
        if (j.is_null())
            value.reset();
        else
            value = j.template get<T>();
    }
};
}  // namespace nlohmann

#define TS_JSON_TO_MEMBER(m) ts_json_j[#m] = ts_json_t.m;
#define TS_JSON_FROM_MEMBER(m) \
    if (auto ts_it = ts_json_j.find(#m); ts_it != ts_json_j.end()) ts_it->get_to(ts_json_t.m);
#define TS_JSON_RECORD(Type, ...)                                                                           \
    template <class J, std::enable_if_t<nlohmann::detail::is_basic_json<J>::value, int> = 0>                \
    void to_json(J& ts_json_j, const Type& ts_json_t) {                                                     \
        ts_json_j = J::object();                                                                            \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(TS_JSON_TO_MEMBER, __VA_ARGS__))                           \
    }                                                                                                       \
    template <class J, std::enable_if_t<nlohmann::detail::is_basic_json<J>::value, int> = 0>                \
    void from_json(const J& ts_json_j, Type& ts_json_t) {                                                   \
        if (!ts_json_j.is_object()) throw std::invalid_argument(std::string(#Type) + " is not a JSON object"); \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(TS_JSON_FROM_MEMBER, __VA_ARGS__))                         \
    }

class GameSaveData : public Singleton<GameSaveData> {
public:
    using Json = nlohmann::ordered_json;

    // Writes `data` as JSON under `name`; returns once the store has it on disk.
    template <class T>
    void Save(const std::string& name, const T& data) {
        Json j = data;
        SaveText(name, j.dump());
    }

    // The record under `name`; no record when the key is missing or empty. Text that does not read as a
    // `T` also gives no record: it is first copied to a backup key beside it and logged, so the owner
    // starts fresh without losing what was there. `error` receives the reason, when asked for.
    template <class T>
    std::optional<T> Load(const std::string& name, std::string* error = nullptr) {
        std::string text = GetData(name);
        if (text.empty()) return std::nullopt;
        try {
            return Json::parse(text).get<T>();
        } catch (const std::exception& e) {
            KeepUnreadable(name, text, e.what());
            if (error) *error = e.what();
            return std::nullopt;
        }
    }

    std::string GetData(const std::string& name) const;
    bool Exist(const std::string& name) const;
    // The backup key a damaged text under `name` was copied to last ("" when none).
    std::string BackupKeyOf(const std::string& name) const;
    // Copies the text now under `name` to a backup key of its own before an owner rewrites a record it
    // had to repair (logged with `reason`); a text already kept is not copied again.
    void KeepBackup(const std::string& name, const std::string& reason);

private:
    void SaveText(const std::string& name, const std::string& text);
    void KeepUnreadable(const std::string& name, const std::string& text, const std::string& reason);
    std::string StoreBackup(const std::string& name, const std::string& text);
};
