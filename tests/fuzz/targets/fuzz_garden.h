#pragma once

#include <memory>
#include <optional>

#include "app/garden.h"
#include "fake/fake_platform.h"
#include "fuzz_check.h"

// A Garden on the recording fake desktop, launched the way the entry point launches it.
struct FuzzGarden {
    FuzzGarden() { fake.app.setDelegate(garden.get()); }

    // `kept`: a letter already stored from an earlier run; `pageReady`: the page has said "ready".
    void launch(const std::optional<Gift>& kept, bool pageReady)
    {
        if (kept) fake.defaults.values["keptFlower"] = FakeDefaultsStore::Data{*kept->json()};
        garden->applicationDidFinishLaunching();
        if (pageReady) fake.web().postMessage(Value::Dictionary{{"action", "ready"}});
    }

    // Everything a bad input must leave alone.
    struct Snapshot {
        std::map<std::string, FakeDefaultsStore::Stored, std::less<>> stored;
        std::optional<Gift> saved;
        std::optional<PendingGift> pending;
        bool ready, showingPendant;
        std::size_t scriptCalls, alerts, savePanels, logEntries;
        friend bool operator==(const Snapshot&, const Snapshot&) = default;
    };
    Snapshot snapshot() const
    {
        return {fake.defaults.values, garden->saved, garden->pendingGift(), garden->isReady(),
                garden->isShowingPendant(), fake.web().calls.size(), fake.alertPresenter.shown.size(),
                fake.savePanelPresenter.shown.size(), fake.log.entries().size()};
    }

    // The kept letter in memory and in the store always agree and always obey the letter rules.
    void checkKeptLetter() const
    {
        if (!garden->saved) return;
        FUZZ_CHECK(garden->saved->valid());
        FUZZ_CHECK(garden->saved->entrance == "seed");
        const auto it = fake.defaults.values.find("keptFlower");
        FUZZ_CHECK(it != fake.defaults.values.end());
        const auto* data = std::get_if<FakeDefaultsStore::Data>(&it->second);
        FUZZ_CHECK(data && Gift::decode(data->bytes) == garden->saved);
    }

    FakePlatform fake;
    std::shared_ptr<Garden> garden = Garden::create(fake);
};

inline Gift fuzzStoredLetter() { return Gift{1, 12, 24, "阿木", "圣诞快乐", "seed"}; }
