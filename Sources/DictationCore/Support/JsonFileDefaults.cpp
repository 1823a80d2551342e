/*
 * Keeps preferences in memory and mirrors them to one JSON file. Opening goes through a
 * process-wide registry, so callers naming the same file share one store, which loads the file as
 * it is constructed. Changes are made under `m_mutex` and queue a write on `m_writer`; the write
 * copies the state under the lock and does its disk work without it. A failed write leaves the
 * values in memory and marks them unsaved, to be tried again by a later change, by `retryIfDue` or
 * by `finish`.
 */
#include "Support/JsonFileDefaults.h"

#include "Support/AtomicFile.h"
#include "Support/DefaultsDocument.h"
#include "Support/FileContents.h"
#include "Support/IsoDate.h"
#include "Support/PrivateFolder.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <map>
#include <nlohmann/json.hpp>
#include <pwd.h>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace zorvi {

namespace fs = std::filesystem;

namespace {

std::string errnoText(int error)
{
    return std::error_code(error, std::generic_category()).message();
}

// Far beyond any real preferences document; a larger file is damage.
constexpr std::size_t maxPreferencesBytes = 32 * 1024 * 1024;

// "20240501T093000Z", from the UTC time.
std::string compactStamp(TimePoint time)
{
    // The first 19 characters are "2024-05-01T09:30:00", without fraction and "Z"; dropping dashes
    // and colons leaves "20240501T093000".
    std::string stamp = IsoDate::string(time).substr(0, 19);
    std::string compact;
    for (char c : stamp) {
        if (c != '-' && c != ':')
            compact.push_back(c);
    }
    return compact + "Z";
}

// The name becomes a single file name. A slash would lead out of the suites folder, a leading dot
// would hide the file, and a null byte would cut the path short in a system call. With 200 bytes
// there is still room for ".json" and the ".corrupt-" suffix within Linux's 255.
bool isUsableSuiteName(std::string_view name)
{
    return !name.empty() && name.size() <= 200 && name.front() != '.' && name.find('/') == std::string_view::npos
        && name.find('\0') == std::string_view::npos;
}

// The file's own entry in its resolved folder: a link planted at the file's
// name is never followed, so that nothing the store does reaches its target.
fs::path registryKey(const fs::path& file)
{
    std::error_code error;
    const fs::path absolute = fs::absolute(file, error).lexically_normal();
    if (error || !absolute.has_filename())
        return absolute;
    // Only the folder is resolved, and it need not exist yet. If /a/link leads to /b, then
    // /a/link/x.json and /b/x.json give the same key and so the same store.
    const fs::path folder = fs::weakly_canonical(absolute.parent_path(), error);
    return error ? absolute : folder / absolute.filename();
}

std::string homeFolder()
{
    // An empty HOME counts as unset, and the user database is asked instead.
    if (const char* home = std::getenv("HOME"); home && *home)
        return home;
    passwd entry {};
    passwd* found = nullptr;
    char buffer[4096];
    // `pw_dir` points into the local buffer; the conversion to a string copies it before the
    // buffer goes.
    if (::getpwuid_r(::getuid(), &entry, buffer, sizeof buffer, &found) == 0 && found && found->pw_dir)
        return found->pw_dir;
    return {};
}

// Holds stores weakly, so that a store ends with its last user and not with the process. The mutex
// guards the map, not the stores in it.
struct Registry {
    std::mutex mutex;
    std::map<fs::path, std::weak_ptr<JsonFileDefaults>> stores;
};

Registry& registry()
{
    static Registry shared;
    return shared;
}

// Writes still queued when the process exits without destroying its stores
// (std::exit from deep inside the application) are finished here.
void flushAllStores()
{
    // Stores are gathered under the lock but finished after it is released: finishing waits for
    // writes, and a callback of such a write that opened a store would otherwise wait for this
    // lock for good.
    std::vector<std::shared_ptr<JsonFileDefaults>> live;
    {
        std::lock_guard lock(registry().mutex);
        for (const auto& entry : registry().stores) {
            if (auto store = entry.second.lock())
                live.push_back(std::move(store));
        }
    }
    for (const auto& store : live)
        store->finish();
}

} // namespace

