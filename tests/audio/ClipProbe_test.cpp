// Format and length read from a sound file's bytes, and answers to bytes that are no sound file.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>

#include "AudioTestKit.h"
#include "platform/audio/ClipProbe.h"

using Platform::ClipProbe;

namespace {

std::string Asset(const std::string& path) {
    std::ifstream in(std::string(LONGARM_ASSETS_DIR) + "/" + path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A WAV whose chunks come in a chosen order, with an extra chunk of odd size before them.
std::string WavWithChunks(bool formatFirst) {
    std::string wav = AudioTest::Wav(0.5, 8000);
    std::string fmt = wav.substr(12, 24), data = wav.substr(36);
    std::string extra = std::string("LIST") + std::string("\x03\0\0\0", 4) + "abc" + std::string(1, '\0');
    return wav.substr(0, 12) + extra + (formatFirst ? fmt + data : data + fmt);
}

}  // namespace

TEST(ClipProbe, ReadsWavLengthAndFormat) {
    struct Case {
        double seconds;
        int rate, channels;
    } cases[] = {{0.25, 8000, 1}, {1.5, 44100, 2}, {0.001, 22050, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.seconds) + " s at " + std::to_string(c.rate));
        ClipProbe::Result r = ClipProbe::Read(AudioTest::Wav(c.seconds, c.rate, c.channels));
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_EQ(r.format, "wav");
        EXPECT_EQ(r.sampleRate, c.rate);
        EXPECT_EQ(r.channels, c.channels);
        EXPECT_NEAR(r.seconds, c.seconds, 0.5 / c.rate);
    }
}

TEST(ClipProbe, SkipsOtherWavChunksAndNeedsTheFormatFirst) {
    ClipProbe::Result good = ClipProbe::Read(WavWithChunks(true));
    ASSERT_TRUE(good.ok) << good.error;
    EXPECT_NEAR(good.seconds, 0.5, 1e-6);
    EXPECT_FALSE(ClipProbe::Read(WavWithChunks(false)).ok);
}

TEST(ClipProbe, TruncatedWavPlaysWhatItHolds) {
    std::string wav = AudioTest::Wav(1.0, 8000);
    ClipProbe::Result r = ClipProbe::Read(wav.substr(0, 44 + 8000));  // half the samples
    ASSERT_TRUE(r.ok);
    EXPECT_NEAR(r.seconds, 0.5, 1e-6);
}

TEST(ClipProbe, OggLengthComesFromTheLastPage) {
    std::string ogg = Asset("sounds/clock_fast.ogg");
    ASSERT_FALSE(ogg.empty());
    ClipProbe::Result r = ClipProbe::Read(ogg);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.format, "ogg-vorbis");
    EXPECT_EQ(r.sampleRate, 44100);
    EXPECT_EQ(r.channels, 1);
    EXPECT_NEAR(r.seconds, 1.0, 0.5 / 44100);  // the clock loop is built to exactly one second

    // Cut mid-file: the complete pages still give a shorter, positive length.
    std::string music = Asset("sounds/music_home.ogg");
    ClipProbe::Result whole = ClipProbe::Read(music);
    ClipProbe::Result cut = ClipProbe::Read(std::string_view(music).substr(0, music.size() / 2));
    ASSERT_TRUE(whole.ok && cut.ok) << cut.error;
    EXPECT_GT(cut.seconds, 0.3 * whole.seconds);
    EXPECT_LT(cut.seconds, 0.7 * whole.seconds);
}

TEST(ClipProbe, AnswersBadBytesWithAReason) {
    std::string ogg = Asset("sounds/click.ogg");
    std::string notVorbis = ogg;
    size_t firstPacket = 27 + static_cast<unsigned char>(ogg[26]);  // after the page header and segment table
    std::memcpy(&notVorbis[firstPacket + 1], "xxxxxx", 6);          // "vorbis" of the identification header
    std::string zeroRate = AudioTest::Wav(0.5);
    std::memset(&zeroRate[24], 0, 4);
    std::string noData = AudioTest::Wav(0.5).substr(0, 36);
    const std::string cases[] = {"",        "OggS",   "RIFF....WAVE", "not a sound at all", ogg.substr(0, 40),
                                 notVorbis, zeroRate, noData,         std::string(64, '\0')};
    for (const std::string& bytes : cases) {
        SCOPED_TRACE(bytes.size());
        ClipProbe::Result r = ClipProbe::Read(bytes);
        EXPECT_FALSE(r.ok);
        EXPECT_FALSE(r.error.empty());
        EXPECT_EQ(r.seconds, 0.0);
    }
}
