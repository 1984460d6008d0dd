/*
 * Checks a PNG by walking its chunks in order, without keeping any pixels. The header chunk sets
 * the passes of rows to expect; each image-data chunk then goes through one Inflater, whose output
 * RowWalk counts off against those passes. Both keep their state between chunks, because a
 * compressed stream, or a single row, may be split anywhere. The first problem found ends the walk
 * and becomes the returned text; an empty text means the end chunk was reached with the stream
 * ended and the rows complete.
 */
#include "engine/resources/PngCheck.h"

#include <zlib.h>

#include <array>
#include <cstdint>
#include <vector>

namespace engine {

namespace {

constexpr std::string_view kSignature("\x89PNG\r\n\x1a\n", 8);

// The caller makes sure that four bytes follow `at`. Bytes 0, 0, 1, 2 give 258; without the
// unsigned cast a byte above 127 could be sign-extended and overwrite the higher ones.
std::uint32_t bigEndian(std::string_view b, std::size_t at) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        v = (v << 8) | static_cast<unsigned char>(b[at + i]);
    }
    return v;
}

// The bit depths each colour type allows, and its channels.
struct ColourType {
    int type;
    int channels;
    unsigned depths;  // bit n set: depth n allowed
};
constexpr unsigned bit(int n) {
    return 1u << n;
}
constexpr ColourType kColourTypes[] = {
    {0, 1, bit(1) | bit(2) | bit(4) | bit(8) | bit(16)},  // grey
    {2, 3, bit(8) | bit(16)},                             // red, green, blue
    {3, 1, bit(1) | bit(2) | bit(4) | bit(8)},            // palette index
    {4, 2, bit(8) | bit(16)},                             // grey and alpha
    {6, 4, bit(8) | bit(16)},                             // red, green, blue and alpha
};

// One pass of the picture's rows: all of them, or one of the seven interlaced sub-pictures.
struct Pass {
    std::uint64_t rows;
    std::uint64_t rowBytes;  // with the filter byte
};

std::vector<Pass> passesOf(std::uint64_t width, std::uint64_t height, std::uint64_t bitsPerPixel,
                           bool interlaced) {
    // Pixels are packed and the row is rounded up to whole bytes, plus one for the filter: 5
    // pixels of 1 bit take 1 + (5 + 7) / 8 = 2 bytes.
    const auto rowBytes = [&](std::uint64_t w) { return 1 + (w * bitsPerPixel + 7) / 8; };
    if (!interlaced) {
        return {{height, rowBytes(width)}};
    }
    struct Step {
        std::uint64_t x0, y0, dx, dy;
    };
    static constexpr std::array<Step, 7> kAdam7 = {
        {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4}, {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}}};
    std::vector<Pass> passes;
    for (const Step& s : kAdam7) {
        // Counts the columns x0, x0 + dx, ... that lie below the width, rounding up. For x0 4 and
        // dx 8, width 5 gives (1 + 7) / 8 = 1, while width 4 gives none; the comparison keeps the
        // unsigned subtraction from wrapping.
        const std::uint64_t w = width > s.x0 ? (width - s.x0 + s.dx - 1) / s.dx : 0;
        const std::uint64_t h = height > s.y0 ? (height - s.y0 + s.dy - 1) / s.dy : 0;
        if (w > 0 && h > 0) {  // an empty pass has no rows at all, not even filter bytes
            passes.push_back({h, rowBytes(w)});
        }
    }
    return passes;
}

// Walks the inflated bytes row by row without keeping them: each row must start with one of the
// five filters, and the rows must end where the header says.
class RowWalk {
public:
    explicit RowWalk(std::vector<Pass> passes) : passes_(std::move(passes)) { skipEmpty(); }

