#pragma once

#include <optional>

#include <glib.h>
#include <jsc/jsc.h>

#include "platform/value.h"

// Script values of the page, as JavaScriptCore hands them over, in the application's value tree.
// Whole finite numbers that fit are integers; every other number stays a number. Undefined reads
// as null. Nothing when the value nests deeper or holds more than the limits below allow, which
// is also how a value that contains itself ends.
std::optional<Value> valueFromScript(JSCValue* value);

inline constexpr int kMaxScriptValueDepth = 64;
inline constexpr int kMaxScriptValueNodes = 100000;

// Arguments of a script call as the a{sv} dictionary that WebKit turns into local variables.
// Nothing when a text is not valid UTF-8, which GVariant cannot carry.
std::optional<GVariant*> argumentsVariant(const Value::Dictionary& arguments);
