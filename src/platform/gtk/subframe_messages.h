#pragma once

#include <string>
#include <string_view>

#include "platform/value.h"

// WebKitGTK does not say which frame posted a script message. A script that runs at document
// start in every frame replaces the handler in sub-frames with one that wraps each body in a
// marked envelope; a message in such an envelope came from a sub-frame.

// The script for one message handler name.
std::string subFrameMarkerScript(std::string_view handlerName);

struct ReceivedMessage {
    bool isMainFrame = true;
    Value body;
};

// Takes a posted body apart: the envelope of a sub-frame, or the main frame's own body.
ReceivedMessage unwrapPostedBody(Value body);
