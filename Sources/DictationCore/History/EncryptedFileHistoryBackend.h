#pragma once

#include "History/HistoryBackend.h"
#include "History/HistoryIndex.h"
#include "Support/Clock.h"
#include "Support/Diagnostics.h"

#include <filesystem>
#include <memory>
#include <unordered_map>
#include <vector>

namespace zorvi {

class FileSystemPort;
class HistoryKeyProvider;

// The local history on disk, encrypted: one folder with a sealed JSON file per
// entry (id + ".json"), a sealed file per kept recording, and a sealed
// "store.check" naming the owner and proving that the key opens the folder.
// Files are private to the user and replaced atomically; the temporaries of
// replacements a killed process left are removed when the store opens, and so
// is every recording no entry names (a process killed between a recording and
// its entry left it). A write that fails part-way leaves the entry as it was,
// with its recording, and no recording that no entry names. An
// entry read from a file of another name, or from several files, is deleted
// with all of them.
//
// The store opens itself on first use, reading the entry files on several
// threads, and then serves `list` and `get` from memory. Entry files it cannot
// open or decode are moved, with the recordings of the same base name, to the
// folder name + ".damaged" beside it. A folder whose check the key cannot open
// is deleted when the key is new, and otherwise kept aside as the folder name
// + ".corrupt-" + seconds; either way the store starts empty.
//
// A recording's file name is joined to the folder only when it is a safe id
// with ".pcm" or ".m4a", so no entry, however damaged, reaches outside it.
// Each file that opening sets aside, removes, or keeps unread gets one line in
// `diagnostics`, by file name only.
// Not safe for concurrent calls: the history store serialises them.
class EncryptedFileHistoryBackend final : public HistoryBackend {
public:
    EncryptedFileHistoryBackend(std::filesystem::path directory, std::shared_ptr<HistoryKeyProvider> keys,
        std::shared_ptr<FileSystemPort> files, Now now = systemNow(), NewId newId = uuidGenerator(),
        Diagnostics diagnostics = Diagnostics::silent());

    HistoryOpenResult open() override;
    // An entry whose id, or recording name, is unsafe is refused silently.
    void write(const HistoryEntry& entry, const std::optional<Bytes>& audio) override;
    std::vector<HistoryEntry> list(
        std::optional<TimePoint> before, int limit, const std::optional<std::string>& search) override;
    std::vector<HistoryEntry> listAfter(const std::optional<HistoryCursor>& after, int limit) override;
    std::optional<HistoryEntry> get(const std::string& id) override;
    std::optional<Bytes> audio(const std::string& id) override;
    void deleteEntry(const std::string& id) override;
    // Never throws and does not open the store; also removes kept-aside and damaged files.
    void deleteAll() override;
    void wipe() override;
    bool bind(const std::string& owner) override;
    void deleteAudio(TimePoint olderThan) override;
    void deleteEntries(TimePoint olderThan) override;

    // A recording name that may be joined to the folder: a safe id and ".pcm" or ".m4a".
    static bool isSafeAudioFile(std::string_view name);

private:
    enum class AfterMove { keep, remove };

    const Bytes& openedKey();
    HistoryOpenResult load(const Bytes& key);
    // What reading the entry files gave: an item for each name read as an
    // entry and none for the others, the indexes of the names found damaged
    // and of those that could not be read, in order, and the texts the items are views into.
    struct EntryFileReadings {
        std::vector<std::unique_ptr<HistoryIndex::Item>> items {};
        std::vector<std::size_t> damaged {};
        std::vector<std::size_t> unread {};
        std::vector<std::unique_ptr<std::string>> packedForms {};
    };

    // Reads the entry files in parallel; moves nothing.
    EntryFileReadings readEntryFiles(const std::vector<std::string>& names, const Bytes& key);
    // Of the entries read from files not named after them (`copies`, indexes
    // into `names` and `items`), keeps in `items` only those without a file of
    // their own, one copy each, and notes every such file in `m_entryFiles`.
    void keepOneOfEachCopy(const std::vector<std::size_t>& copies, const std::vector<std::string>& names,
        std::vector<std::unique_ptr<HistoryIndex::Item>>& items);
    // Of the folder's recordings, removes those their id's entry does not name,
    // sparing those whose entry file is there but was not read.
    void removeUnnamedRecordings(
        const std::vector<std::string>& recordings, const std::vector<std::string>& entryFiles);
    HistoryOpenResult create(const Bytes& key);
    HistoryOpenResult unreadable(const Bytes& key);
    void moveAside(const std::string& name, AfterMove then);
    void moveDamaged(const std::string& fileName);
    void writeCheck(const Bytes& key);
    void removeRecording(const std::optional<std::string>& audioFile);
    std::vector<std::string> leftovers();
    // The entries created strictly before the cutoff; none, and no opening, without a folder.
    std::vector<HistoryEntry> entriesBefore(TimePoint cutoff);
    std::filesystem::path beside(const std::string& suffix) const;

    const std::filesystem::path m_directory;
    const std::shared_ptr<HistoryKeyProvider> m_keys;
    const std::shared_ptr<FileSystemPort> m_files;
    const Now m_now;
    const NewId m_newId;
    const Diagnostics m_diagnostics;
    std::optional<Bytes> m_key {};
    std::optional<HistoryIndex> m_index {};
    // The files other than its own (id + ".json") that an entry was read
    // from, in order of name; deleting the entry removes them with its own.
    std::unordered_map<std::string, std::vector<std::string>> m_entryFiles {};
    std::optional<std::string> m_owner {};
    std::optional<HistoryOpenResult> m_opened {};
};

} // namespace zorvi
