/*
 * Writes Value trees as compact JSON text through nlohmann::json, and looks up dictionary members.
 * toJsonTree mirrors each alternative of the value, recursing into arrays and dictionaries and
 * stopping at the first non-finite number; toJson then dumps the tree with strict UTF-8 handling
 * and turns the exception into none.
 */
#include "platform/value.h"

#include <cmath>

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::json;

// Builds the JSON tree; false when a number cannot be written.
bool toJsonTree(const Value& value, Json& out)
{
    if (value.isNull()) { out = nullptr; return true; }
    if (const bool* b = value.boolean()) { out = *b; return true; }
    // Integers stay integers in the JSON, apart from doubles.
    if (const std::int64_t* i = value.integer()) { out = *i; return true; }
    if (const double* d = value.number()) {
        if (!std::isfinite(*d)) return false;
        out = *d;
        return true;
    }
    if (const std::string* s = value.text()) { out = *s; return true; }
    if (const Value::Array* array = value.array()) {
        out = Json::array();
        for (const Value& element : *array) {
            Json child;
            if (!toJsonTree(element, child)) return false;
            out.push_back(std::move(child));
        }
        return true;
    }
    // All other alternatives returned above, so this value must be a dictionary and the pointer is
    // not null.
    out = Json::object();
    // The map is sorted, so members come out in key order, each key once.
    for (const auto& [key, member] : *value.dictionary()) {
        Json child;
        if (!toJsonTree(member, child)) return false;
        out[key] = std::move(child);
    }
    return true;
}

}  // namespace

const Value* Value::find(std::string_view key) const
{
    const Dictionary* members = dictionary();
    if (!members) return nullptr;
    // The transparent comparator lets the string_view key be looked up without building a string.
    const auto it = members->find(key);
    return it == members->end() ? nullptr : &it->second;
}

std::optional<std::string> toJson(const Value& value)
{
    Json tree;
    if (!toJsonTree(value, tree)) return std::nullopt;
    try {
        // Indent -1 means one line with no spaces added; false keeps non-ASCII as UTF-8 instead of
        // escaping it; strict makes invalid UTF-8 throw.
        return tree.dump(-1, ' ', false, Json::error_handler_t::strict);
    } catch (const Json::exception&) {
        return std::nullopt;  // text that is not valid UTF-8
    }
}
