// How the page's script values cross into the application's value tree, and back as arguments.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/gtk/glib_handles.h"
#include "platform/gtk/script_values.h"

namespace {

class ScriptValuesTest : public ::testing::Test {
protected:
    // Evaluates the expression in this test's own context and adopts the returned reference.
    // valueFromScript gives nullopt for any value it refuses, which the refusal test relies on.
    std::optional<Value> read(const std::string& expression)
    {
        auto value = GObjectRef<JSCValue>::adopt(jsc_context_evaluate(context_.get(), expression.c_str(), -1));
        return valueFromScript(value.get());
    }

    GObjectRef<JSCContext> context_ = GObjectRef<JSCContext>::adopt(jsc_context_new());
};

struct ReadCase {
    const char* expression;
    Value expected;
};

TEST_F(ScriptValuesTest, ReadsEveryKindOfValue)
{
    // Whole numbers become int64 and all other numbers become doubles. So -0 reads as 0, 2 ** 53
    // and -(2 ** 63) fit int64 exactly, and 2 ** 63, one past the int64 range, stays a double. A
    // NUL inside a text is kept, so that expected string is built with its length of 6.
    const ReadCase cases[] = {
        {"null", Value()},
        {"undefined", Value()},
        {"true", Value(true)},
        {"42", Value(std::int64_t{42})},
        {"-0", Value(std::int64_t{0})},
        {"1.5", Value(1.5)},
        {"2 ** 53", Value(std::int64_t{9007199254740992})},
        {"-(2 ** 63)", Value(std::numeric_limits<std::int64_t>::min())},
        {"2 ** 63", Value(9223372036854775808.0)},
        {"1e300", Value(1e300)},
        {"'小雪 \"<b>\"'", Value("小雪 \"<b>\"")},
        {"'seed\\u0000x'", Value(std::string("seed\0x", 6))},
        {"[1, 'a', [null]]", Value(Value::Array{Value(1), Value("a"), Value(Value::Array{Value()})})},
        {"({v: 1, who: '小雪', nested: {list: [true]}})",
         Value(Value::Dictionary{{"v", Value(1)},
                                 {"who", Value("小雪")},
                                 {"nested", Value(Value::Dictionary{{"list", Value(Value::Array{Value(true)})}})}})},
        {"({})", Value(Value::Dictionary{})},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.expression);
        auto value = read(c.expression);
        ASSERT_TRUE(value.has_value());
        EXPECT_EQ(*value, c.expected);
    }
}

TEST_F(ScriptValuesTest, NonFiniteNumbersStayNumbers)
{
    // NaN and both infinities must be neither refused nor turned into null; they come back through
    // number().
    for (const char* expression : {"NaN", "Infinity", "-Infinity"}) {
        SCOPED_TRACE(expression);
        auto value = read(expression);
        ASSERT_TRUE(value && value->number());
        EXPECT_FALSE(std::isfinite(*value->number()));
    }
}

TEST_F(ScriptValuesTest, ValuesWithoutEndOrTooLargeAreRefused)
{
    // The refused cases are cycles, nesting 100 deep, and shared parts: forty levels of [o, o] are
    // only a few objects in the page but 2^40 leaves once unfolded. Keys holding a NUL are refused
    // at any depth.
    const char* refused[] = {
        "(() => { const o = {}; o.self = o; return o; })()",
        "(() => { const a = []; a.push(a); return a; })()",
        "(() => { let o = 1; for (let i = 0; i < 100; ++i) o = {o}; return o; })()",
        // Shared parts make a small object that unfolds into an enormous tree.
        "(() => { let o = 1; for (let i = 0; i < 40; ++i) o = [o, o]; return o; })()",
        // Names that a C string would cut short.
        "({'action\\u0000': 'keep'})",
        "({action: 'ready', 'action\\u0000x': 'keep'})",
        "({gift: {'who\\u0000': 1}})",
    };
    for (const char* expression : refused) {
        SCOPED_TRACE(expression);
        EXPECT_FALSE(read(expression).has_value());
    }
    // Sixty levels are still read, so the depth limit lies above 60 and below the 100 refused
    // above.
    EXPECT_TRUE(read("(() => { let o = 1; for (let i = 0; i < 60; ++i) o = {o}; return o; })()").has_value());
}

std::string printed(const ScriptArguments& arguments)
{
    // g_variant_print returns a new string, which GCharPtr frees.
    GCharPtr text(g_variant_print(arguments.variant.get(), FALSE));
    return text.get();
}

TEST(ScriptArgumentsTest, NumbersTextsAndTheirDictionariesTravelAsVariants)
{
    // Numbers, texts and dictionaries of them travel as a GVariant dictionary, with int64 for
    // whole numbers and double for fractions. In the expected text the keys come sorted, ratio
    // before v before who, and no prologue is needed.
    const Value::Dictionary arguments{
        {"gift", Value(Value::Dictionary{{"v", Value(1)}, {"who", Value("小雪")}, {"ratio", Value(0.5)}})},
        {"mode", Value("pendant")}};
    auto prepared = scriptArguments(arguments);
    ASSERT_TRUE(prepared.has_value());
    EXPECT_EQ(printed(*prepared), "{'gift': <{'ratio': <0.5>, 'v': <int64 1>, 'who': <'小雪'>}>, 'mode': <'pendant'>}");
    EXPECT_EQ(prepared->prologue, "");
}

TEST(ScriptArgumentsTest, OtherValuesTravelAsJsonTextTurnedBackByTheFunction)
{
    // Booleans, arrays, null and any dictionary holding one of them travel as JSON text. The
    // prologue reassigns each such name with JSON.parse in the page.
    const Value::Dictionary arguments{{"flag", Value(true)},
                                      {"gift", Value(Value::Dictionary{{"kept", Value(false)}})},
                                      {"list", Value(Value::Array{Value(1), Value("a")})},
                                      {"nothing", Value()}};
    auto prepared = scriptArguments(arguments);
    ASSERT_TRUE(prepared.has_value());
    EXPECT_EQ(printed(*prepared),
              "{'flag': <'true'>, 'gift': <'{\"kept\":false}'>, 'list': <'[1,\"a\"]'>, 'nothing': <'null'>}");
    // Only the names, which are plain identifiers, ever become script text.
    EXPECT_EQ(prepared->prologue, "flag = JSON.parse(flag);\ngift = JSON.parse(gift);\n"
                                  "list = JSON.parse(list);\nnothing = JSON.parse(nothing);\n");
}

TEST(ScriptArgumentsTest, RefusesWhatCannotBeCarried)
{
    const std::string broken = "\xff\xfe";
    // Refused are texts, keys and array items that are not valid UTF-8, and names that are not
    // plain identifiers: one with a hyphen, one carrying injected code, an empty name and one
    // starting with a digit.
    const Value::Dictionary refused[] = {
        {{"mode", Value(broken)}},
        {{"gift", Value(Value::Dictionary{{broken, Value(1)}})}},
        {{"list", Value(Value::Array{Value(broken)})}},
        {{"a-b", Value(1)}},
        {{"x); alert(1); (y", Value(true)}},
        {{"", Value(1)}},
        {{"1st", Value(1)}},
    };
    for (const auto& arguments : refused) EXPECT_FALSE(scriptArguments(arguments).has_value());
}

}  // namespace
