// SPDX-License-Identifier: GPL-3.0-or-later
#include "Wav.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

namespace measure {
namespace {

// Converts between stereo WAV bytes and sample arrays, entirely in memory. Reading walks the RIFF
// chunks in order, keeps the format when it comes by, and at the data chunk checks that format
// before decoding interleaved frames into two float channels. Any failed check returns at once
// with its problem, so a partly filled recording never gets out. Writing goes the other way,
// clipping each sample and appending header and frames to a string. Both directions assemble
// integers byte by byte, lowest first, so the host's byte order does not matter.
constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

// The bits of a value read as another type of the same size (std::bit_cast,
// which the web build's standard library lacks).
template <typename To, typename From> To BitCast(const From& from)
{
    static_assert(sizeof(To) == sizeof(From));
    To to;
    // Copying the bytes is defined behaviour, where reading through a cast pointer would break the
    // aliasing rules.
    std::memcpy(&to, &from, sizeof to);
    return to;
}

// The caller must have checked that at + count lies within bytes, and count may be at most 4. The
// bytes 44 AC 00 00 give 0xAC44 = 44100. Going through unsigned char keeps a byte of 0x80 or more
// from sign-extending over the higher bits.
std::uint32_t Little(std::string_view bytes, std::size_t at, std::size_t count)
{
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < count; ++i)
        value |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    return value;
}

struct Format
{
    std::uint16_t encoding = 0;
    int channels = 0;
    int rateHz = 0;
    int bits = 0;
    std::size_t blockBytes = 0;
};

std::optional<Format> ReadFormat(std::string_view chunk)
{
    if (chunk.size() < 16)
        return std::nullopt;
    Format format;
    format.encoding = static_cast<std::uint16_t>(Little(chunk, 0, 2));
    format.channels = static_cast<int>(Little(chunk, 2, 2));
    // The cap keeps the unsigned field within int, so a huge rate cannot turn negative.
    format.rateHz = static_cast<int>(std::min<std::uint32_t>(Little(chunk, 4, 4), 1u << 30));
    format.blockBytes = Little(chunk, 12, 2);
    format.bits = static_cast<int>(Little(chunk, 14, 2));
    // WAVE_FORMAT_EXTENSIBLE names the encoding in the first two bytes of its
    // sub-format GUID.
    if (format.encoding == kFormatExtensible) {
        // The sub-format starts at byte 24, so its two leading bytes need a chunk of at least 26.
        if (chunk.size() < 26)
            return std::nullopt;
        format.encoding = static_cast<std::uint16_t>(Little(chunk, 24, 2));
    }
    return format;
}

// The block size must equal channels times bytes per sample, for example 2 * 3 = 6 for 24-bit
// stereo. As both factors are positive here, a format that passes can be divided by and leaves no
// padding between samples.
bool Readable(const Format& format)
{
    const bool pcm = format.encoding == kFormatPcm &&
                     (format.bits == 16 || format.bits == 24 || format.bits == 32);
    const bool real = format.encoding == kFormatFloat && (format.bits == 32 || format.bits == 64);
    return (pcm || real) && format.channels > 0 &&
           format.blockBytes == static_cast<std::size_t>(format.channels * (format.bits / 8));
}

float Sample(std::string_view bytes, std::size_t at, const Format& format)
{
    const std::size_t size = static_cast<std::size_t>(format.bits / 8);
    if (format.encoding == kFormatFloat) {
        double value = 0.0;
        if (size == 4) {
            value = BitCast<float>(Little(bytes, at, 4));
        } else {
            // The low word comes first in the file; the high word is widened before the shift so
            // that its bits survive.
            const std::uint64_t bits =
                Little(bytes, at, 4) | static_cast<std::uint64_t>(Little(bytes, at + 4, 4)) << 32;
            value = BitCast<double>(bits);
        }
        // Not a number, or beyond full scale, is clipped as a converter would.
        return std::isnan(value) ? 0.0f : static_cast<float>(std::clamp(value, -1.0, 1.0));
    }
    const std::uint32_t raw = Little(bytes, at, size);
    // Moves the sample to the top of the word, so one divisor serves all three PCM sizes. A 16-bit
    // 0x4000 shifts by 16 to 0x40000000 and gives 0.5; 0x8000 gives -1.
    const unsigned shift = static_cast<unsigned>(32 - 8 * size);
    const auto value = static_cast<std::int32_t>(raw << shift); // sign in the top bit
    return static_cast<float>(static_cast<double>(value) / 2147483648.0);
}

// The inverse of Little: appends the lowest bytes of value, lowest first, and drops the rest.
void Put(std::string& out, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

} // namespace

std::variant<StereoRecording, WavError> ReadStereoWav(std::string_view bytes, int expectedRateHz)
{
    if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE")
        return WavError{WavProblem::NotWav};
    std::optional<Format> format;
    std::size_t at = 12;
    while (true) {
        // Relies on at never passing the end, or the unsigned subtraction would wrap.
        if (bytes.size() - at < 8)
            return WavError{format ? WavProblem::Truncated : WavProblem::NoFormat};
        const std::string_view id = bytes.substr(at, 4);
        const std::size_t size = Little(bytes, at + 4, 4);
        at += 8;
        if (id == "data") {
            if (!format)
                return WavError{WavProblem::NoFormat};
            // Must come before the division by blockBytes below, which may still be zero here.
            if (!Readable(*format))
                return WavError{WavProblem::Encoding};
            if (format->channels != 2)
                return WavError{WavProblem::NotStereo, format->channels};
            if (format->rateHz != expectedRateHz)
                return WavError{WavProblem::Rate, 2, format->rateHz, expectedRateHz};
            // Bytes after the last whole frame are ignored. The frame limit is checked before
            // anything is allocated.
            const std::size_t frames = size / format->blockBytes;
            if (frames > kMaxWavFrames)
                return WavError{WavProblem::TooLong};
            if (size > bytes.size() - at)
                return WavError{WavProblem::Truncated};
            if (frames == 0)
                return WavError{WavProblem::Empty};
            StereoRecording recording;
            recording.sampleRateHz = format->rateHz;
            recording.left.resize(frames);
            recording.right.resize(frames);
            // With two channels, half a block is one sample: the right one follows the left.
            const std::size_t half = format->blockBytes / 2;
            for (std::size_t n = 0; n < frames; ++n) {
                const std::size_t frame = at + n * format->blockBytes;
                recording.left[n] = Sample(bytes, frame, *format);
                recording.right[n] = Sample(bytes, frame + half, *format);
            }
            return recording;
        }
        if (size > bytes.size() - at)
            return WavError{WavProblem::Truncated};
        if (id == "fmt ") {
            format = ReadFormat(bytes.substr(at, size));
            if (!format)
                return WavError{WavProblem::Encoding};
        }
        at += size + (size & 1); // chunks are padded to an even length
        // The padding byte may be absent after the last chunk, which would put at one past the
        // end.
        at = std::min(at, bytes.size());
    }
}

std::string StereoWav(std::span<const double> left, std::span<const double> right, int sampleRateHz,
                      bool asFloat)
{
    // The longer channel is cut to the length of the shorter.
    const std::size_t frames = std::min(left.size(), right.size());
    const std::uint32_t bytesPerSample = asFloat ? 4 : 3;
    const auto dataBytes = static_cast<std::uint32_t>(frames * 2 * bytesPerSample);
    std::string out = "RIFF";
    // The RIFF size leaves out its own 8-byte header: 4 for WAVE, 24 for the format chunk, 8 for
    // the data header, then the data. One 24-bit frame gives 36 + 6 = 42.
    Put(out, 36 + dataBytes + (dataBytes & 1), 4);
    out += "WAVEfmt ";
    Put(out, 16, 4);
    Put(out, asFloat ? kFormatFloat : kFormatPcm, 2);
    Put(out, 2, 2);
    Put(out, static_cast<std::uint32_t>(sampleRateHz), 4);
    Put(out, static_cast<std::uint32_t>(sampleRateHz) * 2 * bytesPerSample, 4);
    Put(out, 2 * bytesPerSample, 2);
    Put(out, 8 * bytesPerSample, 2);
    out += "data";
    Put(out, dataBytes, 4);
    out.reserve(out.size() + dataBytes + 1);
    const auto put = [&](double value) {
        value = std::clamp(value, -1.0, 1.0);
        if (asFloat) {
            Put(out, BitCast<std::uint32_t>(static_cast<float>(value)), 4);
            return;
        }
        // Full scale is 2^23, one more than the largest code, so +1.0 is held at 8388607 while
        // -1.0 reaches -8388608. Put then keeps the low three bytes of the two's complement.
        const auto code = static_cast<std::int32_t>(
            std::clamp(std::lround(value * 8388608.0), -8388608L, 8388607L));
        Put(out, static_cast<std::uint32_t>(code), 3);
    };
    for (std::size_t n = 0; n < frames; ++n) {
        put(left[n]);
        put(right[n]);
    }
    if (dataBytes & 1)
        out.push_back('\0');
    return out;
}

std::string PushPullWav(std::span<const double> s, int sampleRateHz)
{
    // The right channel is the left one negated: 0.25 is written as 2097152 and -2097152.
    std::vector<double> negative(s.size());
    std::transform(s.begin(), s.end(), negative.begin(), [](double v) { return -v; });
    return StereoWav(s, negative, sampleRateHz, false);
}

} // namespace measure
