/*
 * Converts between the page's JavaScriptCore values and the application's Value tree in both
 * directions. Reading walks the JSC value recursively through one ScriptValueReader, whose depth
 * check and shared node count bound the whole walk. Writing checks each argument: numbers, UTF-8
 * texts and dictionaries of them go straight into an a{sv} GVariant, and any other value goes as
 * JSON text plus a prologue line that parses it back.
 */
#include "platform/gtk/script_values.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "platform/gtk/glib_handles.h"

namespace {

// Walks one value tree, counting every node against the budget.
class ScriptValueReader {
public:
    std::optional<Value> read(JSCValue* value, int depth)
    {
        // Depth is checked before the node is counted. The count is shared across the whole tree,
        // so a wide value is cut off as surely as a deep one.
        if (depth > kMaxScriptValueDepth || ++nodes_ > kMaxScriptValueNodes) return std::nullopt;
        if (jsc_value_is_null(value) || jsc_value_is_undefined(value)) return Value();
        if (jsc_value_is_boolean(value)) return Value(bool(jsc_value_to_boolean(value)));
        if (jsc_value_is_number(value)) return number(jsc_value_to_double(value));
        if (jsc_value_is_string(value)) return Value(text(value));
        // Arrays are tested before objects because a JavaScript array is also an object and would
        // otherwise read as a dictionary of index names.
        if (jsc_value_is_array(value)) return array(value, depth);
        if (jsc_value_is_object(value)) return dictionary(value, depth);
        return Value();
    }

private:
    // As bytes with their length: a text may hold U+0000, where a C string would end, and a
    // letter whose entrance is "seed\0x" must not arrive as "seed".
    static std::string text(JSCValue* value)
    {
        GBytes* bytes = jsc_value_to_string_as_bytes(value);
        gsize size = 0;
        const auto* data = static_cast<const char*>(bytes ? g_bytes_get_data(bytes, &size) : nullptr);
        std::string result(data ? data : "", data ? size : 0);
        if (bytes) g_bytes_unref(bytes);
        return result;
    }

    static Value number(double d)
    {
        // 2^63 is exact as a double; everything strictly below it fits.
        constexpr double kLimit = 9223372036854775808.0;
        // NaN and infinities fail isfinite. 3.0 becomes the integer 3 and 2.5 stays a number; 2^63
        // itself stays a number, while -2^63 becomes the smallest int64.
        if (std::isfinite(d) && std::trunc(d) == d && d >= -kLimit && d < kLimit) {
            return Value(static_cast<std::int64_t>(d));
        }
        return Value(d);
    }

    std::optional<Value> array(JSCValue* value, int depth)
    {
        GObjectRef<JSCValue> length = GObjectRef<JSCValue>::adopt(jsc_value_object_get_property(value, "length"));
        const double count = length && jsc_value_is_number(length.get()) ? jsc_value_to_double(length.get()) : 0;
        // The negated test also rejects a NaN length. A fractional length such as 2.7 is cut to 2
        // by the unsigned conversion below.
        if (!(count >= 0) || count > kMaxScriptValueNodes) return std::nullopt;
        Value::Array elements;
        for (unsigned index = 0; index < unsigned(count); ++index) {
            auto element = GObjectRef<JSCValue>::adopt(jsc_value_object_get_property_at_index(value, index));
            auto converted = read(element.get(), depth + 1);
            if (!converted) return std::nullopt;
            elements.push_back(std::move(*converted));
        }
        return Value(std::move(elements));
    }

    // Names come as C strings: a name holding U+0000 arrives cut short, and then names no
    // property of its own or the same one twice. Such an object cannot be read faithfully.
    std::optional<Value> dictionary(JSCValue* value, int depth)
    {
        Value::Dictionary members;
        const GStrvPtr names(jsc_value_object_enumerate_properties(value));
        for (gchar** name = names.get(); name && *name; ++name) {
            // A cut-short name that names no property is caught here. One that repeats an earlier
            // name is caught by emplace below.
            if (!jsc_value_object_has_property(value, *name)) return std::nullopt;
            auto member = GObjectRef<JSCValue>::adopt(jsc_value_object_get_property(value, *name));
            auto converted = read(member.get(), depth + 1);
            if (!converted || !members.emplace(std::string(*name), std::move(*converted)).second) return std::nullopt;
        }
        return Value(std::move(members));
    }