    // False once the data holds more than the rows, or a row with an unknown filter.
    bool take(const unsigned char* data, std::size_t n, std::string& problem) {
        while (n > 0) {
            if (pass_ == passes_.size()) {
                problem = "holds more image data than its header declares";
                return false;
            }
            // A row's first byte is its filter, 0 to 4. inRow_ is 0 just at a row's start,
            // wherever that falls in the buffer.
            if (inRow_ == 0 && *data > 4) {
                problem = "has a row with an unknown filter";
                return false;
            }
            // Stops at the row's end at the latest, so the next turn starts on a filter byte; a
            // row cut off by the buffer goes on in the next call.
            const std::uint64_t step = std::min<std::uint64_t>(n, passes_[pass_].rowBytes - inRow_);
            inRow_ += step;
            data += step;
            n -= static_cast<std::size_t>(step);
            if (inRow_ == passes_[pass_].rowBytes) {
                inRow_ = 0;
                ++row_;
                skipEmpty();
            }
        }
        return true;
    }
    [[nodiscard]] bool complete() const { return pass_ == passes_.size(); }

private:
    // Moves to the next pass once the current one has had all its rows. It must run after each
    // finished row, since take and complete read pass_ to tell whether more is expected.
    void skipEmpty() {
        while (pass_ < passes_.size() && row_ == passes_[pass_].rows) {
            ++pass_;
            row_ = 0;
        }
    }

    std::vector<Pass> passes_;
    std::size_t pass_ = 0;
    std::uint64_t row_ = 0;
    std::uint64_t inRow_ = 0;
};

class Inflater {
public:
    Inflater() { ok_ = inflateInit(&stream_) == Z_OK; }
    ~Inflater() {
        if (ok_) {
            inflateEnd(&stream_);
        }
    }
    // A copy would share zlib's internal state, and both destructors would end it.
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;

    // Inflates one chunk's data as the continuation of the chunks before it. True means no problem
    // so far, not that the stream is finished; ended tells that.
    bool feed(std::string_view data, RowWalk& rows, std::string& problem) {
        if (!ok_) {
            problem = "cannot be inflated here";
            return false;
        }
        if (ended_) {
            return true;  // what follows the stream's end is ignored, as decoders do
        }
        stream_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
        stream_.avail_in = static_cast<uInt>(data.size());
        // Until the input is used up and zlib holds no more output for a full buffer.
        bool full = true;
        while ((stream_.avail_in > 0 || full) && !ended_) {
            stream_.next_out = buffer_.data();
            stream_.avail_out = static_cast<uInt>(buffer_.size());
            const int result = inflate(&stream_, Z_NO_FLUSH);
            // Z_BUF_ERROR just means that no progress was possible with the input and room given,
            // so it is not damage.
            if (result != Z_OK && result != Z_STREAM_END && result != Z_BUF_ERROR) {
                problem = "has damaged image data";
                return false;
            }
            const std::size_t made = buffer_.size() - stream_.avail_out;
            if (!rows.take(buffer_.data(), made, problem)) {
                return false;
            }
            ended_ = result == Z_STREAM_END;
            // A buffer filled to the brim may leave output waiting inside zlib even when the input
            // is used up, so one more turn is needed.
            full = stream_.avail_out == 0;
            if (result == Z_BUF_ERROR && made == 0) {
                break;  // wants more input
            }
        }
        return true;
    }
    [[nodiscard]] bool ended() const { return ended_; }

private:
    z_stream stream_{};
    std::array<unsigned char, 32768> buffer_{};
    bool ok_ = false;
    bool ended_ = false;
};

