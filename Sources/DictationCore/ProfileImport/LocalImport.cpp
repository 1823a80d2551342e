/*
 * Sends this machine's local profile to the signed-in account and remembers the result in
 * preference keys. `run` checks the server, the sign-in and the file in turn, then asks for the
 * account; the answer leads to `upload`, which consults the keys, sends the bytes and records the
 * end. After each of the two waits `isCurrent` is asked, so a changed session records nothing. The
 * outcome goes to `done`.
 */
#include "ProfileImport/LocalImport.h"

#include "Profile/ProfileAPIError.h"
#include "Support/Defaults.h"

#include <memory>

namespace zorvi::LocalImport {

namespace {

constexpr std::string_view flagPrefix = "importedLocalProfile.";
constexpr std::string_view invalidPrefix = "importedLocalProfileInvalid.";
constexpr std::string_view machinePrefix = "importedLocalProfileOnThisMachine.";
// Earlier versions wrote the machine key under this name; it is moved once.
constexpr std::string_view legacyMachinePrefix = "importedLocalProfileOnThisMac.";

bool isValidationRefusal(const std::exception_ptr& failure)
{
    // Rethrowing is how the held exception is inspected, so `failure` must not be null. Other
    // errors do not count as a refusal; they end as `failed`, set no key and leave a later run
    // free to try again.
    try {
        std::rethrow_exception(failure);
    } catch (const ProfileAPIError& error) {
        return error.as<ProfileAPIError::Validation>() != nullptr;
    } catch (...) {
        return false;
    }
}

void upload(std::shared_ptr<const LocalImportSteps> steps, const std::string& env, const AccountInfo& account,
    std::string bytes, std::function<void(Outcome)> done)
{
    const std::string flag = flagKey(env, account.userId);
    const std::string invalid = invalidKey(env, account.userId);
    const std::string machine = machineFlagKey(env);
    // Two of the keys contain the user identifier, so this check has to wait for the account. The
    // machine key also stops a second account of the same environment.
    if (steps->isImported(flag) || steps->isImported(invalid) || steps->isImported(machine)) {
        done(Ended::alreadyImported);
        return;
    }
    steps->upload(bytes, [steps, flag, invalid, machine, done](std::variant<ImportCounts, std::exception_ptr> answer) {
        const auto* counts = std::get_if<ImportCounts>(&answer);
        // Testing `counts` first matters: with counts in the variant, `std::get` for the exception
        // would throw.
        const bool refused = !counts && isValidationRefusal(std::get<std::exception_ptr>(answer));
        if (!counts && !refused) {
            done(Ended::failed);
            return;
        }
        if (!steps->isCurrent()) {
            done(Ended::superseded);
            return;
        }
        // A refusal gets its own key, whose prefix lies outside the one `isImported` scans for
        // accounts that have imported.
        steps->markImported(counts ? flag : invalid);
        steps->markImported(machine);
        if (counts)
            done(Imported {*counts});
        else
            done(Ended::invalidFile);
    });
}

} // namespace

std::string flagKey(std::string_view env, std::string_view userId)
{
    return std::string(flagPrefix) + std::string(env) + "." + std::string(userId);
}

std::string invalidKey(std::string_view env, std::string_view userId)
{
    return std::string(invalidPrefix) + std::string(env) + "." + std::string(userId);
}

std::string machineFlagKey(std::string_view env)
{
    return std::string(machinePrefix) + std::string(env);
}

void moveLegacyMachineKey(Defaults& defaults, std::string_view env)
{
    const std::string legacy = std::string(legacyMachinePrefix) + std::string(env);
    const std::optional<bool> value = defaults.boolean(legacy);
    if (!value)
        return;
    // A stored false is dropped without being copied. The new key is written before the old one is
    // removed, so the mark is held under at least one name throughout.
    if (*value)
        defaults.set(machineFlagKey(env), DefaultsValue(true));
    defaults.remove(legacy);
}

bool isImported(const Defaults& defaults, std::string_view env, const std::string& key)
{
    if (defaults.boolean(key).value_or(false))
        return true;
    if (key != machineFlagKey(env))
        return false;
    // The closing dot keeps environments apart: the prefix for "dev" does not match keys of
    // "dev2".
    for (const auto& accountKey : defaults.keysWithPrefix(std::string(flagPrefix) + std::string(env) + ".")) {
        if (defaults.boolean(accountKey).value_or(false))
            return true;
    }
    return false;
}

void run(std::string_view env, Server server, SignIn signIn, LocalImportSteps steps, std::function<void(Outcome)> done)
{
    if (server == Server::bundled) {
        done(Ended::notInThisBuild);
        return;
    }
    if (signIn == SignIn::signedOut) {
        done(Ended::notSignedIn);
        return;
    }
    // Reading the file before asking for the account spares that request when there is nothing to
    // send.
    auto file = steps.readLocalProfile();
    if (const auto* failure = std::get_if<FileContents::ReadFailure>(&file)) {
        done(*failure == FileContents::ReadFailure::tooLarge ? Ended::tooLarge : Ended::noLocalFile);
        return;
    }
    // The steps must outlive this call, since the answers may come later; the callbacks share
    // them. `env` is copied into a string for the same reason.
    auto shared = std::make_shared<const LocalImportSteps>(std::move(steps));
    shared->account([shared, env = std::string(env), bytes = std::get<std::string>(std::move(file)),
                        done = std::move(done)](std::variant<AccountInfo, std::exception_ptr> answer) mutable {
        const auto* account = std::get_if<AccountInfo>(&answer);
        if (!account) {
            done(Ended::failed);
            return;
        }
        if (!shared->isCurrent()) {
            done(Ended::superseded);
            return;
        }
        // This step may be left empty, unlike the others, which are called without a check.
        if (shared->noteAccount)
            shared->noteAccount(*account);
        upload(shared, env, *account, std::move(bytes), std::move(done));
    });
}

} // namespace zorvi::LocalImport
