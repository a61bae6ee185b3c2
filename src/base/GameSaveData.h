#pragma once
// The save store: one JSON text per key of the preference store, written through at once.
// Records declare their members with TS_JSON_RECORD: members in declaration order, no white space,
// enumerations as numbers, empty references (std::optional) as null, absent members keep their
// defaults, unknown members are ignored.
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/Singleton.h"
#include "engine/core/Log.h"
#include "engine/io/StoredJson.h"

namespace ts_json {
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

// Reads a number into an integer, enumeration or float member only when it fits: a stored 1e300 or 2.5
// for an int makes the text unreadable (and so backed up) instead of an undefined conversion.
template <class J, class T>
void Read(const J& j, T& out) {
    if constexpr (std::is_same_v<T, bool>) {
        out = j.template get<bool>();
    } else if constexpr (std::is_integral_v<T> || std::is_enum_v<T>) {
        using U = typename std::conditional_t<std::is_enum_v<T>, std::underlying_type<T>, std::type_identity<T>>::type;
        constexpr auto lo = static_cast<long double>(std::numeric_limits<U>::min());
        constexpr auto hi = static_cast<long double>(std::numeric_limits<U>::max());
        long double v;
        if (j.is_number_unsigned())
            v = static_cast<long double>(j.template get<std::uint64_t>());
        else if (j.is_number_integer())
            v = static_cast<long double>(j.template get<std::int64_t>());
        else if (j.is_number_float())
            v = static_cast<long double>(j.template get<double>());
        else
            throw std::invalid_argument("expected a number, found " + std::string(j.type_name()));
        if (!std::isfinite(v) || v != std::trunc(v) || v < lo || v > hi)
            throw std::out_of_range("number " + j.dump() + " does not fit");
        out = static_cast<T>(static_cast<U>(v));
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!j.is_number()) throw std::invalid_argument("expected a number, found " + std::string(j.type_name()));
        double v = j.template get<double>();
        if (!std::isfinite(v) || std::fabs(v) > static_cast<double>(std::numeric_limits<T>::max()))
            throw std::out_of_range("number " + j.dump() + " does not fit");
        out = static_cast<T>(v);
    } else if constexpr (IsVector<T>::value) {
        if (!j.is_array()) throw std::invalid_argument("expected a list, found " + std::string(j.type_name()));
        T list;
        for (const auto& element : j) {
            typename T::value_type value{};
            Read(element, value);
            list.push_back(std::move(value));
        }
        out = std::move(list);
    } else if constexpr (IsOptional<T>::value) {
        if (j.is_null()) {
            out.reset();
        } else {
            typename T::value_type value{};
            Read(j, value);
            out = std::move(value);
        }
    } else {
        j.get_to(out);
    }
}

// The whole record, through the same checks (a list of records read with Load goes through here).
template <class T, class J>
T ReadAs(const J& j) {
    T value{};
    Read(j, value);
    return value;
}
}  // namespace ts_json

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
        if (j.is_null()) {
            value.reset();
        } else {
            T inner{};
            ts_json::Read(j, inner);
            value = std::move(inner);
        }
    }
};
}  // namespace nlohmann