// Fills `passes` and `needsPalette` when the header is accepted, and leaves them alone when it
// returns a problem.
std::string checkHeader(std::string_view data, int maxSide, std::vector<Pass>& passes, bool& needsPalette) {
    if (data.size() != 13) {
        return "has a header of the wrong length";
    }
    const std::uint32_t width = bigEndian(data, 0);
    const std::uint32_t height = bigEndian(data, 4);
    if (width == 0 || height == 0) {
        return "declares no pixels";
    }
    if (width > static_cast<std::uint32_t>(maxSide) || height > static_cast<std::uint32_t>(maxSide)) {
        return "declares " + std::to_string(width) + " x " + std::to_string(height) + " pixels, more than " +
               std::to_string(maxSide) + " a side";
    }
    const int depth = static_cast<unsigned char>(data[8]);
    const int colour = static_cast<unsigned char>(data[9]);
    const ColourType* type = nullptr;
    for (const ColourType& t : kColourTypes) {
        // The depth is a raw byte of up to 255, so it is bounded before bit() shifts by it;
        // shifting by 32 or more is undefined.
        if (t.type == colour && depth < 32 && (t.depths & bit(depth)) != 0) {
            type = &t;
        }
    }
    if (type == nullptr || data[10] != 0 || data[11] != 0 || static_cast<unsigned char>(data[12]) > 1) {
        return "has a header no decoder takes";
    }
    needsPalette = colour == 3;
    // Bits per pixel are depth times channels: 8-bit colour with alpha gives 8 * 4 = 32.
    passes = passesOf(width, height,
                      static_cast<std::uint64_t>(depth) * static_cast<std::uint64_t>(type->channels),
                      data[12] == 1);
    return {};
}

// Bit 0x20 is what makes an ASCII letter lower case, and PNG marks chunks a decoder may skip with
// a lower-case first letter: "tEXt" is optional, "IDAT" is critical.
bool isCritical(std::string_view type) {
    return (static_cast<unsigned char>(type[0]) & 0x20) == 0;
}

}  // namespace

std::string pngProblem(std::string_view bytes, int maxSide) {
    if (bytes.substr(0, kSignature.size()) != kSignature) {
        return "is not a PNG picture";
    }
    std::size_t at = kSignature.size();
    std::vector<Pass> passes;
    bool needsPalette = false;
    bool hasPalette = false;
    bool first = true;
    // With no passes this walk would refuse any data; the header chunk replaces it before image
    // data can arrive.
    RowWalk rows({});
    Inflater inflater;
    std::string problem;
    while (true) {
        // A chunk takes at least 12 bytes: length, type and checksum, four each. `at` never passes
        // the end, so the subtraction cannot wrap.
        if (bytes.size() - at < 12) {
            return "ends before its last chunk";
        }
        const std::uint32_t length = bigEndian(bytes, at);
        const std::string_view type = bytes.substr(at + 4, 4);
        // Compared by subtraction so that a huge length cannot overflow a sum. With 100 bytes,
        // `at` 33 and length 60, 100 - 33 - 12 = 55 is too little.
        if (length > 0x7FFFFFFFu || bytes.size() - at - 12 < length) {
            return "has a chunk longer than the file";
        }
        const std::string_view data = bytes.substr(at + 8, length);
        // The checksum covers the type and the data but not the length field, hence the start at +
        // 4 and the size length + 4.
        const auto crc = static_cast<std::uint32_t>(
            crc32(0, reinterpret_cast<const Bytef*>(bytes.data() + at + 4), static_cast<uInt>(length + 4)));
        if (crc != bigEndian(bytes, at + 8 + length)) {
            return "has a chunk with a wrong checksum";
        }
        at += 12 + length;
        // Refuses both a first chunk that is not the header and a second header later on.
        if (first != (type == "IHDR")) {
            return "does not start with its header";
        }
        if (type == "IHDR") {
            first = false;
            if (problem = checkHeader(data, maxSide, passes, needsPalette); !problem.empty()) {
                return problem;
            }
            rows = RowWalk(passes);
        } else if (type == "PLTE") {
            // Whole entries of three bytes, at most 256 of them. A bad palette matters only to a
            // picture that needs one.
            hasPalette = length > 0 && length % 3 == 0 && length <= 768;
        } else if (type == "IDAT") {
            if (needsPalette && !hasPalette) {
                return "has no palette before its image data";
            }
            if (!inflater.feed(data, rows, problem)) {
                return problem;
            }
        } else if (type == "IEND") {
            break;
        } else if (isCritical(type)) {
            return "has a chunk no decoder knows";
        }
    }
    // Both are needed: the rows can be complete before the compressed stream has ended, and a
    // stream can end before the last row. A picture without image data fails here too.
    if (!inflater.ended() || !rows.complete()) {
        return "holds less image data than its header declares";
    }
    return {};
}

}  // namespace engine
