/*
 * Tells the container from its leading bytes, then walks its headers for format and length without
 * decoding samples. An OGG length comes from the last usable page position, a WAV length from the
 * data size and byte rate. Offsets are checked against the buffer before the little-endian readers
 * use them. Failures come back as a result with an error text.
 */
#include "platform/audio/ClipProbe.h"

#include <cstdint>

namespace Platform {
namespace {

constexpr int kMaxRate = 384000;
constexpr int kMaxChannels = 8;

std::uint32_t U16(std::string_view b, size_t at) {
    // The bytes go through uint8_t so that values above 127 are not sign-extended. 0x44 0xAC gives
    // 0xAC44, or 44100. The caller must have checked that the bytes exist.
    return static_cast<std::uint8_t>(b[at]) | static_cast<std::uint8_t>(b[at + 1]) << 8;
}
std::uint32_t U32(std::string_view b, size_t at) {
    return U16(b, at) | U16(b, at + 2) << 16;
}
std::uint64_t U64(std::string_view b, size_t at) {
    // Widened before the shift, since shifting a 32-bit value by 32 is undefined.
    return U32(b, at) | static_cast<std::uint64_t>(U32(b, at + 4)) << 32;
}

ClipProbe::Result Fail(std::string why) {
    ClipProbe::Result r;
    r.error = std::move(why);
    return r;
}

bool Plausible(ClipProbe::Result& r) {
    // A 32-bit rate too large for int turns negative and is caught here too. Passing also means
    // the rate can be divided by.
    if (r.sampleRate <= 0 || r.sampleRate > kMaxRate || r.channels <= 0 || r.channels > kMaxChannels) {
        r = Fail("unsupported sample rate or channel count");
        return false;
    }
    return true;
}

// One Ogg page: 27 header bytes, a segment table, then the data.
struct Page {
    size_t data = 0;  // offset of the page data
    size_t size = 0;  // bytes of page data
    size_t next = 0;  // offset of the next page
    // Sample position at the end of the page; all bits set when no packet ends on it.
    std::uint64_t granule = 0;
    std::uint32_t serial = 0;
};

bool ReadPage(std::string_view b, size_t at, Page& p) {
    // The length test comes first, as the header fields are read without further checks.
    if (at + 27 > b.size() || b.substr(at, 4) != "OggS" || b[at + 4] != 0) return false;
    size_t segments = static_cast<std::uint8_t>(b[at + 26]);
    if (at + 27 + segments > b.size()) return false;
    size_t size = 0;
    // Each table byte adds up to 255. Two entries of 255 and 10 give 265 bytes of data, starting
    // 29 bytes after the page start.
    for (size_t i = 0; i < segments; ++i) size += static_cast<std::uint8_t>(b[at + 27 + i]);
    p.data = at + 27 + segments;
    p.size = size;
    p.next = p.data + size;
    // A page cut off by the end of the file is refused, which ends the scan in ReadOgg. p is
    // partly filled by then.
    if (p.next > b.size()) return false;
    p.granule = U64(b, at + 6);
    p.serial = U32(b, at + 14);
    return true;
}

ClipProbe::Result ReadOgg(std::string_view b) {
    Page first;
    if (!ReadPage(b, 0, first)) return Fail("broken OGG page at the start");
    std::string_view head = b.substr(first.data, first.size);
    ClipProbe::Result r;
    std::uint64_t preSkip = 0;
    // 16 bytes are needed because the rate occupies bytes 12 to 15.
    if (head.size() >= 16 && head[0] == 1 && head.substr(1, 6) == "vorbis") {
        r.format = "ogg-vorbis";
        r.channels = static_cast<std::uint8_t>(head[11]);
        r.sampleRate = static_cast<int>(U32(head, 12));
    } else if (head.size() >= 19 && head.substr(0, 8) == "OpusHead") {
        r.format = "ogg-opus";
        r.channels = static_cast<std::uint8_t>(head[9]);
        // Samples the decoder drops at the start; they count in the granule but are not heard.
        preSkip = U16(head, 10);
        r.sampleRate = 48000;  // Opus granules always count 48 kHz samples
    } else {
        return Fail("an OGG file that is neither Vorbis nor Opus");
    }
    if (!Plausible(r)) return r;
    // The last complete page of the stream that ends a packet holds the total sample count.
    std::uint64_t last = 0;
    bool found = false;
    Page p;
    // A page is at least 27 bytes long, so the offset always advances and the loop ends.
    for (size_t at = 0; at < b.size() && ReadPage(b, at, p); at = p.next) {
        // Pages of other streams in the file have their own serial and sample count.
        if (p.serial == first.serial && p.granule != ~std::uint64_t{0}) {
            last = p.granule;
            found = true;
        }
    }
    // Also keeps the unsigned subtraction below from wrapping. For Opus, a last granule of 96312
    // with 312 skipped leaves 96000 samples, or 2 s.
    if (!found || last <= preSkip) return Fail("an OGG file without audio");
    r.seconds = static_cast<double>(last - preSkip) / r.sampleRate;
    r.ok = true;
    return r;
}

ClipProbe::Result ReadWav(std::string_view b) {
    ClipProbe::Result r;
    r.format = "wav";
    std::uint32_t byteRate = 0;
    bool haveFormat = false;
    // Chunks start after the 12 bytes of RIFF, size and WAVE; each needs 8 bytes for its id and
    // size.
    for (size_t at = 12; at + 8 <= b.size();) {
        std::string_view id = b.substr(at, 4);
        std::uint64_t size = U32(b, at + 4);
        size_t body = at + 8;
        std::uint64_t available = b.size() - body;
        if (id == "fmt ") {
            // The claimed size and the bytes really present can differ, so both must cover the
            // fields read below.
            if (size < 16 || available < 16) return Fail("broken WAV format chunk");
            r.channels = static_cast<int>(U16(b, body + 2));
            r.sampleRate = static_cast<int>(U32(b, body + 4));
            byteRate = U32(b, body + 8);
            haveFormat = true;
            if (!Plausible(r)) return r;
            if (byteRate == 0) return Fail("broken WAV format chunk");
        } else if (id == "data") {
            // Without a format the byte rate is still 0 and would be the divisor below.
            if (!haveFormat) return Fail("a WAV file whose data comes before its format");
            // A truncated file plays what it holds.
            r.seconds = static_cast<double>(size < available ? size : available) / byteRate;
            // At 176400 bytes per second, a chunk claiming 352800 bytes but holding 88200 gives
            // 0.5 s. An empty chunk gives 0 and is refused.
            r.ok = r.seconds > 0;
            if (!r.ok) r.error = "a WAV file without audio";
            return r;
        }
        // A size of 5 steps 8 + 5 + 1 = 14 bytes. The 64-bit sum cannot wrap even for the largest
        // 32-bit size.
        std::uint64_t step = 8 + size + (size & 1);  // chunks are padded to even sizes
        if (step > b.size() - at) break;
        at += static_cast<size_t>(step);
    }
    return Fail("a WAV file without a data chunk");
}

}  // namespace

ClipProbe::Result ClipProbe::Read(std::string_view bytes) {
    if (bytes.size() >= 4 && bytes.substr(0, 4) == "OggS") return ReadOgg(bytes);
    // The size test must come first: substr throws when its start lies past the end.
    if (bytes.size() >= 12 && bytes.substr(0, 4) == "RIFF" && bytes.substr(8, 4) == "WAVE")
        return ReadWav(bytes);
    return Fail("not an OGG or WAV file");
}

}  // namespace Platform
