#include "History/EncryptedFileHistoryBackend.h"
#include "History/HistoryCipher.h"
#include "Twins/InMemoryFileSystem.h"
#include "Twins/InMemoryHistoryKey.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <nlohmann/json.hpp>

using namespace zorvi;

// Opens a history folder built from the input, sealed under the store's own key
// so that the check reader and the entry decoder behind the cipher are reached.
// The input up to its first zero byte is the check, the rest one entry file,
// which is also laid down unsealed and as a recording. Nothing may crash or
// reach outside the folder, whatever the files hold.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const Bytes key(HistoryCipher::keyBytes, 0x42);
    const Bytes input(data, data + size);
    const auto split = std::find(input.begin(), input.end(), 0);
    const Bytes check(input.begin(), split);
    const Bytes entry(split == input.end() ? split : split + 1, input.end());

    auto files = std::make_shared<InMemoryFileSystem>();
    const std::filesystem::path folder = "/data/history";
    files->createPrivateFolder(folder);
    files->writePrivate("/data/outside.pcm", HistoryCipher::seal(bytesOf("outside"), key));
    if (!check.empty())
        files->writePrivate(folder / "store.check", HistoryCipher::seal(check, key));
    files->writePrivate(folder / "e1.json", HistoryCipher::seal(entry, key));
    files->writePrivate(folder / "e1.pcm", HistoryCipher::seal(entry, key));
    files->writePrivate(folder / "raw.json", input);

    EncryptedFileHistoryBackend backend(
        folder, std::make_shared<InMemoryHistoryKey>(key, InMemoryHistoryKey::Origin::stored), files,
        [] { return TimePoint(); }, [] { return std::string("U"); });
    try {
        backend.open();
        // Entries are decoded when a page or a search reaches them, not at the open.
        backend.list(std::nullopt, 10, std::nullopt);
        backend.get("e1");
        for (const auto& stored : backend.list(std::nullopt, 10, std::string("a"))) {
            backend.audio(stored.id);
            backend.deleteEntry(stored.id);
        }
        backend.deleteAudio(TimePoint::max());
        backend.bind("owner");
    } catch (const std::exception&) { }
    if (!files->exists("/data/outside.pcm"))
        __builtin_trap();
    return 0;
}
