#pragma once

#include "Support/Clock.h"
#include "Support/Defaults.h"
#include "Support/Diagnostics.h"
#include "Support/SerialQueue.h"

#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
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

    std::optional<DefaultsValue> object(std::string_view key) const override;
    void set(std::string_view key, DefaultsValue value) override;
    void remove(std::string_view key) override;
    std::vector<std::string> keys() const override;
    DefaultsDictionary all() const override;
    void removeAll() override;

    // Waits until every change made so far is on disk.
    void flush();

    const std::filesystem::path& file() const { return m_file; }

private:
    void load();
    void setAside(std::string_view problem);
    // Called with the lock held after each change.
    void changed();
    void writeLatest();

    const std::filesystem::path m_file;
    const Diagnostics m_diagnostics;
    const Now m_now;
    mutable std::mutex m_mutex;
    DefaultsDictionary m_values;
    // Off when an unreadable file could not be moved aside: it must not be replaced.
    bool m_writable {true};
    bool m_writeQueued {false};
    // Last, so that it is destroyed first and finishes the pending write while
    // everything it reads still exists.
    SerialQueue m_writer;
};

} // namespace zorvi
