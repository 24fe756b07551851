#pragma once

#include <optional>
#include <string>

#include <glib.h>
#include <jsc/jsc.h>

#include "platform/gtk/glib_handles.h"
#include "platform/value.h"

// Script values of the page, as JavaScriptCore hands them over, in the application's value tree.
// Whole finite numbers that fit are integers; every other number stays a number. Undefined reads
// as null. Nothing when the value nests deeper or holds more than the limits below allow, which
// is also how a value that contains itself ends.
std::optional<Value> valueFromScript(JSCValue* value);

inline constexpr int kMaxScriptValueDepth = 64;
inline constexpr int kMaxScriptValueNodes = 100000;

// Arguments of a script call as WebKit takes them: an a{sv} dictionary whose entries become
// local variables. WebKit carries only numbers, texts and dictionaries of them; any other
// argument travels as its JSON text and the prologue, to be put before the function body,
// turns it back into its value. Argument values never become script text. Nothing when an
// argument cannot be carried: a name that is not a plain identifier, text that is not UTF-8.
struct ScriptArguments {
    GVariantPtr variant;
    std::string prologue;
};
std::optional<ScriptArguments> scriptArguments(const Value::Dictionary& arguments);
