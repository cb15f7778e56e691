// Makes SDL's disk audio driver record in step with the fake clock.
//
// The driver writes one buffer of the mixer's output, then sleeps in SDL_Delay
// for as long as the buffer plays. This test program's own SDL_Delay takes
// that place on the audio thread: it holds the thread until the fake clock
// has moved far enough for another buffer. The sound catches up with the
// clock at every pause the game asks for (the game pauses while a move is
// shown, and after every quiet poll), so the recording holds, buffer for
// buffer, what a listener would have heard by then, and a sound started
// between two pauses starts at the same sample on every run, with no test
// sleeping for real. Include this in one file of a test program.
#pragma once

#include <SDL.h>
#include <dlfcn.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/platform.h"
#include "platform/sound.h"
#include "test_support.h"

namespace audio_gate {

inline std::mutex lock;
inline std::condition_variable changed;
inline bool armed = false;            // holding the audio thread to the fake clock
inline std::thread::id game_thread;
inline uint64_t written_frames = 0;   // what the driver has written so far
inline uint32_t start_ms = 0;         // the fake clock when the gate was armed
inline uint64_t allowed_us = 0;       // fake time since then, as of the last pause
inline bool stuck = false;            // the audio thread did not keep up (a fault)
// What had been written when the gate let go: the rest of the recording runs
// on at the machine's own pace until the device closes.
inline uint64_t frames_at_release = 0;
inline void (*clock_pause)(uint32_t us) = nullptr;

// A pause the game asked for, and the sample of the recording it began at.
struct pause_seen {
    uint32_t us;
    uint64_t at_sample;
};
inline std::vector<pause_seen> pauses;

inline uint64_t allowed_frames()
{
    return allowed_us * SOUND_RATE / 1000000;
}

// The fake pause, then the sound of the time the fake clock has moved.
inline void pause_and_play(uint32_t us)
{
    {
        std::lock_guard<std::mutex> hold(lock);
        pauses.push_back({us, (uint64_t)(fake.now_ms - start_ms) * SOUND_RATE / 1000});
    }
    if (clock_pause)
        clock_pause(us);
    std::unique_lock<std::mutex> hold(lock);
    if (!armed || SDL_GetAudioStatus() == SDL_AUDIO_STOPPED)
        return; // no device open: the pause passes in silence
    allowed_us = (uint64_t)(fake.now_ms - start_ms) * 1000;
    changed.notify_all();
    // A real-time limit only against a hang: the thread normally answers at once.
    if (!changed.wait_for(hold, std::chrono::seconds(20),
                          [] { return !armed || written_frames >= allowed_frames(); }))
        stuck = true;
}

// From now on the audio thread runs only as far as the fake clock allows;
// the platform's pause becomes one that lets the mixer play.
inline void arm()
{
    std::lock_guard<std::mutex> hold(lock);
    armed = true;
    stuck = false;
    game_thread = std::this_thread::get_id();
    written_frames = 0;
    allowed_us = 0;
    start_ms = fake.now_ms;
    pauses.clear();
    clock_pause = platform.pause_us;
    platform.pause_us = pause_and_play;
}

// Lets the audio thread go (before the device is closed) and puts back the pause.
inline void release()
{
    {
        std::lock_guard<std::mutex> hold(lock);
        if (!armed)
            return;
        frames_at_release = written_frames;
        armed = false;
        changed.notify_all();
    }
    platform.pause_us = clock_pause;
}

} // namespace audio_gate

extern "C" void SDL_Delay(Uint32 ms)
{
    {
        std::unique_lock<std::mutex> hold(audio_gate::lock);
        if (audio_gate::armed && std::this_thread::get_id() != audio_gate::game_thread) {
            audio_gate::written_frames += SOUND_BUFFER_FRAMES;
            audio_gate::changed.notify_all();
            audio_gate::changed.wait(hold, [] {
                return !audio_gate::armed ||
                       audio_gate::written_frames < audio_gate::allowed_frames();
            });
            return;
        }
    }
    static void (*real_delay)(Uint32) = (void (*)(Uint32))dlsym(RTLD_NEXT, "SDL_Delay");
    if (real_delay)
        real_delay(ms);
}
