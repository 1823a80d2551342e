#include "Shortcuts/KeyCode.h"
#include "Shortcuts/ShortcutMatcher.h"

#include <benchmark/benchmark.h>

namespace zorvi {
namespace {

// The defaults plus 30 custom transforms on right Shift + Ctrl with the letter keys.
ShortcutSet busySet()
{
    ShortcutSet set = ShortcutSet::defaults();
    for (int index = 0; index < 30; ++index)
        set.custom["transform-" + std::to_string(index)]
            = KeyChord {{Modifier::rightShift, Modifier::leftControl}, 16 + index, std::nullopt};
    return set;
}

// One key press and its release while the talk key is held: the work the key
// tap does under its lock for every key of the session.
void matchOneKeyEvent(benchmark::State& state)
{
    ShortcutMatcher matcher(busySet());
    matcher.flagsChanged(KeyCode::rightAlt, ModifierChange::Direction::down);
    for (auto _ : state) {
        const bool swallow = matcher.shouldSwallowKey(KeyCode::space, ShortcutMatcher::Recording::active);
        benchmark::DoNotOptimize(matcher.keyDown(KeyCode::space));
        if (swallow)
            matcher.markSwallowedKey(KeyCode::space);
        benchmark::DoNotOptimize(matcher.keyUp(KeyCode::space));
    }
}
BENCHMARK(matchOneKeyEvent);

// A key that no chord uses, the common case while typing.
void matchUnboundKey(benchmark::State& state)
{
    ShortcutMatcher matcher(busySet());
    for (auto _ : state) {
        benchmark::DoNotOptimize(matcher.shouldSwallowKey(50, ShortcutMatcher::Recording::inactive));
        benchmark::DoNotOptimize(matcher.keyDown(50));
        benchmark::DoNotOptimize(matcher.keyUp(50));
    }
}
BENCHMARK(matchUnboundKey);

} // namespace
} // namespace zorvi
