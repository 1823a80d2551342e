#include "History/EncryptedFileHistoryBackend.h"

#include "History/CipherError.h"
#include "History/HistoryCipher.h"
#include "History/HistoryCipherError.h"
#include "History/HistoryCipherOpener.h"
#include "History/HistoryKeyProvider.h"
#include "History/HistoryQuery.h"
#include "History/HistoryStoreError.h"
#include "History/PackedHistoryEntry.h"
#include "History/PlainStoredEntry.h"
#include "Support/AtomicFile.h"
#include "Support/FileSystemPort.h"
#include "Support/Json.h"
#include "Support/JsonRead.h"
#include "Support/ParallelWork.h"

#include <algorithm>
#include <mutex>
#include <nlohmann/json.hpp>
#include <unordered_set>

namespace zorvi {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view checkFile = "store.check";
// The check of the first stores: these bytes sealed, counting as a check without owner.
constexpr std::string_view olderCheckMarker = "zorvi-history-v1";

Bytes checkJson(const std::optional<std::string>& owner)
{
    OrderedJson check = OrderedJson::object();
    check["v"] = 1;
    if (owner)
        check["owner"] = *owner;
    return bytesOf(dumpJson(check));
}

// The owner the sealed check names: nothing inside when it names none, and
// nothing at all when the key cannot open it or it does not decode.
std::optional<std::optional<std::string>> readCheck(const Bytes& sealed, const Bytes& key)
{
    Bytes plain;
    try {
        plain = HistoryCipher::open(sealed, key);
    } catch (const CipherError&) {
        return std::nullopt;
    }
    if (textOf(plain) == olderCheckMarker)
        return std::optional<std::string> {};
    try {
        using namespace JsonRead;
        const Json check = parse(textOf(plain));
        required(check, "v", asInteger);
        return optional(check, "owner", asString);
    } catch (const JsonDecodeError&) {
        return std::nullopt;
    }
}

// Packs the stored entry `json` holds at the end of `packed`: straight from the
// text when it is in the store's own form, else through the parser. Throws
// JsonDecodeError for anything that is no entry this store could have written.
void packStoredEntry(std::string_view json, std::string& packed)
{
    const auto packSafe = [&](const auto& entry) {
        // This store never writes an unsafe id, and one could never be deleted.
        if (!HistoryQuery::isSafeId(entry.id))
            throw JsonDecodeError("id", "not a safe id");
        PackedHistoryEntry::append(entry, packed);
    };
    if (const auto plain = PlainStoredEntry::read(json))
        packSafe(*plain);
    else
        packSafe(HistoryEntry::decode(json));
}

// The file the store writes the entry of this id to.
bool isOwnFile(std::string_view name, std::string_view id)
{
    return name.size() == id.size() + 5 && name.starts_with(id) && name.ends_with(".json");
}

// Where a recording replaced under its own name waits for its entry: a temporary name, so
// opening the store removes one a killed process left.
std::string stagedName(const std::string& audioFile)
{
    return "." + audioFile + ".tmp-staged";
}

// For the clean-up steps whose failure leaves only a file behind.
template <typename Action> void ignoringFailure(Action&& action)
{
    try {
        action();
    } catch (...) { }
}

} // namespace

EncryptedFileHistoryBackend::EncryptedFileHistoryBackend(fs::path directory, std::shared_ptr<HistoryKeyProvider> keys,
    std::shared_ptr<FileSystemPort> files, Now now, NewId newId, Diagnostics diagnostics)
    : m_directory(std::move(directory))
    , m_keys(std::move(keys))
    , m_files(std::move(files))
    , m_now(std::move(now))
    , m_newId(std::move(newId))
    , m_diagnostics(std::move(diagnostics))
{ }

bool EncryptedFileHistoryBackend::isSafeAudioFile(std::string_view name)
{
    for (std::string_view extension : {".pcm", ".m4a"}) {
        if (name.ends_with(extension) && HistoryQuery::isSafeId(name.substr(0, name.size() - extension.size())))
            return true;
    }
    return false;
}

fs::path EncryptedFileHistoryBackend::beside(const std::string& suffix) const
{
    return m_directory.parent_path() / (m_directory.filename().string() + suffix);
}

HistoryOpenResult EncryptedFileHistoryBackend::open()
{
    if (m_opened)
        return *m_opened;
    Bytes key = m_keys->key();
    if (key.size() != HistoryCipher::keyBytes)
        throw HistoryCipherError(HistoryCipherError::Case::badKey);
    m_key = std::move(key);
    m_opened = load(*m_key);
    return *m_opened;
}