std::shared_ptr<JsonFileDefaults> JsonFileDefaults::open(const fs::path& file, Diagnostics diagnostics, Now now)
{
    // Registered after the registry exists, so it runs before the registry is destroyed.
    static const bool flushAtExit = (registry(), std::atexit(flushAllStores) == 0);
    (void)flushAtExit;

    const fs::path key = registryKey(file);
    auto& shared = registry();
    // Held until the new store is loaded and entered, so two threads opening the same file at once
    // cannot make two stores that overwrite each other's changes.
    std::lock_guard lock(shared.mutex);
    std::erase_if(shared.stores, [](const auto& entry) { return entry.second.expired(); });
    // An open store is returned as it is; the diagnostics and clock passed in this call then go
    // unused.
    if (auto it = shared.stores.find(key); it != shared.stores.end()) {
        if (auto existing = it->second.lock())
            return existing;
    }
    auto store = std::make_shared<JsonFileDefaults>(Key {}, key, std::move(diagnostics), std::move(now));
    shared.stores[key] = store;
    return store;
}

std::shared_ptr<JsonFileDefaults> JsonFileDefaults::openStandard(
    const fs::path& folder, Diagnostics diagnostics, Now now)
{
    return open(folder / "defaults.json", std::move(diagnostics), std::move(now));
}

std::shared_ptr<JsonFileDefaults> JsonFileDefaults::openSuite(
    const fs::path& folder, std::string_view name, Diagnostics diagnostics, Now now)
{
    // The caller gets a null pointer for an unusable name, and nothing is opened.
    if (!isUsableSuiteName(name))
        return nullptr;
    return open(folder / "suites" / (std::string(name) + ".json"), std::move(diagnostics), std::move(now));
}

fs::path JsonFileDefaults::defaultFolder()
{
    const std::string home = homeFolder();
    return defaultFolder(std::getenv("XDG_CONFIG_HOME"), home.c_str());
}

fs::path JsonFileDefaults::defaultFolder(const char* xdgConfigHome, const char* home)
{
    // A relative or empty XDG_CONFIG_HOME is ignored, as if unset. With home "/home/u" the folder
    // is then "/home/u/.config/Zorvi".
    if (xdgConfigHome && *xdgConfigHome && fs::path(xdgConfigHome).is_absolute())
        return fs::path(xdgConfigHome) / "Zorvi";
    return fs::path(home ? home : "") / ".config" / "Zorvi";
}

JsonFileDefaults::JsonFileDefaults(Key, fs::path file, Diagnostics diagnostics, Now now)
    : m_file(std::move(file))
    , m_diagnostics(std::move(diagnostics))
    , m_now(std::move(now))
    , m_writer("com.zorvi.defaults", m_diagnostics)
{
    // No lock is needed: nobody else has the object yet, and no task has been queued.
    load();
}

JsonFileDefaults::~JsonFileDefaults()
{
    // Queued tasks hold a bare `this`, so they must have run before the members are destroyed.
    finish();
}

void JsonFileDefaults::load()
{
    // Interrupted writes of an earlier run left these; the file itself is whole.
    AtomicFile::removeLeftovers(m_file);
    const FileContents::RegularFile contents
        = FileContents::readRegular(m_file, maxPreferencesBytes, FileContents::FinalLink::refuse);
    switch (contents.status) {
    case FileContents::RegularFile::Status::read:
        break;
    case FileContents::RegularFile::Status::missing:
        // No file (or a path through a non-folder, where none can be) is an empty domain.
        return;
    case FileContents::RegularFile::Status::notRegular:
        setAside("not a regular file");
        return;
    case FileContents::RegularFile::Status::tooLarge:
        setAside("larger than " + std::to_string(maxPreferencesBytes) + " bytes");
        return;
    case FileContents::RegularFile::Status::failed:
        // The link itself goes aside (a rename never follows it); its target stays as it is.
        setAside(contents.error == ELOOP ? "a symbolic link" : errnoText(contents.error));
        return;
    }
    // Two grades of damage: without `values` the whole document is unreadable and goes aside,
    // while entries in `skipped` cost only themselves.
    auto decoded = DefaultsDocument::decode(contents.bytes);
    if (!decoded.values) {
        setAside(decoded.problem);
        return;
    }
    m_values = std::move(*decoded.values);
    // Kept beside the values and passed to the encoder with each write, until a key is set or
    // removed or everything is cleared.
    m_unread = std::move(decoded.unread);
    if (m_unread.version > DefaultsDocument::version)
        m_diagnostics.log("defaults: " + m_file.string() + " is of a newer version (" + std::to_string(m_unread.version)
            + "); reading the preferences this version knows");
    for (const auto& [key, problem] : decoded.skipped)
        m_diagnostics.error("defaults: preference \"" + key + "\" in " + m_file.string() + " unreadable (" + problem
            + "); it takes its default, the others are kept");
}