#define TS_JSON_TO_MEMBER(m) ts_json_j[#m] = ts_json_t.m;
#define TS_JSON_FROM_MEMBER(m) \
    if (auto ts_it = ts_json_j.find(#m); ts_it != ts_json_j.end()) ts_json::Read(*ts_it, ts_json_t.m);
#define TS_JSON_SALVAGE_MEMBER(m)                                                    \
    if (auto ts_it = ts_json_j.find(#m); ts_it != ts_json_j.end()) {                \
        ++ts_found;                                                                  \
        try {                                                                        \
            ts_json::Read(*ts_it, ts_json_t.m);                                      \
            ++ts_read;                                                               \
        } catch (const std::exception&) {                                           \
        }                                                                            \
    }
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
    }                                                                                                       \
    /* Member by member, keeping what reads; returns {members read, members present}. */                  \
    template <class J, std::enable_if_t<nlohmann::detail::is_basic_json<J>::value, int> = 0>                \
    std::pair<int, int> ts_json_salvage(const J& ts_json_j, Type& ts_json_t) {                              \
        int ts_read = 0, ts_found = 0;                                                                      \
        if (!ts_json_j.is_object()) return {0, 0};                                                          \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(TS_JSON_SALVAGE_MEMBER, __VA_ARGS__))                      \
        return {ts_read, ts_found};                                                                         \
    }

class GameSaveData : public Singleton<GameSaveData> {
public:
    using Json = nlohmann::ordered_json;
    // A stored text longer than this (or nested deeper than engine::StoredJson::kMaxDepth) is unreadable.
    static constexpr std::size_t kMaxRecordBytes = engine::StoredJson::kMaxBytes;

    // Writes `data` as JSON under `name`; returns once the store has it on disk. False, with a log line,
    // when it does not reach the disk: the store cannot write now (said once by the store), the text is
    // over kMaxRecordBytes, or `name` is held for this run (see Load) and its stored text is kept as it is.
    template <class T>
    bool Save(const std::string& name, const T& data) {
        Json j = data;
        // A text member that is not valid UTF-8 is stored with replacement characters rather than lost.
        return SaveText(name, j.dump(-1, ' ', false, Json::error_handler_t::replace));
    }

    // The record under `name`; no record when the key is missing or empty. Text that does not read as a
    // `T` (not JSON, the wrong shapes, over kMaxRecordBytes, nested too deep) also gives no record: it is
    // first copied to the backup key "<name>.unreadable" beside it and logged, so the owner starts fresh
    // without losing what was there. When that copy cannot be written, or the store could not read the
    // key at all (an I/O error is no missing key), the stored text is left as it is and `name` is held:
    // Save does not write over it in this run, and the log says so. `error` receives the reason, when
    // asked for (also for a read that failed).
    template <class T>
    std::optional<T> Load(const std::string& name, std::string* error = nullptr) {
        std::string text;
        std::string why;
        if (!ReadText(name, text, why)) {
            if (error) *error = why;
            return std::nullopt;
        }
        if (text.empty()) return std::nullopt;
        if (auto j = engine::StoredJson::Parse(text, &why)) {
            try {
                return ts_json::ReadAs<T>(*j);
            } catch (const std::exception& e) {
                why = e.what();
            }
        }
        KeepUnreadable(name, text, why);
        if (error) *error = why;
        return std::nullopt;
    }

    // For a record whose stored text did not read whole: `fresh` with every member that still reads taken
    // from the text, and a log line saying how many. No record when the text is not a JSON object.
    template <class T>
    std::optional<T> Salvage(const std::string& name, T fresh) {
        auto j = engine::StoredJson::Parse(GetData(name));
        if (!j || !j->is_object()) return std::nullopt;
        auto [read, found] = ts_json_salvage(*j, fresh);
        engine::Log::Warning("GameSaveData " + name + ": salvaged " + std::to_string(read) + " of " +
                             std::to_string(found) + " stored members");
        return fresh;
    }

    // The stored text ("" when the key is missing or could not be read).
    std::string GetData(const std::string& name) const;
    bool Exist(const std::string& name) const;
    // Whether Save refuses `name` in this run.
    bool IsHeld(const std::string& name) const;
    // The backup key the stored text under `name` was copied to last ("" when none): "<name>.unreadable"
    // for a text that did not read, "<name>.repaired" for one that read but had to be repaired, with
    // ".2", ".3", ... for later, different texts.
    std::string BackupKeyOf(const std::string& name) const;
    // Copies the text now under `name` to "<name>.repaired" before an owner rewrites a record it had to
    // repair (logged with `reason`); a text already kept, under either kind of key, is not copied again.
    // When the copy cannot be written, `name` is held (Save leaves the stored text alone in this run) and
    // false is returned.
    bool KeepBackup(const std::string& name, const std::string& reason);

private:
    bool SaveText(const std::string& name, const std::string& text);
    // The text under `name`: true with it ("" when missing), false when the read failed (and `name` held).
    bool ReadText(const std::string& name, std::string& text, std::string& why);
    void KeepUnreadable(const std::string& name, const std::string& text, const std::string& reason);
    std::optional<std::string> StoreBackup(const std::string& name, const std::string& text, const char* suffix);
    void Hold(const std::string& name, const std::string& reason);

    std::map<std::string, std::string> held_;                                  // name -> why Save refuses it
    std::map<std::string, bool> toldHeld_;                                     // a refused Save was logged
    std::map<std::string, std::pair<std::string, std::string>> lastBackup_;    // name -> backup key, text
};
