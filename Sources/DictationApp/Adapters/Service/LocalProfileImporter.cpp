/*
 * Runs the import of a local profile file, one run at a time, and reports how it ended.
 * runIfNeeded() gives LocalImport::run a set of callbacks from steps() that read the file, talk to
 * the service and keep the marks in the defaults. finished() then logs the outcome, tells
 * m_onImported about a success and starts another run if one was asked for meanwhile. m_running,
 * m_rerun and m_latestSignIn carry that state between the two.
 */
#include "Adapters/Service/LocalProfileImporter.h"

#include "Adapters/Service/CompleteOnMain.h"
#include "Adapters/Service/ProfileClient.h"
#include "Platform/System/AppPaths.h"
#include "Profile/SettingsSessionPort.h"
#include "ProfileImport/LocalProfileFile.h"
#include "Support/Defaults.h"

namespace zorvi::app {

LocalProfileImporter::Setup LocalProfileImporter::Setup::standard(ApiEnvironment env, LocalImport::Server server)
{
    return {env, server,
        std::filesystem::path(AppPaths::supportDir().toStdString()) / LocalProfileFile::folderName
            / LocalProfileFile::fileName};
}

LocalProfileImporter::LocalProfileImporter(Setup setup, std::shared_ptr<ProfileClient> client, Defaults& defaults,
    SettingsSessionPort& settings, Diagnostics diagnostics)
    : m_setup(std::move(setup))
    , m_client(std::move(client))
    , m_defaults(defaults)
    , m_settings(settings)
    , m_diagnostics(std::move(diagnostics))
{ }

LocalImportSteps LocalProfileImporter::steps()
{
    const std::string env = toRawString(m_setup.env);
    // The steps are filled in by position, so their order must match the members of
    // LocalImportSteps. The client is shared with the callbacks, but the defaults and the settings
    // are held by reference and must outlive a run.
    return LocalImportSteps {
        [file = m_setup.file] { return FileContents::readAtMost(file, LocalProfileFile::maxBytes); },
        [client = m_client](LocalImportSteps::Answer<AccountInfo> answer) {
            // A thrown error reaches the answer as an exception_ptr, so the import logic needs no
            // try block around the call.
            answerOrFailure(client, client->account(), std::move(answer));
        },
        [&defaults = m_defaults, env](const std::string& key) { return LocalImport::isImported(defaults, env, key); },
        [&defaults = m_defaults](const std::string& key) { defaults.set(key, DefaultsValue(true)); },
        [client = m_client](const std::string& bytes, LocalImportSteps::Answer<ImportCounts> answer) {
            answerOrFailure(client, client->importLocal(bytesOf(bytes)), std::move(answer));
        },
        [&settings = m_settings](const AccountInfo& account) { settings.noteAccount(account); },
        [&settings = m_settings, started = m_settings.session()] { return settings.session() == started; },
    };
}

void LocalProfileImporter::runIfNeeded(LocalImport::SignIn signIn)
{
    // Stored before the check for a running import, so that a repeated run uses the newest
    // sign-in.
    m_latestSignIn = signIn;
    if (m_running) {
        // Calls during a run fold into one repeat: three of them lead to a single further run,
        // with the third one's sign-in.
        m_rerun = true;
        return;
    }
    m_running = true;
    // Done before the run, whose steps look up the import marks in these same defaults.
    LocalImport::moveLegacyMachineKey(m_defaults, toRawString(m_setup.env));
    LocalImport::run(toRawString(m_setup.env), m_setup.server, signIn, steps(),
        m_alive.weakly([this](const LocalImport::Outcome& outcome) { finished(outcome); }));
}

void LocalProfileImporter::finished(const LocalImport::Outcome& outcome)
{
    // Cleared first, because runIfNeeded() at the end would otherwise only set m_rerun again and
    // start nothing.
    m_running = false;
    if (const auto* imported = std::get_if<LocalImport::Imported>(&outcome)) {
        m_diagnostics.log("local profile import: done added=" + std::to_string(imported->counts.added.total())
            + " skipped=" + std::to_string(imported->counts.skipped.total()));
        if (m_onImported)
            m_onImported(imported->counts);
    } else {
        switch (std::get<LocalImport::Ended>(outcome)) {
        case LocalImport::Ended::tooLarge:
            m_diagnostics.error(
                "local profile import: file over " + std::to_string(LocalProfileFile::maxBytes) + " bytes, not sent");
            break;
        case LocalImport::Ended::invalidFile:
            m_diagnostics.log("local profile import: file refused as invalid, not retried");
            break;
        case LocalImport::Ended::superseded:
            m_diagnostics.log("local profile import: session changed, result dropped");
            break;
        case LocalImport::Ended::failed:
            m_diagnostics.log("local profile import: failed, retrying at the next launch or sign-in");
            break;
        // These endings are left out of the log, and like the others in this switch they don't
        // reach m_onImported.
        case LocalImport::Ended::notInThisBuild:
        case LocalImport::Ended::notSignedIn:
        case LocalImport::Ended::noLocalFile:
        case LocalImport::Ended::alreadyImported:
            break;
        }
    }
    // The repeat happens whatever the outcome was, a failure included. The flag is cleared before
    // the call so that one request gives one repeat.
    if (m_rerun) {
        m_rerun = false;
        runIfNeeded(m_latestSignIn);
    }
}

} // namespace zorvi::app
