#pragma once
// Where every failure the person at the screen must hear of ends up: a line on stderr
// and a message box, since a program started from a desktop icon has no terminal to
// read stderr from. A failure at start-up ends the program with kFailureExitCode; one
// inside an event handler is reported and the event loop goes on.

#include <QString>

#include <functional>
#include <optional>

inline constexpr int kFailureExitCode = 1;

enum class TFailureStage { StartUp, Handler };

// message: the technical reason. summary: what failed, in Russian, for the person at the
// screen; a start-up failure without one is called an inner fault of the program.
void ReportFailure(TFailureStage stage, const QString &message, const QString &summary = QString());

// Runs `work`; the message of an exception that escapes it, if one does.
std::optional<QString> FailureOf(const std::function<void()> &work);

// Runs an event handler, reporting a failure inside it.
void RunHandler(const std::function<void()> &handler);
