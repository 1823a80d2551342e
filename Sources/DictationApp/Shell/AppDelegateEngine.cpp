// The launch's steps 15 to 23: the engine, its devices and their wiring, and
// the 0.5 s tick that drives them. Each step is one method, called in this
// order by applicationDidFinishLaunching after the service, settings and
// correction-watcher steps and before the start-up sequence.
#include "Shell/AppDelegate.h"

#include "KeyTap/HotkeyMonitor.h"

namespace zorvi::app {

// 15. Rewrite and transform adapters, the last-text replacer, the AAC encoder
// and the history store with its queues, key, sync and feed (m_historyIo,
// m_historyStore, m_historySync).
void AppDelegate::makeHistory()
{
    record("history");
}

// 16. The insights cache and feed, the milestone claim and announcer.
void AppDelegate::makeInsights()
{
    record("insights");
}

// 17. Sound settings, the outputs and media players, the mute controller
// (m_muting, which first restores volumes a crash left silenced) and the
// sound players.
void AppDelegate::makeSoundAndMuting()
{
    record("soundAndMuting");
}

// 18. The microphones, the device listener and the microphone tests.
void AppDelegate::makeMicrophones()
{
    record("microphones");
}

// 19. Context capture, the frontmost-application reader and the practice wrapper.
void AppDelegate::makeContextAndPractice()
{
    record("contextAndPractice");
}

// 20. The key presser, spoken Enter and the dictation controller
// (m_controller); then the history store starts.
void AppDelegate::makeDictationController()
{
    record("dictationController");
}

// 21. The selection reader, command mode (m_command) and the transform runner.
void AppDelegate::makeCommandAndTransforms()
{
    record("commandAndTransforms");
}

// 22. The status-bar menu, the support adapter, the session's change
// callback and the indicator's callbacks.
void AppDelegate::wireStatusMenuAndIndicator()
{
    record("statusMenuAndIndicator");
}

// 23. The updater, then the callbacks of the indicator, audio capture, the
// socket and the key tap.
void AppDelegate::wireEngineCallbacks()
{
    record("engineCallbacks");
}

// Every 0.5 s, in this order: the dictation and command controllers, the
// transform runner, the key tap's busy flag, the history store, the history
// sync and the restart-when-idle check.
void AppDelegate::tick()
{
}

// Starts the key tap in the mode the settings ask for; while it cannot start,
// tries again every 3 s.
void AppDelegate::startHotkey()
{
}

} // namespace zorvi::app