const Bytes& EncryptedFileHistoryBackend::openedKey()
{
    open();
    if (!m_key)
        throw HistoryCipherError(HistoryCipherError::Case::badKey);
    return *m_key;
}

HistoryOpenResult EncryptedFileHistoryBackend::load(const Bytes& key)
{
    if (!m_files->exists(m_directory))
        return create(key);
    std::vector<std::string> names = m_files->list(m_directory);
    if (std::find(names.begin(), names.end(), checkFile) == names.end()) {
        m_owner.reset();
        writeCheck(key);
    } else {
        auto owner = readCheck(m_files->read(m_directory / checkFile), key);
        if (!owner)
            return unreadable(key);
        m_owner = std::move(*owner);
    }

    // Leftovers of writes a killed process never finished; the files they were for are whole.
    for (const std::string& name : names) {
        if (AtomicFile::isTemporaryName(name))
            ignoringFailure([&] { m_files->remove(m_directory / name); });
    }

    std::vector<std::string> recordings;
    for (const std::string& name : names) {
        if (isSafeAudioFile(name))
            recordings.push_back(name);
    }
    // Only the entry files stay listed, in place: a large history's list is long.
    std::erase_if(names, [](const std::string& name) { return !name.ends_with(".json"); });
    EntryFileReadings read = readEntryFiles(names, key);
    for (const std::size_t index : read.damaged)
        moveDamaged(names[index]);
    for (const std::size_t index : read.unread)
        m_diagnostics.log(
            "history: kept the entry file " + names[index] + ", which could not be read, for the next start");
    std::vector<std::unique_ptr<HistoryIndex::Item>>& items = read.items;
    // Entries read from files of other names: a sync tool's conflict copy, a restored backup.
    std::vector<std::size_t> copies;
    for (std::size_t index = 0; index < items.size(); ++index) {
        if (items[index] && !isOwnFile(names[index], items[index]->id()))
            copies.push_back(index);
    }
    m_entryFiles.clear();
    if (!copies.empty())
        keepOneOfEachCopy(copies, names, items);
    std::erase(items, nullptr);
    m_index.emplace();
    m_index->putAll(std::move(items), std::move(read.packedForms));
    removeUnnamedRecordings(recordings, names);
    return HistoryOpenResult::opened;
}

void EncryptedFileHistoryBackend::removeUnnamedRecordings(
    const std::vector<std::string>& recordings, const std::vector<std::string>& entryFiles)
{
    // A process killed between a new recording and its entry, between an entry
    // that stopped naming its recording and the recording's removal, or between
    // an entry's removal and its recording's, leaves a recording no one will
    // ever name. No write of this run can be half-way: every call is serialised
    // and a write opens the store before it writes anything.
    if (recordings.empty())
        return;
    const std::unordered_set<std::string_view> entryFileNames(entryFiles.begin(), entryFiles.end());
    for (const std::string& name : recordings) {
        const std::string id = name.substr(0, name.size() - std::string_view(".pcm").size());
        if (const std::optional<HistoryEntry> entry = m_index->find(id)) {
            if (entry->audioFile == name)
                continue;
        } else if (entryFileNames.contains(id + ".json")) {
            // An entry file that could not be read this time keeps its recording for the next.
            continue;
        }
        bool removed = true;
        try {
            m_files->remove(m_directory / name);
        } catch (...) {
            removed = false;
        }
        m_diagnostics.log(std::string(removed ? "history: removed" : "history: could not remove") + " the recording "
            + name + ", which no entry names");
    }
}

