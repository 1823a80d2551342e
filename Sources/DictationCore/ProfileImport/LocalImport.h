#pragma once

#include "Profile/AccountInfo.h"
#include "ProfileImport/ImportCounts.h"
#include "Support/FileContents.h"

#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <variant>

namespace zorvi {

class Defaults;

// Everything the local-profile import does outside its own decisions.
struct LocalImportSteps {
    template <typename T> using Answer = std::function<void(std::variant<T, std::exception_ptr>)>;

    // The whole local file, bounded.
    std::function<std::variant<std::string, FileContents::ReadFailure>()> readLocalProfile;
    std::function<void(Answer<AccountInfo>)> account;
    std::function<bool(const std::string& key)> isImported;
    std::function<void(const std::string& key)> markImported;
    std::function<void(const std::string& bytes, Answer<ImportCounts>)> upload;
    std::function<void(const AccountInfo&)> noteAccount;
    // Still the settings session in which the run started.
    std::function<bool()> isCurrent;
};

// Uploads this machine's local profile into the signed-in account once, and
// never again for that account nor, after one success or one refusal, for any
// account of the same environment on this machine.
namespace LocalImport {

struct Imported {
    ImportCounts counts;
    bool operator==(const Imported&) const = default;
};

enum class Ended {
    notInThisBuild,
    notSignedIn,
    noLocalFile,
    // The file is over the size bound: nothing is read whole, sent or remembered.
    tooLarge,
    alreadyImported,
    // The service (or the client, for a damaged file) refused it; never sent again.
    invalidFile,
    // The sign-in changed while the run waited; nothing is remembered.
    superseded,
    // Retried at the next launch or sign-in.
    failed,
};

using Outcome = std::variant<Imported, Ended>;

enum class Server { bundled, remote };
enum class SignIn { signedOut, signedIn };

// Keys of the preferences, built from the environment's raw value.
std::string flagKey(std::string_view env, std::string_view userId);
std::string invalidKey(std::string_view env, std::string_view userId);
std::string machineFlagKey(std::string_view env);
// Moves the machine key of `env` from the name earlier versions gave it.
void moveLegacyMachineKey(Defaults& defaults, std::string_view env);

// Whether the preferences hold true under `key`; the machine key of `env`
// also counts as set when any account of that environment has imported,
// which is how machines that imported before that key existed are read.
bool isImported(const Defaults& defaults, std::string_view env, const std::string& key);

// Never fails: every way the run ends is an outcome.
void run(std::string_view env, Server server, SignIn signIn, LocalImportSteps steps, std::function<void(Outcome)> done);

} // namespace LocalImport

} // namespace zorvi
