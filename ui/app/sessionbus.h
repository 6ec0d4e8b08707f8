#pragma once
// Qt's bridge to screen readers looks for them on the session bus. Where none runs (no
// DBUS_SESSION_BUS_ADDRESS, no user bus in the runtime folder), libdbus would start one
// through dbus-launch, which keeps step 1 waiting seconds in a session without a home
// and leaves behind a bus daemon no screen reader listens on; and a bus that takes the
// connection but does not answer (its daemon stopped) keeps the first window from showing
// for as long as libdbus waits on each call, minutes in all. In both cases the bridge is
// given an address of no bus. Call before the Qt application object exists.
void DisableSessionBusUnlessItAnswers();

// How long the session bus has to answer a greeting before it counts as not answering.
inline constexpr int kSessionBusPatienceMs = 1000;