EncryptedFileHistoryBackend::EntryFileReadings EncryptedFileHistoryBackend::readEntryFiles(
    const std::vector<std::string>& names, const Bytes& key)
{
    constexpr std::size_t chunk = 128;
    EntryFileReadings read;
    read.items.resize(names.size());
    read.packedForms.resize((names.size() + chunk - 1) / chunk);
    std::mutex damagedLock;
    const FileSystemPort::QuickFolderReader quickRead = m_files->quickReader(m_directory);
    const FileSystemPort::FolderReader readFile = m_files->reader(m_directory);
    // Each file is read, opened and decoded on its own, so many go at once;
    // moving damaged ones aside waits for the caller. A chunk's files are
    // read in one go, and the entries of a chunk are packed into one text.
    ParallelWork::forChunks(names.size(), chunk, [&](std::size_t begin, std::size_t end) {
        HistoryCipherOpener opener(key);
        std::vector<FileSystemPort::FolderFile> files(end - begin);
        quickRead(std::span(names).subspan(begin, end - begin), files);
        Bytes plain;
        std::string packed;
        struct Kept {
            std::size_t index;
            std::size_t from;
        };
        std::vector<Kept> kept;
        kept.reserve(end - begin);
        const auto openSealed = [&](const std::string& sealed) {
            opener.open(std::span(reinterpret_cast<const std::uint8_t*>(sealed.data()), sealed.size()), plain);
        };
        std::vector<std::size_t> damaged;
        std::vector<std::size_t> unread;
        for (std::size_t index = begin; index < end; ++index) {
            FileSystemPort::FolderFile& file = files[index - begin];
            if (!file.read) {
                unread.push_back(index);
                continue;
            }
            try {
                try {
                    openSealed(file.bytes);
                } catch (const CipherError&) {
                    // A quick read proves nothing by itself: the file may have
                    // been cut short, or be no regular file. It is damaged
                    // only if the careful read cannot open it either.
                    try {
                        readFile(names[index], file.bytes);
                    } catch (const std::exception&) {
                        unread.push_back(index);
                        continue;
                    }
                    openSealed(file.bytes);
                }
                const std::size_t from = packed.size();
                packStoredEntry(textOf(plain), packed);
                // Room for the chunk at once, from the first entry's size: the
                // entries of one history are much alike. A large first entry
                // reserves no more than a chunk of usual entries takes.
                if (from == 0)
                    packed.reserve((end - begin) * std::min<std::size_t>(packed.size() + packed.size() / 8, 4096));
                kept.push_back(Kept {index, from});
            } catch (const CipherError&) {
                damaged.push_back(index);
            } catch (const JsonDecodeError&) {
                damaged.push_back(index);
            }
        }
        if (!damaged.empty() || !unread.empty()) {
            const std::lock_guard lock(damagedLock);
            read.damaged.insert(read.damaged.end(), damaged.begin(), damaged.end());
            read.unread.insert(read.unread.end(), unread.begin(), unread.end());
        }
        // The items view the chunk's text only once it has stopped growing.
        auto& forms = read.packedForms[begin / chunk];
        forms = std::make_unique<std::string>(std::move(packed));
        if (forms->capacity() - forms->size() > forms->size() / 4)
            forms->shrink_to_fit();
        const std::string_view all(*forms);
        for (std::size_t at = 0; at < kept.size(); ++at) {
            const std::size_t to = at + 1 < kept.size() ? kept[at + 1].from : all.size();
            read.items[kept[at].index]
                = std::make_unique<HistoryIndex::Item>(all.substr(kept[at].from, to - kept[at].from));
        }
    });
    std::sort(read.damaged.begin(), read.damaged.end());
    std::sort(read.unread.begin(), read.unread.end());
    return read;
}

void EncryptedFileHistoryBackend::keepOneOfEachCopy(const std::vector<std::size_t>& copies,
    const std::vector<std::string>& names, std::vector<std::unique_ptr<HistoryIndex::Item>>& items)
{
    // Copies of one entry are one entry: the store's own file wins, else the
    // copy of the first name. Every file stays known, to go when the entry goes.
    std::unordered_set<std::string_view> own;
    for (std::size_t index = 0, copy = 0; index < items.size(); ++index) {
        if (copy < copies.size() && copies[copy] == index)
            ++copy;
        else if (items[index])
            own.insert(items[index]->id());
    }
    std::unordered_map<std::string_view, std::size_t> chosen;
    for (const std::size_t index : copies) {
        const std::string_view id = items[index]->id();
        m_entryFiles[std::string(id)].push_back(names[index]);
        if (own.contains(id))
            continue;
        const auto [held, first] = chosen.try_emplace(id, index);
        if (!first && names[index] < names[held->second])
            held->second = index;
    }
    for (auto& [id, files] : m_entryFiles)
        std::sort(files.begin(), files.end());
    std::vector<std::size_t> dropped;
    for (const std::size_t index : copies) {
        const auto held = chosen.find(items[index]->id());
        if (held == chosen.end() || held->second != index)
            dropped.push_back(index);
    }
    for (const std::size_t index : dropped)
        items[index].reset();
}

HistoryOpenResult EncryptedFileHistoryBackend::create(const Bytes& key)
{
    m_files->createPrivateFolder(m_directory);
    m_owner.reset();
    m_index.emplace();
    m_entryFiles.clear();
    writeCheck(key);
    return HistoryOpenResult::opened;
}

