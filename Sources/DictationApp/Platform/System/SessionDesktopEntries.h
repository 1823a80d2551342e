#pragma once

#include "Platform/System/DesktopEntries.h"

#include <functional>
#include <memory>

class QObject;

namespace zorvi {

// This session's desktop entries, read once, on a thread of their own, the
// first time something needs them (never at launch): the read is bounded, and
// nothing that asks for them holds the main thread for it.
namespace SessionDesktopEntries {

// Starts the read unless it started already; returns at once.
void prefetch();
// The entries once read; none while the read runs (which this starts).
std::shared_ptr<const DesktopEntries> ifRead();
// The entries, waiting for the read (which ends within its own bounds).
std::shared_ptr<const DesktopEntries> awaitRead();
// Calls `done` on the main thread once the entries are read (this starts
// the read); not at all when `context` is gone by then.
void whenRead(QObject* context, std::function<void()> done);
// Whether anything asked for them yet.
bool started();

} // namespace SessionDesktopEntries

} // namespace zorvi