// Moves the unreadable file out of the way so that the next write can start a new one without
// destroying it. If that fails, the store turns read-only towards the disk.
void JsonFileDefaults::setAside(std::string_view problem)
{
    const std::string base = m_file.string() + ".corrupt-" + compactStamp(m_now());
    std::string aside = base;
    std::error_code error;
    // A second file set aside within the same second gets "-2", the next "-3". An error while
    // checking ends the loop and also rules out the rename below.
    for (int attempt = 2; fs::exists(aside, error) && !error; ++attempt)
        aside = base + "-" + std::to_string(attempt);
    if (!error && ::rename(m_file.c_str(), aside.c_str()) == 0) {
        m_diagnostics.error("defaults: unreadable preferences file " + m_file.string() + " (" + std::string(problem)
            + ") set aside as " + aside + "; starting empty");
        return;
    }
    // `errno` is still that of the rename; a call put in between could change it.
    const std::string reason = error ? error.message() : errnoText(errno);
    m_writable = false;
    m_diagnostics.error("defaults: unreadable preferences file " + m_file.string() + " (" + std::string(problem)
        + ") could not be set aside (" + reason + "); changes stay in memory");
}

// Call with `m_mutex` held, after the change is made. Changes that come before a queued write has
// started share it: three quick calls of `set` can end in one write of the final state.
void JsonFileDefaults::changed()
{
    if (!m_writable) {
        // Nothing can be written over the unreadable file: the user is told once.
        m_unsaved = true;
        // Handed to the writer rather than called here, because the caller holds `m_mutex` and a
        // callback that reads the store would lock it again.
        if (auto tell = firstUnsavedNotice())
            m_writer.async(std::move(tell));
        return;
    }
    if (m_writeQueued)
        return;
    m_writeQueued = true;
    m_writer.async([this] { writeLatest(); });
}

// Call with `m_mutex` held. Gives the callback out at most once for a store. While none is set the
// notice is not used up, so one set later can still be told.
std::function<void()> JsonFileDefaults::firstUnsavedNotice()
{
    if (m_toldUnsaved || !m_onUnsaved)
        return {};
    m_toldUnsaved = true;
    return m_onUnsaved;
}

// Returns the problem as text, or nothing on success. It works on the caller's copies and touches
// no state guarded by `m_mutex`, so it can run without the lock.
std::optional<std::string> JsonFileDefaults::write(
    const DefaultsDictionary& values, const DefaultsDocument::Unread& unread) const
{
    const std::string text = DefaultsDocument::encode(values, unread);
    if (text.empty())
        return "preferences could not be encoded; " + m_file.string() + " left unchanged";
    // Preferences are the user's alone: missing folders are made private (0700).
    const std::error_code folderError = PrivateFolder::create(m_file.parent_path());
    if (folderError)
        return "cannot create " + m_file.parent_path().string() + ": " + folderError.message();
    if (const int error = AtomicFile::replace(m_file, text); error != 0)
        return "cannot write " + m_file.string() + ": " + errnoText(error);
    return std::nullopt;
}

