#pragma once

#include <optional>

#include "gift/gift.h"
#include "platform/value.h"

// A letter the page handed over as a script value: a dictionary in the JSON form, decoded with
// every rule of the record. Nothing for any other value.
std::optional<Gift> letterFromPageValue(const Value& value);
