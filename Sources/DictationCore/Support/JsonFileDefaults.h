#pragma once

#include "Support/Clock.h"
#include "Support/Defaults.h"
#include "Support/DefaultsDocument.h"
#include "Support/Diagnostics.h"
#include "Support/SerialQueue.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace zorvi {

// The preferences store kept in a JSON file (the format is described in
// DefaultsDocument.h). Reads come from memory. Every change is written to the
// file atomically: a temporary file in the same folder is written, flushed to
// disk and renamed over the old one, so a crash leaves either the old or the
// new document. The writing runs on a worker thread, so the caller never waits
// for the disk; changes made in quick succession go out in one write, and
// destroying the store, `flush`, or the process's normal exit (even through
// std::exit) finish every write still pending.
//
// A write that fails (a read-only or full disk, a folder that cannot be made)
// loses nothing: the values stay in memory, marked unsaved, and go out with
// the next change, at `retryIfDue` once `retryInterval` has passed, and at
// `finish` (so at destruction and exit). The first failure of a run is logged,
// and the store tells its owner once, so that the user hears of it.
//
// A value that cannot be decoded is left out alone and logged: its preference
// takes its default and the others keep theirs. A file of a newer version is
// read for what this version knows. What either leaves unread is written back
// with every change until this version sets or removes that key, so a newer
// version's file never loses what this one cannot read.
//
// A file that cannot be read or decoded is never overwritten: it is renamed
// aside to "<name>.corrupt-<UTC time>", the event is logged, and the store
// starts empty. When even that rename fails the store keeps working in memory
// and leaves the file alone.
//
// One instance stands for one file in the process: `open` hands out the same
// store for the same path, so two owners never overwrite each other's keys.
class JsonFileDefaults final : public Defaults {
    struct Key { };

public:
    // Least time between two tries of a write that failed.
    static constexpr Seconds retryInterval {15};

    // The store of the file, made on first use. Diagnostics and clock are
    // taken from the first caller; later callers share that store.
    static std::shared_ptr<JsonFileDefaults> open(
        const std::filesystem::path& file, Diagnostics diagnostics = {}, Now now = systemNow());

    // The user's standard preferences: "defaults.json" in `folder`.
    static std::shared_ptr<JsonFileDefaults> openStandard(
        const std::filesystem::path& folder, Diagnostics diagnostics = {}, Now now = systemNow());

    // A named domain of its own, "suites/<name>.json" in `folder`. Nothing
    // when the name could not be a file name (empty, starting with a dot, or
    // holding "/" or a NUL).
    static std::shared_ptr<JsonFileDefaults> openSuite(const std::filesystem::path& folder, std::string_view name,
        Diagnostics diagnostics = {}, Now now = systemNow());

    // $XDG_CONFIG_HOME/Zorvi, or ~/.config/Zorvi when that variable is unset,
    // empty or not absolute (as the XDG rules ask).
    static std::filesystem::path defaultFolder();
    static std::filesystem::path defaultFolder(const char* xdgConfigHome, const char* home);

    JsonFileDefaults(Key, std::filesystem::path file, Diagnostics diagnostics, Now now);
    // Finishes, so that unsaved values get their last try.
    ~JsonFileDefaults() override;
    JsonFileDefaults(const JsonFileDefaults&) = delete;
    JsonFileDefaults& operator=(const JsonFileDefaults&) = delete;

    std::optional<DefaultsValue> object(std::string_view key) const override;
    void set(std::string_view key, DefaultsValue value) override;
    void remove(std::string_view key) override;
    std::vector<std::string> keys() const override;
    DefaultsDictionary all() const override;
    void removeAll() override;

    // Waits until every write of the changes made so far has been tried.
    void flush();
    // As `flush`, then tries once more a write that failed; at quit.
    void finish();
    // Tries again a write that failed, when `retryInterval` has passed since;
    // for the application's regular tick. Does not wait.
    void retryIfDue();
    // Whether the latest values are not in the file.
    bool unsaved() const;
    // Called once in the store's life, on its writer thread, when a change
    // cannot be saved; the owner tells the user.
    void setOnUnsaved(std::function<void()> onUnsaved);
    // Called on the writer thread after every write that failed, so that the
    // owner asks for `retryIfDue` only while a try is pending.
    void setOnFailedWrite(std::function<void()> onFailedWrite);

    const std::filesystem::path& file() const { return m_file; }

private:
    void load();
    void setAside(std::string_view problem);
    // Called with the lock held after each change.
    void changed();
    void writeLatest();
    // Writes the values; the reason when they did not reach the file.
    std::optional<std::string> write(const DefaultsDictionary& values, const DefaultsDocument::Unread& unread) const;
    // Called with the lock held: the owner's hook, the first time only.
    std::function<void()> firstUnsavedNotice();

    const std::filesystem::path m_file;
    const Diagnostics m_diagnostics;
    const Now m_now;
    mutable std::mutex m_mutex;
    DefaultsDictionary m_values;
    DefaultsDocument::Unread m_unread;
    // Off when an unreadable file could not be moved aside: it must not be replaced.
    bool m_writable {true};
    bool m_writeQueued {false};
    // The latest values are not in the file, and when the last write failed.
    bool m_unsaved {false};
    TimePoint m_failedAt {};
    bool m_toldUnsaved {false};
    std::function<void()> m_onUnsaved;
    std::function<void()> m_onFailedWrite;
    // Last, so that it is destroyed first and finishes the pending write while
    // everything it reads still exists.
    SerialQueue m_writer;
};

} // namespace zorvi