    int nodes_ = 0;
};

// Whether WebKit can hand the value to a script as it is.
bool carriedAsIs(const Value& value)
{
    // Booleans, nulls, arrays and anything else reach the final false, so they travel as JSON.
    if (value.integer() || value.number()) return true;
    // With an explicit length, g_utf8_validate also rejects any zero byte, so a text that passes
    // can be handed on as a C string.
    if (const std::string* text = value.text()) return g_utf8_validate(text->data(), gssize(text->size()), nullptr);
    if (const Value::Dictionary* members = value.dictionary()) {
        for (const auto& [key, member] : *members) {
            if (!g_utf8_validate(key.data(), gssize(key.size()), nullptr) || !carriedAsIs(member)) return false;
        }
        return true;
    }
    return false;
}

// The variant of a value that is carried as it is.
GVariant* variantOf(const Value& value)
{
    if (const std::int64_t* i = value.integer()) return g_variant_new_int64(*i);
    if (const double* d = value.number()) return g_variant_new_double(*d);
    if (const std::string* text = value.text()) return g_variant_new_string(text->c_str());
    // Only a dictionary reaches this point, since carriedAsIs has already accepted the value. Each
    // member is wrapped as a variant under its key.
    GVariantBuilder builder;
    g_variant_builder_init(&builder, G_VARIANT_TYPE("a{sv}"));
    for (const auto& [key, member] : *value.dictionary()) {
        g_variant_builder_add(&builder, "{sv}", key.c_str(), variantOf(member));
    }
    return g_variant_builder_end(&builder);
}

bool isIdentifier(const std::string& name)
{
    // ASCII only. 'items' and '$el' pass; an empty name, '2x' and 'a-b' are refused.
    if (name.empty() || g_ascii_isdigit(name[0])) return false;
    for (char c : name) {
        if (!g_ascii_isalnum(c) && c != '_' && c != '$') return false;
    }
    return true;
}

}  // namespace

std::optional<Value> valueFromScript(JSCValue* value)
{
    // A missing value reads as null. Each call starts a fresh reader, so the node budget applies
    // per value.
    if (!value) return Value();
    return ScriptValueReader().read(value, 0);
}

std::optional<ScriptArguments> scriptArguments(const Value::Dictionary& arguments)
{
    GVariantBuilder builder;
    g_variant_builder_init(&builder, G_VARIANT_TYPE("a{sv}"));
    std::string prologue;
    for (const auto& [name, value] : arguments) {
        std::optional<std::string> json;
        // A bad name, or a value that neither travels as it is nor turns into JSON, stops the
        // whole call. The builder is cleared so its partial contents are freed.
        if (!isIdentifier(name) || (!carriedAsIs(value) && !(json = toJson(value)))) {
            g_variant_builder_clear(&builder);
            return std::nullopt;
        }
        if (json) {
            g_variant_builder_add(&builder, "{sv}", name.c_str(), g_variant_new_string(json->c_str()));
            // For an argument items holding [1,2], the entry carries the text "[1,2]" and the
            // prologue gains "items = JSON.parse(items);\n". Only the checked name ever enters
            // script text.
            prologue += name + " = JSON.parse(" + name + ");\n";
        } else {
            g_variant_builder_add(&builder, "{sv}", name.c_str(), variantOf(value));
        }
    }
    // The builder's floating result is sunk, so the returned handle holds a full reference.
    return ScriptArguments{GVariantPtr(g_variant_ref_sink(g_variant_builder_end(&builder))), std::move(prologue)};
}