HistoryOpenResult EncryptedFileHistoryBackend::unreadable(const Bytes& key)
{
    const std::string folderName = m_directory.filename().string();
    if (m_keys->isNew()) {
        // Nothing sealed under an older key can be opened any more.
        moveAside(folderName + ".deleting-" + m_newId(), AfterMove::remove);
        create(key);
        return HistoryOpenResult::opened;
    }
    // The key may come back (a keyring unlocked later), so the folder is kept.
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(m_now().time_since_epoch()).count();
    const std::string base = ".corrupt-" + std::to_string(seconds);
    std::string suffix = base;
    for (int attempt = 1; m_files->exists(beside(suffix)); ++attempt)
        suffix = base + "-" + std::to_string(attempt);
    moveAside(folderName + suffix, AfterMove::keep);
    create(key);
    return HistoryOpenResult::reset;
}

void EncryptedFileHistoryBackend::moveAside(const std::string& name, AfterMove then)
{
    const fs::path aside = m_directory.parent_path() / name;
    try {
        m_files->move(m_directory, aside);
    } catch (const std::exception&) {
        throw HistoryStoreError(HistoryStoreError::Case::unavailable);
    }
    if (then == AfterMove::remove)
        ignoringFailure([&] { m_files->remove(aside); });
}

void EncryptedFileHistoryBackend::moveDamaged(const std::string& fileName)
{
    const fs::path damaged = beside(".damaged");
    ignoringFailure([&] { m_files->createPrivateFolder(damaged); });
    const std::string base = fileName.substr(0, fileName.size() - std::string_view(".json").size());
    bool moved = true;
    for (const std::string& name : {fileName, base + ".m4a", base + ".pcm"}) {
        if (!m_files->exists(m_directory / name))
            continue;
        try {
            m_files->move(m_directory / name, damaged / (m_newId() + "-" + name));
        } catch (...) {
            moved = false;
        }
    }
    m_diagnostics.log(moved
            ? "history: set the damaged entry file " + fileName + " aside, with its recordings"
            : "history: could not set the damaged entry file " + fileName + " or a recording of it aside");
}

void EncryptedFileHistoryBackend::writeCheck(const Bytes& key)
{
    m_files->writePrivate(m_directory / checkFile, HistoryCipher::seal(checkJson(m_owner), key));
}

void EncryptedFileHistoryBackend::removeRecording(const std::optional<std::string>& audioFile)
{
    if (audioFile && isSafeAudioFile(*audioFile))
        ignoringFailure([&] { m_files->remove(m_directory / *audioFile); });
}

void EncryptedFileHistoryBackend::write(const HistoryEntry& entry, const std::optional<Bytes>& audio)
{
    const Bytes& key = openedKey();
    if (!HistoryQuery::isSafeId(entry.id) || (entry.audioFile && !isSafeAudioFile(*entry.audioFile)))
        return;
    std::optional<std::string> oldAudioFile;
    if (m_index) {
        if (const auto stored = m_index->find(entry.id))
            oldAudioFile = stored->audioFile;
    }
    // Every step leaves an entry naming a recording that exists and belongs to it, whatever fails
    // (a full disk, a size limit): the new recording first, then the entry, and only then the old
    // recording goes. A recording replaced under the same name waits beside it until the entry is
    // written, so a failed write keeps the old pair; open() removes one a killed process left.
    std::optional<fs::path> written;
    bool staged = false;
    if (entry.audioFile && audio) {
        staged = oldAudioFile == entry.audioFile;
        written = m_directory / (staged ? stagedName(*entry.audioFile) : *entry.audioFile);
        m_files->writePrivate(*written, HistoryCipher::seal(*audio, key));
    }
    try {
        m_files->writePrivate(m_directory / (entry.id + ".json"), HistoryCipher::seal(bytesOf(entry.encode()), key));
        if (staged)
            m_files->move(*written, m_directory / *entry.audioFile);
    } catch (...) {
        // No entry names the new recording: on a full disk it would only take room for good.
        if (written)
            ignoringFailure([&] { m_files->remove(*written); });
        throw;
    }
    if (m_index)
        m_index->put(HistoryIndex::Item(entry));
    if (oldAudioFile != entry.audioFile)
        removeRecording(oldAudioFile);
}

std::vector<HistoryEntry> EncryptedFileHistoryBackend::list(
    std::optional<TimePoint> before, int limit, const std::optional<std::string>& search)
{
    openedKey();
    return m_index ? m_index->page(before, limit, search) : std::vector<HistoryEntry> {};
}

