// The sound files the tool makes: well-formed WAV files of the format the game
// opens the mixer with, of sensible lengths, never clipped, small in all, and
// the same bytes on every run of the tool.
#include <filesystem>
#include <string>

#include "sound_analysis.h"
#include "test_support.h"

namespace {

const std::string run_folder = MANCALA_RUN_DIR;

struct length_case {
    int file;
    int shortest_ms, longest_ms; // what the sound is for allows
};

void PrintTo(const length_case &c, std::ostream *os)
{
    *os << SOUND_FILES[c.file];
}

class sound_file : public testing::TestWithParam<length_case> {};

TEST_P(sound_file, is_16_bit_mono_pcm_at_the_mixer_rate_and_never_clips)
{
    const length_case &c = GetParam();
    const wav_file wav = read_wav_file(run_folder + "/" + SOUND_FILES[c.file]);
    ASSERT_TRUE(wav.valid);
    EXPECT_EQ(wav.format, 1);
    EXPECT_EQ(wav.channels, 1);
    EXPECT_EQ(wav.rate, 22050);
    EXPECT_EQ(wav.bits, 16);
    EXPECT_EQ(wav.riff_size + 8, wav.file_size) << "the RIFF size disagrees with the file";
    EXPECT_EQ(44 + 2 * wav.samples.size(), wav.file_size) << "bytes beyond the samples";
    const int ms = (int)(wav.samples.size() * 1000 / 22050);
    EXPECT_GE(ms, c.shortest_ms);
    EXPECT_LE(ms, c.longest_ms);
    const int peak = peak_of(wav.samples);
    EXPECT_LT(peak, 32767) << "clipped";
    EXPECT_GT(peak, 32767 / 5) << "too quiet to hear beside the others";
    // It fades out: no click at the end.
    EXPECT_LT(std::abs((int)wav.samples.back()), 100);
}

// A stone must have rung out before the next one drops 300 ms later; the
// options' sounds are over before the next press; the endings may take a second.
INSTANTIATE_TEST_SUITE_P(
    Files, sound_file,
    testing::Values(length_case{0, 50, 250}, length_case{1, 50, 250}, length_case{2, 50, 250},
                    length_case{3, 50, 250}, length_case{sound_file_index(SOUND_STORE), 50, 300},
                    length_case{sound_file_index(SOUND_CAPTURE), 150, 600},
                    length_case{sound_file_index(SOUND_EXTRA_TURN), 150, 600},
                    length_case{sound_file_index(SOUND_WON), 400, 1500},
                    length_case{sound_file_index(SOUND_LOST), 400, 1500},
                    length_case{sound_file_index(SOUND_DRAWN), 400, 1500},
                    length_case{sound_file_index(SOUND_GAME_OVER), 400, 1500},
                    length_case{sound_file_index(SOUND_REFUSED), 80, 400},
                    length_case{sound_file_index(SOUND_MENU_MOVE), 10, 120},
                    length_case{sound_file_index(SOUND_MENU_CHOOSE), 30, 200}));

TEST(sound_files, all_together_take_at_most_300_kb)
{
    size_t total = 0;
    for (const char *name : SOUND_FILES)
        total += read_bytes(run_folder + "/" + name).size();
    EXPECT_GT(total, 0u);
    EXPECT_LE(total, 300u * 1024);
}

// Each drop is a sound of its own, so that a long sowing does not sound mechanical.
TEST(sound_files, drop_variants_differ)
{
    for (int a = 0; a < DROP_VARIANTS; ++a)
        for (int b = a + 1; b < DROP_VARIANTS; ++b)
            EXPECT_NE(read_wav_file(run_folder + "/" + SOUND_FILES[a]).samples,
                      read_wav_file(run_folder + "/" + SOUND_FILES[b]).samples)
                << SOUND_FILES[a] << " and " << SOUND_FILES[b];
}

TEST(sound_files, tool_makes_the_same_bytes_again)
{
    const std::string dir = make_temp_dir(false);
    ASSERT_EQ(system((std::string(MANCALA_SOUND_TOOL) + " " + dir).c_str()), 0);
    for (const char *name : SOUND_FILES)
        EXPECT_EQ(read_bytes(dir + "/" + name), read_bytes(run_folder + "/" + name)) << name;
}

} // namespace
