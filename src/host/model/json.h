#pragma once

#include <nlohmann/json.hpp>

#include "host/model/values.h"

// How texts and information items are written as JSON.

namespace ledgerbridge {

using Json = nlohmann::ordered_json;

inline void to_json(Json& json, const CString& text) {
    json = text.ToUtf8();
}

inline void from_json(const Json& json, CString& text) {
    text = CString::FromUtf8(json.get<std::string>());
}

namespace host {

inline void to_json(Json& json, const Values& values) {
    json = Json::object();
    for (const auto& [key, text] : values) json[key.ToUtf8()] = text;
}

inline void from_json(const Json& json, Values& values) {
    for (const auto& [key, text] : json.items()) values.Set(CString::FromUtf8(key), text.get<CString>());
}

}  // namespace host
}  // namespace ledgerbridge
