/*
 * Shared test scaffolding: two sample letters and the code of the first, a log-order matcher, and
 * GardenWorld. GardenWorld pairs a FakePlatform with a Garden built over it. Its helpers seed the
 * fake defaults store, drive launch and the page's ready message, and read back what the Garden
 * stored and asked the page to open. Tests either derive from GardenTest or make a fresh
 * GardenWorld for each table row, so each row starts from empty defaults and an empty log.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/garden.h"
#include "fake/fake_platform.h"

// The worked example of the collection code, and a second letter to tell them apart.
inline Gift snowLetter() { return Gift{1, 3, 8, "小雪", "生日快乐", "seed"}; }
inline Gift winterLetter() { return Gift{1, 12, 24, "阿木", "圣诞快乐", "seed"}; }
// The code form of snowLetter; gift_test checks that this same string is what Gift::code produces
// for a letter with these fields.
inline constexpr char kSnowCode[] =
    "KQ1.eyJ2IjoxLCJtb250aCI6MywiZGF5Ijo4LCJ3aG8iOiLlsI_pm6oiLCJub3RlIjoi55Sf5pel5b-r5LmQIiwiZW50cmFuY2UiOiJzZWVkIn0";

inline Value::Dictionary message(const char* action) { return Value::Dictionary{{"action", action}}; }

// True when the entries stand in the log in this order; other entries may come between them.
inline ::testing::AssertionResult inOrder(const CallLog& log, const std::vector<std::string>& expected)
{
    // Matches expected as a subsequence: next advances only when an entry equals the next wanted
    // string, so an empty expected list succeeds at once.
    std::size_t next = 0;
    for (const auto& entry : log.entries()) {
        if (next < expected.size() && entry == expected[next]) ++next;
    }
    if (next == expected.size()) return ::testing::AssertionSuccess();
    // Reached only when next < expected.size(), so expected[next] is the first wanted entry not
    // found in order.
    auto failure = ::testing::AssertionFailure() << "missing or out of order: \"" << expected[next] << "\"\nlog:";
    for (const auto& entry : log.entries()) failure << "\n  " << entry;
    return failure;
}

// A Garden on the fake desktop, made the application's delegate as the entry point does.
struct GardenWorld {
    // The Garden is already built here, because fake is declared before g and members are
    // initialised in declaration order.
    GardenWorld() { fake.app.setDelegate(g.get()); }

    void storeKept(const Gift& letter, std::optional<bool> showOnLaunch)
    {
        // Stores the letter's JSON bytes; json() is dereferenced, so the letter's text must be
        // valid UTF-8. A nullopt showOnLaunch leaves that key as it was.
        fake.defaults.values["keptFlower"] = FakeDefaultsStore::Data{*letter.json()};
        if (showOnLaunch) fake.defaults.values["showOnLaunch"] = *showOnLaunch;
    }
    void setShowOnLaunch(bool value) { fake.defaults.values["showOnLaunch"] = value; }
    bool showOnLaunch() const
    {
        const auto it = fake.defaults.values.find("showOnLaunch");
        // An absent key reads as false; a stored value of another type makes std::get throw.
        return it != fake.defaults.values.end() && std::get<bool>(it->second);
    }
    std::optional<Gift> storedLetter() const
    {
        const auto it = fake.defaults.values.find("keptFlower");
        if (it == fake.defaults.values.end()) return std::nullopt;
        // Reads back through Gift::decode, so a stored bell letter comes back as seed and an
        // invalid one comes back as nullopt.
        return Gift::decode(std::get<FakeDefaultsStore::Data>(it->second).bytes);
    }

    void launch() { g->applicationDidFinishLaunching(); }
    void pageReady() { fake.web().postMessage(message("ready")); }
    void launchReady()
    {
        launch();
        pageReady();
    }

    // The page's openGift calls so far: the letter and the mode of each.
    std::vector<PendingGift> openedLetters() const
    {
        std::vector<PendingGift> opened;
        for (const ScriptCall* call : fake.web().callsOf("return window.brevinGarden.openGift(gift,mode)")) {
            const Value& gift = call->arguments.at("gift");
            // The lambdas dereference each found member, so every openGift call must carry all six
            // members with the expected types.
            const auto text = [&](const char* key) { return *gift.find(key)->text(); };
            const auto number = [&](const char* key) { return *gift.find(key)->integer(); };
            opened.push_back({Gift{number("v"), number("month"), number("day"), text("who"), text("note"),
                                   text("entrance")},
                              *call->arguments.at("mode").text()});
        }
        return opened;
    }
    std::size_t composeCalls() const { return fake.web().callsOf("window.brevinGarden.compose()").size(); }

    FakePlatform fake;
    // Declared after fake so that Garden::create receives an already constructed platform.
    std::shared_ptr<Garden> g = Garden::create(fake);
};

class GardenTest : public ::testing::Test, public GardenWorld {};
