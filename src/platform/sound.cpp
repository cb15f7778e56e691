#include "platform/sound.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "platform/regular_file.h"

int32_t sound_volume = VOLUME_DEFAULT;

namespace {

const int CHANNELS = 8; // a capture may still ring while the next stones drop
// The mixer's volume (of 128) at each level: about 4.5 dB a step.
const int LEVEL_VOLUME[VOLUME_HIGHEST + 1] = {0, 20, 34, 51, 80, 128};
// The drop variants in turn; never the same twice running.
const int DROP_ORDER[] = {0, 2, 1, 3, 2, 0, 3, 1};
const int DROP_ORDER_LENGTH = sizeof DROP_ORDER / sizeof DROP_ORDER[0];
// No sound of the game is near this long; a bigger file is not one of them.
const long LARGEST_FILE = 1 << 20;

// The device while it is open, and the sounds loaded into it.
struct open_audio {
    bool open;
    Mix_Chunk *chunks[SOUND_FILE_COUNT];
    int16_t *samples[SOUND_FILE_COUNT]; // what each chunk plays, owned here
    int next_drop;                      // place in DROP_ORDER of the next drop
};

open_audio audio;

uint32_t little_endian(const uint8_t *bytes, int count)
{
    uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i)
        value = value << 8 | bytes[i];
    return value;
}

// The samples of a 16-bit mono PCM WAV file at the mixer's rate, or null when
// the file is missing, of another format, or damaged. The file is checked here
// rather than by the library, so no damaged file reaches a decoder.
int16_t *read_wav(const char *name, uint32_t *sample_count)
{
    FILE *file = open_regular_file(name); // a FIFO would hold the start for good
    if (!file)
        return NULL;
    uint8_t *bytes = (uint8_t *)malloc(LARGEST_FILE);
    const long size = bytes ? (long)fread(bytes, 1, LARGEST_FILE, file) : 0;
    fclose(file);
    int16_t *pcm = NULL;
    bool format_ok = false;
    if (size >= 12 && size < LARGEST_FILE && memcmp(bytes, "RIFF", 4) == 0 &&
        memcmp(bytes + 8, "WAVE", 4) == 0) {
        long at = 12;
        while (at + 8 <= size) {
            const uint8_t *chunk = bytes + at;
            const uint32_t length = little_endian(chunk + 4, 4);
            if (length > (uint32_t)(size - at - 8))
                break; // cut short
            if (memcmp(chunk, "fmt ", 4) == 0 && length >= 16) {
                format_ok = little_endian(chunk + 8, 2) == 1 &&              // PCM
                            little_endian(chunk + 10, 2) == 1 &&             // mono
                            little_endian(chunk + 12, 4) == SOUND_RATE &&
                            little_endian(chunk + 22, 2) == 16;
            } else if (memcmp(chunk, "data", 4) == 0 && format_ok && length >= 2) {
                *sample_count = length / 2;
                pcm = (int16_t *)malloc(*sample_count * sizeof(int16_t));
                for (uint32_t i = 0; pcm && i < *sample_count; ++i)
                    pcm[i] = (int16_t)little_endian(chunk + 8 + 2 * i, 2);
                break;
            }
            at += 8 + length + (length & 1);
        }
    }
    free(bytes);
    return pcm;
}

// Called on the mixing thread whenever a sound ends: once nothing sounds the
// device is paused, so a game that waits for its player does no mixing work.
void pause_when_silent(int)
{
    if (Mix_Playing(-1) == 0)
        SDL_PauseAudio(1);
}

// Opens the device with the standard error stream shut: the sound libraries
// that SDL tries in turn tell it of every device they cannot find, and a game
// without sound says nothing.
bool open_device_quietly()
{
    fflush(stderr);
    const int saved = dup(2);
    const int null_device = open("/dev/null", O_WRONLY);
    if (saved >= 0 && null_device >= 0)
        dup2(null_device, 2);
    bool opened = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (opened && Mix_OpenAudio(SOUND_RATE, AUDIO_S16SYS, 1, SOUND_BUFFER_FRAMES) < 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        opened = false;
    }
    if (saved >= 0 && null_device >= 0)
        dup2(saved, 2);
    if (saved >= 0)
        close(saved);
    if (null_device >= 0)
        close(null_device);
    return opened;
}

} // namespace

int open_sound()
{
    if (audio.open)
        return 1;
    const bool opened = open_device_quietly();
    // A sound library may draw from the C library's random numbers as it
    // connects (PulseAudio names its runtime folder so, the first time on a
    // machine). The computer's coin tosses follow the default sequence from
    // every start of the program, which seed 1 begins again; no toss has been
    // made before the sound is opened.
    srand(1);
    if (!opened)
        return 0;
    SDL_PauseAudio(1); // nothing sounds yet
    Mix_AllocateChannels(CHANNELS);
    for (int i = 0; i < SOUND_FILE_COUNT; ++i) {
        uint32_t count = 0;
        audio.samples[i] = read_wav(SOUND_FILES[i], &count);
        audio.chunks[i] =
            audio.samples[i] ? Mix_QuickLoad_RAW((Uint8 *)audio.samples[i], count * 2) : NULL;
    }
    Mix_ChannelFinished(pause_when_silent);
    audio.next_drop = 0;
    audio.open = true;
    set_volume(sound_volume);
    return 1;
}

void close_sound()
{
    if (!audio.open)
        return;
    audio.open = false;
    Mix_ChannelFinished(NULL);
    Mix_CloseAudio();
    for (int i = 0; i < SOUND_FILE_COUNT; ++i) {
        if (audio.chunks[i])
            Mix_FreeChunk(audio.chunks[i]);
        free(audio.samples[i]);
        audio.chunks[i] = NULL;
        audio.samples[i] = NULL;
    }
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void play_sound(int sound)
{
    if (!audio.open || sound_volume == VOLUME_OFF || sound < 0 || sound >= SOUND_COUNT)
        return;
    int index = sound_file_index(sound);
    if (sound == SOUND_DROP) {
        index = DROP_ORDER[audio.next_drop];
        audio.next_drop = (audio.next_drop + 1) % DROP_ORDER_LENGTH;
    }
    if (!audio.chunks[index] || Mix_PlayChannel(-1, audio.chunks[index], 0) < 0)
        return;
    SDL_PauseAudio(0); // after the sound is on its channel, so an ending one cannot pause it
}

void set_volume(int level)
{
    sound_volume = level < VOLUME_OFF ? VOLUME_OFF : level > VOLUME_HIGHEST ? VOLUME_HIGHEST : level;
    if (!audio.open)
        return;
    Mix_Volume(-1, LEVEL_VOLUME[sound_volume]);
    if (sound_volume == VOLUME_OFF)
        Mix_HaltChannel(-1);
}

void step_volume(int direction)
{
    set_volume(sound_volume + (direction > 0 ? 1 : -1));
    play_sound(SOUND_MENU_CHOOSE);
}
