// Lists the game's sounds found in a recording of SDL's disk audio driver,
// one line each: the sound file and its start in milliseconds; then the
// loudest sample and the length of the recording. Exits 1 when part of the recording is none of the game's sounds.
// Usage: sound_onsets RUN_FOLDER RECORDING
#include <cstdio>

#include "sound_analysis.h"

int main(int argc, char **argv)
{
    if (argc != 3) {
        fprintf(stderr, "usage: sound_onsets RUN_FOLDER RECORDING\n");
        return 2;
    }
    const std::vector<int16_t> recording = read_recording(argv[2]);
    size_t unexplained = 0;
    const std::vector<heard_sound> heard =
        find_sounds(recording, load_known_sounds(argv[1]), &unexplained);
    for (const heard_sound &h : heard)
        printf("%s %ld\n", SOUND_FILES[h.file], (long)(h.start * 1000 / SOUND_RATE));
    printf("peak %d samples %ld\n", peak_of(recording), (long)recording.size());
    printf("recorded %ld ms\n", (long)(recording.size() * 1000 / SOUND_RATE));
    if (unexplained != SIZE_MAX) {
        printf("unexplained %ld\n", (long)(unexplained * 1000 / SOUND_RATE));
        return 1;
    }
    return 0;
}