// Runs on `m_writer`, both when queued and from within `finish`.
void JsonFileDefaults::writeLatest()
{
    DefaultsDictionary values;
    DefaultsDocument::Unread unread;
    {
        std::lock_guard lock(m_mutex);
        // Cleared in the same locked step that takes the copy. A change after it queues a write of
        // its own; clearing the flag only after the disk work would leave a change made meanwhile
        // without one.
        m_writeQueued = false;
        values = m_values;
        unread = m_unread;
    }
    const std::optional<std::string> failure = write(values, unread);
    bool wasUnsaved = false;
    std::function<void()> tell;
    std::function<void()> failed;
    {
        std::lock_guard lock(m_mutex);
        wasUnsaved = m_unsaved;
        // A change made meanwhile has its own write queued, which settles the state again.
        m_unsaved = failure.has_value();
        if (failure) {
            m_failedAt = m_now();
            tell = firstUnsavedNotice();
            failed = m_onFailedWrite;
        }
    }
    // Only a turn of state is reported: two failures followed by a success give one error and one
    // "saved again".
    if (failure && !wasUnsaved)
        m_diagnostics.error("defaults: " + *failure + "; the changes are kept and tried again");
    else if (!failure && wasUnsaved)
        m_diagnostics.log("defaults: " + m_file.string() + " saved again");
    // Called after the lock is released, so the callbacks can read or change preferences.
    if (tell)
        tell();
    if (failed)
        failed();
}

// An empty task waited for: it returns once the writes queued before it have run. Unlike `finish`,
// it does not try a failed write again.
void JsonFileDefaults::flush()
{
    m_writer.sync([] {});
}

void JsonFileDefaults::finish()
{
    m_writer.sync([this] {
        bool again = false;
        {
            std::lock_guard lock(m_mutex);
            // `m_unsaved` is also set when the unreadable file could not be moved; `m_writable`
            // then keeps that file from being overwritten. A failed write gets one more attempt
            // here, not a loop.
            again = m_writable && m_unsaved;
        }
        if (again)
            writeLatest();
    });
}

void JsonFileDefaults::retryIfDue()
{
    std::lock_guard lock(m_mutex);
    // Does nothing when a write is already on its way, or too soon after the last failure. A new
    // change does not wait for this interval; it queues its write at once.
    if (!m_writable || !m_unsaved || m_writeQueued || m_now() - m_failedAt < retryInterval)
        return;
    m_writeQueued = true;
    m_writer.async([this] { writeLatest(); });
}

bool JsonFileDefaults::unsaved() const
{
    std::lock_guard lock(m_mutex);
    return m_unsaved;
}

void JsonFileDefaults::setOnUnsaved(std::function<void()> onUnsaved)
{
    std::lock_guard lock(m_mutex);
    // Setting the callback does not call it, even if changes are unsaved already; a later change
    // or failed write does.
    m_onUnsaved = std::move(onUnsaved);
}

void JsonFileDefaults::setOnFailedWrite(std::function<void()> onFailedWrite)
{
    std::lock_guard lock(m_mutex);
    m_onFailedWrite = std::move(onFailedWrite);
}

std::optional<DefaultsValue> JsonFileDefaults::object(std::string_view key) const
{
    std::lock_guard lock(m_mutex);
    return valueFor(m_values, key);
}

void JsonFileDefaults::set(std::string_view key, DefaultsValue value)
{
    std::lock_guard lock(m_mutex);
    // This version's value replaces one it could not read.
    const bool wasUnread = m_unread.values.erase(std::string(key)) > 0;
    // The store step stands first so that it runs in either case; after `wasUnread ||` it would be
    // skipped just when an unread value is being replaced.
    if (storeValue(m_values, key, std::move(value)) || wasUnread)
        changed();
}

void JsonFileDefaults::remove(std::string_view key)
{
    std::lock_guard lock(m_mutex);
    const bool wasUnread = m_unread.values.erase(std::string(key)) > 0;
    // Removing a key that was only present as unread must be written too, or it would be back
    // after the next start.
    if (removeValue(m_values, key) || wasUnread)
        changed();
}

std::vector<std::string> JsonFileDefaults::keys() const
{
    std::lock_guard lock(m_mutex);
    return keysOf(m_values);
}

DefaultsDictionary JsonFileDefaults::all() const
{
    std::lock_guard lock(m_mutex);
    return m_values;
}

void JsonFileDefaults::removeAll()
{
    std::lock_guard lock(m_mutex);
    // Clearing an empty store causes no write.
    if (m_values.empty() && m_unread.values.empty())
        return;
    m_values.clear();
    // Only the unread values go; the version recorded with them stays and is passed to the next
    // encode.
    m_unread.values.clear();
    changed();
}

} // namespace zorvi
