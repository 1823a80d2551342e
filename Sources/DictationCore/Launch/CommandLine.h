#pragma once

#include "Shortcuts/ShortcutHit.h"

#include <string>
#include <variant>
#include <vector>

namespace zorvi {

// What the process was started to do, read from its arguments (the first
// being the executable's path).
namespace CommandLine {

inline constexpr std::string_view snapshotFlag = "--snapshot";
inline constexpr std::string_view makeIconFlag = "--make-icon";

// Render every named screen state as images into a folder, then end.
struct Snapshot {
    std::string folder;
    bool operator==(const Snapshot&) const = default;
};
// Write the application icon set to a path, then end.
struct MakeIcon {
    std::string path;
    bool operator==(const MakeIcon&) const = default;
};
// Start the application.
struct Run {
    bool operator==(const Run&) const = default;
};
// "--help" or "-h": print how to start the application, then end.
struct Help {
    bool operator==(const Help&) const = default;
};
// "--version": print the version, then end.
struct Version {
    bool operator==(const Version&) const = default;
};
// A flag that neither this application nor its toolkit takes: said on
// standard error, and the process ends with a failing status.
struct UnknownFlag {
    std::string flag;
    bool operator==(const UnknownFlag&) const = default;
};
using Mode = std::variant<Snapshot, MakeIcon, Run, Help, Version, UnknownFlag>;

inline constexpr std::string_view helpFlag = "--help";
inline constexpr std::string_view versionFlag = "--version";

// "--help" (or "-h") anywhere wins, then "--version", then the first flag
// nobody takes. Otherwise the first "--snapshot" followed by an argument
// wins; else the first "--make-icon" followed by one; either flag ending the
// list starts the application as usual. The argument after "--snapshot" or
// "--make-icon", or after a toolkit flag that takes a value ("-platform
// xcb"), is that flag's value, never a flag of its own.
Mode mode(const std::vector<std::string>& arguments);
// What "--help" prints.
std::string usage();

// What a running instance is asked to do by a later start's arguments.
struct Reopen {
    bool operator==(const Reopen&) const = default;
};
// A "zorvi:" address, as the desktop hands the scheme's links to us.
struct OpenUrl {
    std::string url;
    bool operator==(const OpenUrl&) const = default;
};
// "--action=<name>": one of the desktop file's actions, or a talk action that
// a desktop key binding sends.
struct DesktopAction {
    std::string name;
    bool operator==(const DesktopAction&) const = default;
};
using Request = std::variant<Reopen, OpenUrl, DesktopAction>;

inline constexpr std::string_view urlScheme = "zorvi";
inline constexpr std::string_view actionPrefix = "--action=";
// The desktop entry's actions: the main window and the settings window.
inline constexpr std::string_view openZorviAction = "open-zorvi";
inline constexpr std::string_view settingsAction = "settings";
// The talk actions, for desktops whose own key bindings run a command (sway
// and other wlroots desktops: "bindsym" on press, "bindsym --release" on
// release; elsewhere a custom shortcut that runs "zorvi --action=hands-free").
inline constexpr std::string_view talkDownAction = "talk-down";
inline constexpr std::string_view talkUpAction = "talk-up";
inline constexpr std::string_view handsFreeAction = "hands-free";

// What a talk action does to the shortcuts, as if the key tap had seen them:
// push-to-talk going down or up, or the hands-free shortcut pressed and
// released. Nothing for any other action.
std::vector<ShortcutHit> talkHits(std::string_view action);

// The first "zorvi:" address or desktop action among the arguments after the
// executable's path; without either, reopen (show the main window).
Request request(const std::vector<std::string>& arguments);

} // namespace CommandLine

} // namespace zorvi
