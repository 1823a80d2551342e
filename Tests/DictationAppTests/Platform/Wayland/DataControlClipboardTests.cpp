#include "Platform/Wayland/DataControlClipboard.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <ostream>
#include <string>

namespace zorvi::test {
namespace {

using Answer = PipeHolder::Answer;
using Through = Clipboard::Through;

// Only the clipboards' own name for a request told to come from a process not named.
struct CountedAs : Clipboard {
    using Clipboard::anotherProcess;
};

constexpr pid_t target = 4100;
constexpr pid_t compositor = 4200;
constexpr int pipeFd = 7;

struct AskerCase {
    std::string name;
    std::optional<pid_t> expected;
    Through through;
    // What a look into each process answers; a process not listed holds nothing.
    std::map<pid_t, Answer> looks;
    std::optional<pid_t> countedFor;

    friend void PrintTo(const AskerCase& asker, std::ostream* out) { *out << asker.name; }
};

class DataControlAsker : public testing::TestWithParam<AskerCase> { };

TEST_P(DataControlAsker, IsToldOnlyWhereTheLooksCanTell)
{
    const AskerCase& asker = GetParam();
    const auto look = [&](pid_t pid, int fd) {
        EXPECT_EQ(fd, pipeFd);
        const auto found = asker.looks.find(pid);
        return found == asker.looks.end() ? Answer::holdsNot : found->second;
    };
    EXPECT_EQ(
        DataControlClipboard::askerOf(pipeFd, {asker.expected, asker.through, compositor}, look), asker.countedFor);
}

constexpr pid_t another = CountedAs::anotherProcess;
const std::optional<pid_t> untold = std::nullopt;

INSTANTIATE_TEST_SUITE_P(Requests, DataControlAsker,
    testing::Values(
        // The target reads for itself.
        AskerCase {"TargetHoldsThePipe", target, Through::itself, {{target, Answer::holds}}, target},
        // KWin's bridge reads for the X window the paste is for, and only for it.
        AskerCase {"CompositorReadsForTheXTarget", target, Through::compositor, {{compositor, Answer::holds}}, target},
        AskerCase {
            "CompositorReadsBesideANativeTarget", target, Through::itself, {{compositor, Answer::holds}}, untold},
        AskerCase {"NeitherHoldsIt", target, Through::compositor, {}, another},
        // A compositor started from a file with capabilities cannot be looked into.
        AskerCase {"CompositorUnseenWhileTheXTargetPastes", target, Through::compositor,
            {{compositor, Answer::cannotTell}}, untold},
        AskerCase {
            "CompositorUnseenBesideANativeTarget", target, Through::itself, {{compositor, Answer::cannotTell}}, untold},
        // A target that turned dumping off (a password manager) cannot be looked into.
        AskerCase {"TargetUnseen", target, Through::itself, {{target, Answer::cannotTell}}, untold},
        AskerCase {"TargetUnseenAndTheCompositorReadsForIt", target, Through::compositor,
            {{target, Answer::cannotTell}, {compositor, Answer::holds}}, target},
        AskerCase {"NoTargetAndTheCompositorHoldsNothing", std::nullopt, Through::itself, {}, another},
        AskerCase {"NoTargetAndTheCompositorUnseen", std::nullopt, Through::itself, {{compositor, Answer::cannotTell}},
            untold}),
    [](const testing::TestParamInfo<AskerCase>& info) { return info.param.name; });

} // namespace
} // namespace zorvi::test
