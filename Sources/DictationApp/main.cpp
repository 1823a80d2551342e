// The `zorvi` executable links only the C and C++ runtimes: a desktop key
// binding starts it at each press and release of the talk key, and the loader
// would spend most of a second mapping Qt, FFmpeg and ICU before a later start
// could hand its action over. It hands over first and loads the application
// library beside it only when it is to run (Platform/System/AppLibrary.h).
#include "Launch/CommandLine.h"
#include "Platform/System/AppLibrary.h"
#include "Shell/InstanceHandOver.h"
#include "Support/LogLine.h"

#include <cstdio>
#include <dlfcn.h>
#include <optional>
#include <string>
#include <unistd.h>
#include <variant>
#include <vector>

namespace {

using namespace zorvi::app;

// The library's path: beside this executable, wherever it was started from
// (a link on PATH, the install's `current` link, the build folder).
std::optional<std::string> libraryPath()
{
    std::string executable(4096, '\0');
    const ssize_t length = ::readlink("/proc/self/exe", executable.data(), executable.size());
    if (length <= 0 || static_cast<std::size_t>(length) >= executable.size())
        return std::nullopt;
    executable.resize(static_cast<std::size_t>(length));
    return executable.substr(0, executable.rfind('/') + 1) + AppLibrary::fileName;
}

int sayUnloaded()
{
    const char* reason = ::dlerror();
    std::fprintf(stderr, "zorvi: cannot load the application: %s\n",
        zorvi::logLine(reason ? reason : AppLibrary::fileName).c_str());
    return 1;
}

int runApplication(int argc, char** argv)
{
    const std::optional<std::string> path = libraryPath();
    if (!path) {
        std::fputs("zorvi: cannot find the folder of this program to load the application from\n", stderr);
        return 1;
    }
    void* library = ::dlopen(path->c_str(), RTLD_NOW | RTLD_GLOBAL);
    if (!library)
        return sayUnloaded();
    const auto entry = reinterpret_cast<AppLibrary::Entry>(::dlsym(library, AppLibrary::entryName));
    if (!entry)
        return sayUnloaded();
    return entry(argc, argv);
}

} // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> arguments(argv, argv + argc);
    if (std::holds_alternative<zorvi::CommandLine::Run>(zorvi::CommandLine::mode(arguments)))
        if (const std::optional<int> status = InstanceHandOver::handToRunning(arguments))
            return *status;
    return runApplication(argc, argv);
}
