#pragma once
// The toolkit's default handling of an error raised inside an event handler: it is
// reported to the user and the event loop goes on.

#include <functional>

void RunHandler(const std::function<void()> &handler);