std::vector<HistoryEntry> EncryptedFileHistoryBackend::listAfter(const std::optional<HistoryCursor>& after, int limit)
{
    openedKey();
    return m_index ? m_index->pageAfter(after, limit) : std::vector<HistoryEntry> {};
}

std::optional<HistoryEntry> EncryptedFileHistoryBackend::get(const std::string& id)
{
    openedKey();
    if (!m_index)
        return std::nullopt;
    return m_index->find(id);
}

std::optional<Bytes> EncryptedFileHistoryBackend::audio(const std::string& id)
{
    const Bytes& key = openedKey();
    const auto entry = get(id);
    if (!entry || !entry->audioFile || !isSafeAudioFile(*entry->audioFile))
        return std::nullopt;
    Bytes sealed;
    try {
        sealed = m_files->read(m_directory / *entry->audioFile);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    return HistoryCipher::open(sealed, key);
}

void EncryptedFileHistoryBackend::deleteEntry(const std::string& id)
{
    openedKey();
    if (!HistoryQuery::isSafeId(id))
        return;
    // Every file the entry was read from goes, the entry files before the
    // recording: a process killed in between leaves an orphan recording, never
    // an entry that comes back without its recording.
    std::vector<std::string> files {id + ".json"};
    if (auto loaded = m_entryFiles.find(id); loaded != m_entryFiles.end()) {
        for (const std::string& name : loaded->second) {
            if (std::find(files.begin(), files.end(), name) == files.end())
                files.push_back(name);
        }
    }
    bool entryGone = true;
    for (const std::string& name : files) {
        try {
            m_files->remove(m_directory / name);
        } catch (const std::exception&) {
            entryGone = false;
        }
    }
    if (m_index) {
        if (const auto stored = m_index->find(id); stored && entryGone)
            removeRecording(stored->audioFile);
        m_index->erase(id);
    }
    m_entryFiles.erase(id);
}

void EncryptedFileHistoryBackend::deleteAll()
{
    ignoringFailure([&] {
        if (!m_files->exists(m_directory))
            return;
        try {
            // A rename is instant, so the history is gone at once even if removing it takes a while.
            m_files->move(m_directory, beside(".deleting-" + m_newId()));
        } catch (const std::exception&) {
            m_files->remove(m_directory);
        }
    });
    for (const std::string& name : leftovers())
        ignoringFailure([&] { m_files->remove(m_directory.parent_path() / name); });
    m_index.reset();
    m_entryFiles.clear();
    m_opened.reset();
    m_owner.reset();
}

std::vector<std::string> EncryptedFileHistoryBackend::leftovers()
{
    std::vector<std::string> names;
    try {
        names = m_files->list(m_directory.parent_path());
    } catch (const std::exception&) {
        return {};
    }
    const std::string folderName = m_directory.filename().string();
    std::erase_if(names, [&](const std::string& name) {
        return !name.starts_with(folderName + ".corrupt-") && !name.starts_with(folderName + ".deleting-")
            && !name.starts_with(folderName + ".damaged");
    });
    return names;
}

void EncryptedFileHistoryBackend::wipe()
{
    deleteAll();
    m_keys->discard();
    m_key.reset();
}

bool EncryptedFileHistoryBackend::bind(const std::string& owner)
{
    const Bytes* key = &openedKey();
    if (m_owner == owner)
        return false;
    const bool changed = m_owner.has_value();
    if (changed) {
        deleteAll();
        key = &openedKey();
    }
    m_owner = owner;
    writeCheck(*key);
    return changed;
}

std::vector<HistoryEntry> EncryptedFileHistoryBackend::entriesBefore(TimePoint cutoff)
{
    // Retention must not create a store that is not there.
    if (!m_files->exists(m_directory))
        return {};
    openedKey();
    return m_index ? m_index->createdBefore(cutoff) : std::vector<HistoryEntry> {};
}

void EncryptedFileHistoryBackend::deleteAudio(TimePoint olderThan)
{
    for (HistoryEntry& entry : entriesBefore(olderThan)) {
        if (!entry.audioFile)
            continue;
        entry.audioFile.reset();
        entry.needsUpload = false;
        write(entry, std::nullopt);
    }
}

void EncryptedFileHistoryBackend::deleteEntries(TimePoint olderThan)
{
    for (const HistoryEntry& entry : entriesBefore(olderThan))
        deleteEntry(entry.id);
}

} // namespace zorvi
