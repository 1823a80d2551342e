#pragma once

namespace zorvi::app::HeapReturn {

// Has the C library map every block of 128 KiB or more on its own, unmapped
// once freed, and trim every arena's free top past 128 KiB. Left alone it
// raises both bounds to the largest block freed so far, and the audio
// encoder's 1.4 MiB, freed on a thread of its own at every dictation, stayed
// in each thread arena it had come from: a long session filled one after another.
void handBackLargeBlocks();

} // namespace zorvi::app::HeapReturn
