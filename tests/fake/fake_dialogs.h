#pragma once

#include <deque>
#include <vector>

#include "fake/call_log.h"
#include "platform/alerts.h"
#include "platform/save_panel.h"

// Alerts answer with the queued responses in order, then with the first button and no text.
class FakeAlerts final : public Alerts {
public:
    explicit FakeAlerts(CallLog& log) : log_(log) {}
    AlertResponse runModal(const AlertSpec& alert) override
    {
        log_.add("alert " + alert.messageText);
        shown.push_back(alert);
        if (answers.empty()) return {};
        AlertResponse answer = answers.front();
        answers.pop_front();
        return answer;
    }
    std::vector<AlertSpec> shown;
    std::deque<AlertResponse> answers;

private:
    CallLog& log_;
};

// Save panels answer with the queued results in order, then as if cancelled.
class FakeSavePanels final : public SavePanels {
public:
    explicit FakeSavePanels(CallLog& log) : log_(log) {}
    SavePanelResult runModal(const SavePanelSpec& panel) override
    {
        log_.add("savePanel " + panel.title);
        shown.push_back(panel);
        if (answers.empty()) return {};
        SavePanelResult answer = answers.front();
        answers.pop_front();
        return answer;
    }
    std::vector<SavePanelSpec> shown;
    std::deque<SavePanelResult> answers;

private:
    CallLog& log_;
};
