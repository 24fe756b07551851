/*
 * Checks the JSON writer and dictionary lookup of Value. Output is compact, with keys sorted: "b"
 * is listed first in the source but written after "a". Writing returns nothing, rather than a
 * partial string, for NaN, infinity or text the writer refuses.
 */
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "platform/value.h"

namespace {

TEST(ValueJson, WritesCompactJson)
{
    const Value value = Value::Dictionary{
        {"b", Value::Array{true, nullptr, 1, 2.5, "x\"y"}},
        {"a", Value::Dictionary{}},
    };
    EXPECT_EQ(toJson(value), R"({"a":{},"b":[true,null,1,2.5,"x\"y"]})");
}

TEST(ValueJson, FailsOnWhatJsonCannotHold)
{
    EXPECT_FALSE(toJson(Value::Dictionary{{"n", std::nan("")}}));
    EXPECT_FALSE(toJson(Value::Array{std::numeric_limits<double>::infinity()}));
    EXPECT_FALSE(toJson(Value::Dictionary{{"who", "\xff"}}));
    EXPECT_FALSE(toJson(Value::Dictionary{{"\xff", 1}}));
}

TEST(ValueFind, LooksUpDictionaryMembersOnly)
{
    const Value dictionary = Value::Dictionary{{"action", "ready"}};
    ASSERT_TRUE(dictionary.find("action"));
    EXPECT_EQ(*dictionary.find("action")->text(), "ready");
    EXPECT_FALSE(dictionary.find("gift"));
    // find() answers only on dictionaries. Text and a default Value give nothing.
    EXPECT_FALSE(Value("action").find("action"));
    EXPECT_FALSE(Value().find("action"));
}

}  // namespace
