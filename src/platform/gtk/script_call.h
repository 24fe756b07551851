#pragma once

#include <memory>
#include <string>

#include "platform/web_view.h"

// One script call in flight. Its completion runs exactly once, on the main thread: with
// WebKit's answer, or with an error when the web process ends first (WebKit may then never
// answer, and the frame pump waits for every completion).
class ScriptCall {
public:
    explicit ScriptCall(ScriptCompletion completion) : completion_(std::move(completion)) {}

    void finish(const ScriptResult& result)
    {
        if (finished_) return;
        finished_ = true;
        // Moved out first: the completion may start another call or drop the last owner.
        ScriptCompletion completion = std::move(completion_);
        if (completion) completion(result);
    }
    bool finished() const { return finished_; }

private:
    ScriptCompletion completion_;
    bool finished_ = false;
};

// Finishes the call from the main loop, never from inside the request that failed.
void finishLater(std::shared_ptr<ScriptCall> call, ScriptResult result);
