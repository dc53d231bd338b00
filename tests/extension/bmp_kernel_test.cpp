// The BMP codec without Tk: header checks and their messages, reading data
// cut at every length, the writer's census and layout read back by the
// reader, and base64 text.
#include "bmp_kernel.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// Appends the low byte, then the next one, since BMP fields are little-endian. Bits above 16 are
// dropped, so a 12-byte header's width and height keep only their low 16 bits.
void put16(Bytes &bytes, uint32_t value) {
    bytes.push_back(value & 0xff);
    bytes.push_back((value >> 8) & 0xff);
}

// Writes four little-endian bytes as two halves, low half first: 0x00000042 becomes 42 00 00 00.
void put32(Bytes &bytes, uint32_t value) {
    put16(bytes, value & 0xffff);
    put16(bytes, value >> 16);
}

// File and info header of a BMP with the given header size, no map.
Bytes header_bytes(int headerSize, int32_t width, int32_t height, int bits, int compression = 0) {
    // The file header is the signature, a zero file size and reserved word, then the pixel offset.
    // With no colour map that offset lies just past the info header, 54 for a 40-byte header.
    Bytes bytes = {'B', 'M'};
    put32(bytes, 0);
    put32(bytes, 0);
    put32(bytes, 14 + headerSize);
    put32(bytes, headerSize);
    // A 12-byte header holds only 16-bit width, height, planes and depth.
    if (headerSize == 12) {
        put16(bytes, width);
        put16(bytes, height);
        put16(bytes, 1);
        put16(bytes, bits);
        return bytes;
    }
    put32(bytes, width);
    put32(bytes, height);
    put16(bytes, 1);
    put16(bytes, bits);
    put32(bytes, compression);
    // Image size, the two resolutions, colours used and colours important, all zero; the header
    // now ends at byte 54.
    for (int i = 0; i < 5; i++)
        put32(bytes, 0);
    // A larger declared header, such as 64 bytes, is padded with zeros up to its declared size.
    bytes.resize(14 + headerSize, 0);
    return bytes;
}

// Builds the reader's source over a byte vector. An init that refuses the bytes fails the calling
// test through EXPECT_TRUE rather than stopping it.
struct Memory {
    velk::BmpDataSource data;
    velk::BmpSource source;
    explicit Memory(const Bytes &bytes) {
        EXPECT_TRUE(velk::bmp_data_source_init(&data, bytes.data(), bytes.size()));
        source = velk::bmp_data_source(&data);
    }
};

// Reads one header from bytes in the given mode, BMP_READ unless told otherwise.
velk::BmpStatus parse(const Bytes &bytes, velk::BmpHeader *header,
                      velk::BmpHeaderMode mode = velk::BMP_READ) {
    Memory memory(bytes);
    return velk::bmp_read_header(memory.source, header, mode);
}

// Renders the message for a status and the header it was read into; 128 bytes hold every message
// checked below.
std::string message_of(velk::BmpStatus status, const velk::BmpHeader &header) {
    char message[128];
    velk::bmp_status_message(status, header, message, sizeof message);
    return message;
}

TEST(BmpHeader, SizesAndDepthsAreCheckedWithTheirMessages) {
    struct Case {
        Bytes bytes;
        velk::BmpStatus status;
        const char *message;
    } cases[] = {
        {header_bytes(40, 0, 5, 24), velk::BMP_BAD_SIZE, "invalid BMP image size 0 x 5"},
        {header_bytes(40, -3, 5, 24), velk::BMP_BAD_SIZE, "invalid BMP image size -3 x 5"},
        {header_bytes(12, 4, 0, 24), velk::BMP_BAD_SIZE, "invalid BMP image size 4 x 0"},
        {header_bytes(40, 8193, 8193, 24), velk::BMP_TOO_LARGE,
         "BMP image too large: 8193 x 8193 pixels"},
        {header_bytes(64, 1, INT32_MIN, 8), velk::BMP_TOO_LARGE,
         "BMP image too large: 1 x 2147483648 pixels"},
        // width * height * 4 is beyond 64 bits' signed range here.
        {header_bytes(40, INT32_MAX, -INT32_MAX, 24), velk::BMP_TOO_LARGE,
         "BMP image too large: 2147483647 x 2147483647 pixels"},
        {header_bytes(40, 4, 4, 8, 1), velk::BMP_COMPRESSED,
         "Compressed BMP files not (yet) supported"},
        {header_bytes(40, 4, 4, 16), velk::BMP_BAD_DEPTH, "16-bits BMP file not (yet) supported"},
        {header_bytes(12, 4, 4, 32), velk::BMP_BAD_DEPTH, "32-bits BMP file not (yet) supported"},
    };
    // Each case is read in full BMP_READ mode. The message is printed with a status mismatch, and
    // the text itself is checked against the same header. 8193 x 8193 is one past the 8192 that
    // MatchingAnswersSizesOnly accepts. INT32_MIN as a height is a top-down image whose magnitude,
    // 2147483648, fits no int32.
    for (const Case &c : cases) {
        velk::BmpHeader header;
        EXPECT_EQ(parse(c.bytes, &header), c.status) << c.message;
        EXPECT_EQ(message_of(c.status, header), c.message);
    }
}

TEST(BmpHeader, MatchingAnswersSizesOnly) {
    velk::BmpHeader header;
    // The largest accepted image: 8192 x 8192 x 4 bytes is 256 MiB.
    EXPECT_EQ(parse(header_bytes(40, 8192, -8192, 24), &header, velk::BMP_MATCH), velk::BMP_OK);
    // A negative height in a 40-byte header is a top-down image: the header reports its magnitude
    // and sets topDown.
    EXPECT_EQ(header.width, 8192);
    EXPECT_EQ(header.height, 8192);
    EXPECT_TRUE(header.topDown);
    // Unsigned 16-bit sizes in a 12-byte header: no top-down form there.
    EXPECT_EQ(parse(header_bytes(12, 65535, 65535, 24), &header, velk::BMP_MATCH),
              velk::BMP_TOO_LARGE);
    // 300 x 65534 x 4 bytes is about 75 MiB, under the 256 MiB of the largest image, while 65535 x
    // 65535 x 4 is about 16 GiB. 0xfffe stays 65534 here rather than turning negative.
    EXPECT_EQ(parse(header_bytes(12, 300, 0xfffe, 24), &header, velk::BMP_MATCH), velk::BMP_OK);
    EXPECT_FALSE(header.topDown);
    EXPECT_EQ(header.height, 0xfffe);
    // Depth and compression are the reader's business.
    EXPECT_EQ(parse(header_bytes(40, 2, 2, 16, 3), &header, velk::BMP_MATCH), velk::BMP_OK);
}

TEST(BmpHeader, WhatIsNoBmp) {
    Bytes good = header_bytes(40, 2, 2, 24);
    Bytes signature = good;
    signature[1] = 'A';
    Bytes headerSize = good;
    // Byte 14 is the low byte of the info header's size, so this one claims 108.
    headerSize[14] = 108;
    Bytes highHeaderSize = good;
    highHeaderSize[15] = 1;  // 40 + 256
    // Cut at 25 bytes, the data is shorter than even the 12-byte header form (26 bytes); cut at
    // 49, it ends inside the 40-byte header. Every variant reads as no BMP at all.
    for (const Bytes &bytes :
         {signature, headerSize, highHeaderSize, Bytes(good.begin(), good.begin() + 25),
          Bytes(good.begin(), good.begin() + 49)}) {
        velk::BmpHeader header;
        EXPECT_EQ(parse(bytes, &header, velk::BMP_MATCH), velk::BMP_NOT_BMP);
    }
    velk::BmpDataSource data;
    const unsigned char text[] = " \t\nQUFB";
    // The length leaves out the literal's closing NUL. Three bytes of blanks alone, or a blank and
    // one letter, are refused as a source.
    EXPECT_TRUE(velk::bmp_data_source_init(&data, text, sizeof text - 1));
    EXPECT_FALSE(velk::bmp_data_source_init(&data, text, 3));
    EXPECT_FALSE(
        velk::bmp_data_source_init(&data, reinterpret_cast<const unsigned char *>(" B"), 2));
}

// Rows handed to the sink, each tagged with its row number.
struct Rows {
    int width;
    std::vector<std::pair<int, Bytes>> rows;
    // Copies width x 3 bytes of blue, green, red for the row and returns 0. width must already
    // hold the region's width.
    static int put(void *context, int row, const unsigned char *bgr) {
        Rows *self = static_cast<Rows *>(context);
        self->rows.emplace_back(row, Bytes(bgr, bgr + size_t(self->width) * 3));
        return 0;
    }
};

// Reads the header and, when it parses, every row of region into Rows. A region of width 0 stands
// for the whole image. status, when given, receives the header result, and a failed header yields
// no rows.
Rows read_all(const Bytes &file, velk::BmpRegion region, velk::BmpStatus *status = nullptr) {
    Memory memory(file);
    velk::BmpHeader header;
    velk::BmpStatus parsed = velk::bmp_read_header(memory.source, &header, velk::BMP_READ);
    if (status) *status = parsed;
    Rows rows{region.width, {}};
    if (parsed != velk::BMP_OK) return rows;
    if (region.width == 0) region = {0, 0, header.width, header.height};
    // Rows follow the region's width, which may be narrower than the image's.
    rows.width = region.width;
    EXPECT_EQ(velk::bmp_read_pixels(memory.source, header, region, {Rows::put, &rows}), 0);
    return rows;
}

// A 5 x 3 file at 4 bits with a 3-entry map; pixel (x, y) has value
// (x + y) % 5, and values 3 and 4 lie beyond the map.
Bytes four_bit_file() {
    // Pixel data starts at byte 66: the 54 header bytes, then three 4-byte map entries in blue,
    // green, red, reserved order.
    Bytes file = header_bytes(40, 5, 3, 4);
    file[46] = 3;  // colours used
    file[10] = 14 + 40 + 12;
    const unsigned char map[] = {1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0};
    file.insert(file.end(), map, map + sizeof map);
    // Lines go bottom-up. Each holds 5 pixels of 4 bits (20 bits), padded to 4 bytes, with the
    // even column in the high nibble, so y = 2 becomes 23 40 10 00.
    for (int y = 2; y >= 0; y--) {
        unsigned char line[4] = {};
        for (int x = 0; x < 5; x++)
            line[x / 2] |= ((x + y) % 5) << (x % 2 ? 0 : 4);
        file.insert(file.end(), line, line + 4);
    }
    return file;
}

TEST(BmpRead, IndexedRowsWithRegionAndBlackBeyondTheMap) {
    // The region is x, y, width, height: columns 1-3 of rows 0 and 1.
    Rows rows = read_all(four_bit_file(), {1, 0, 3, 2});
    // File order is bottom-up: row 1 of the region comes first.
    ASSERT_EQ(rows.rows.size(), 2u);
    EXPECT_EQ(rows.rows[0].first, 1);
    EXPECT_EQ(rows.rows[1].first, 0);
    // Row 0, columns 1-3: values 1, 2, 3; row 1: values 2, 3, 4.
    EXPECT_EQ(rows.rows[1].second, (Bytes{4, 5, 6, 7, 8, 9, 0, 0, 0}));
    EXPECT_EQ(rows.rows[0].second, (Bytes{7, 8, 9, 0, 0, 0, 0, 0, 0}));
}

TEST(BmpRead, DataCutAtAnyLengthReadsAPrefixOfTheRows) {
    Bytes whole = four_bit_file();
    Rows full = read_all(whole, {0, 0, 0, 0});
    ASSERT_EQ(full.rows.size(), 3u);
    // Length 0 is skipped, and so is any cut whose header does not parse.
    for (size_t length = 0; length < whole.size(); length++) {
        Bytes cut(whole.begin(), whole.begin() + length);
        if (cut.empty()) continue;  // no data at all is no source
        velk::BmpStatus status;
        Rows rows = read_all(cut, {0, 0, 0, 0}, &status);
        if (status != velk::BMP_OK) continue;
        // Bytes past offset 66 are pixel lines of 4 bytes. At length 71, five bytes give one whole
        // line and one partial, so two rows. Only the first is compared with the full read, whose
        // rows come in the same file order.
        size_t pixelBytes = length > 66 ? length - 66 : 0;
        // Every complete line arrives as it is, and a partial one too,
        // completed with zeros.
        ASSERT_EQ(rows.rows.size(), (pixelBytes + 3) / 4) << length;
        for (size_t i = 0; i < pixelBytes / 4; i++)
            EXPECT_EQ(rows.rows[i], full.rows[i]) << length;
    }
}

// A packed block of 4-byte pixels: red, green, blue, alpha as photos hand
// them out, or blue, green, red, x, which the writer reads through the
// offsets.
struct Picture {
    int width, height;
    bool photoLayout;
    Bytes pixels;
    // key is 0xRRGGBB. Blue, the low byte, goes to byte 0 in the blue-green-red layout and to byte
    // 2 in the photo layout. Byte 3 is 0x77 in both, a byte that is no channel.
    Picture(int w, int h, uint32_t (*colour)(int x, int y), bool photo = false)
        : width(w), height(h), photoLayout(photo), pixels(w * h * 4) {
        for (int y = 0; y < h; y++) {
            for (int x = 0; x < w; x++) {
                uint32_t key = colour(x, y);
                unsigned char *p = &pixels[(y * w + x) * 4];
                p[photo ? 2 : 0] = key & 0xff;
                p[1] = (key >> 8) & 0xff;
                p[photo ? 0 : 2] = key >> 16;
                p[3] = 0x77;
            }
        }
    }
    velk::PixelBlock block() {
        // The offsets give the bytes of red, green and blue within a pixel, with a pitch of width
        // x 4.
        if (photoLayout) return {pixels.data(), width, height, width * 4, 4, {0, 1, 2}};
        return {pixels.data(), width, height, width * 4, 4, {2, 1, 0}};
    }
    // Blue, green, red of pixel (x, y).
    Bytes bgr(int x, int y) const {
        const unsigned char *p = &pixels[(y * width + x) * 4];
        // Uses the order in which the reader hands rows to the sink, for direct comparison.
        return photoLayout ? Bytes{p[2], p[1], p[0]} : Bytes{p[0], p[1], p[2]};
    }
};

struct Written {
    Bytes bytes;
    size_t limit = SIZE_MAX;
    // Fails, appending nothing, once a write would take the total past limit; the default limit is
    // no bound.
    static bool write(void *context, const unsigned char *data, size_t count) {
        Written *self = static_cast<Written *>(context);
        if (self->bytes.size() + count > self->limit) return false;
        self->bytes.insert(self->bytes.end(), data, data + count);
        return true;
    }
};

uint32_t le32_at(const Bytes &bytes, size_t offset) {
    // The top byte is widened before its shift, so a value of 0x80 or more does not overflow int.
    return bytes[offset] | bytes[offset + 1] << 8 | bytes[offset + 2] << 16 |
           uint32_t(bytes[offset + 3]) << 24;
}

TEST(BmpWrite, CensusStopsAtThe257thColourInOrderOfAppearance) {
    uint32_t keys[256];
    Bytes indexes(600);
    Picture few(
        7, 3, [](int x, int y) -> uint32_t { return (x + y) % 4 == 0 ? 0x102030 : x * 0x010101; });
    // Keys follow first appearance, row by row. Row 0 gives 0x102030 at x = 0 and 4, and greys 1,
    // 2, 3, 5, 6; row 1 adds black at x = 0 and grey 4 at x = 4. indexes holds each pixel's key
    // index.
    ASSERT_EQ(velk::bmp_colour_census(few.block(), keys, indexes.data()), 8);
    EXPECT_EQ(std::vector<uint32_t>(keys, keys + 8),
              (std::vector<uint32_t>{0x102030, 0x010101, 0x020202, 0x030303, 0x050505, 0x060606,
                                     0x000000, 0x040404}));
    EXPECT_EQ(Bytes(indexes.begin(), indexes.begin() + 14),
              (Bytes{0, 1, 2, 3, 0, 4, 5, 6, 1, 2, 0, 7, 4, 5}));
    Picture exact(16, 16, [](int x, int y) -> uint32_t { return y * 16 + x; });
    EXPECT_EQ(velk::bmp_colour_census(exact.block(), keys, indexes.data()), 256);
    Picture many(257, 2, [](int x, int) -> uint32_t { return x * 0x10001; });
    // 257 distinct colours lie in the first row, and the count reaches 257, one past the 256 that
    // keys can hold; indexes has room for all 514 pixels.
    EXPECT_EQ(velk::bmp_colour_census(many.block(), keys, indexes.data()), 257);
}

TEST(BmpWrite, WhatIsWrittenReadsBack) {
    auto few = [](int x, int y) -> uint32_t { return ((x * y) % 3) * 0x405060; };
    auto many = [](int x, int y) -> uint32_t { return x << 16 | y << 8 | (x ^ (y * 7)); };
    std::vector<std::pair<Picture, int>> cases;
    // few has at most three colours and is written with a map at 8 bits. Widths 1 to 9 give every
    // 24-bit row length modulo 4, so every amount of row padding.
    for (bool photo : {false, true}) {
        cases.emplace_back(Picture(5, 3, few, photo), 8);
        for (int width = 1; width <= 9; width++) {
            cases.emplace_back(Picture(width, 300 / width, many, photo), 24);
        }
    }
    for (auto &[picture, bits] : cases) {
        Written file;
        ASSERT_EQ(velk::bmp_write(picture.block(), {Written::write, &file}), velk::BMP_OK);
        // Bytes 2-5 hold the file size and byte 28 the depth, both checked against what was
        // written.
        EXPECT_EQ(le32_at(file.bytes, 2), file.bytes.size());
        EXPECT_EQ(file.bytes[28], bits);
        Rows rows = read_all(file.bytes, {0, 0, 0, 0});
        ASSERT_EQ(rows.rows.size(), size_t(picture.height));
        // Rows carry their row number, so file order need not match top-to-bottom order.
        for (const auto &[y, row] : rows.rows) {
            for (int x = 0; x < picture.width; x++) {
                EXPECT_EQ(Bytes(row.begin() + x * 3, row.begin() + x * 3 + 3), picture.bgr(x, y))
                    << picture.width << " " << x << " " << y;
            }
        }
    }
}

TEST(BmpWrite, ASinkThatFailsStopsTheWriter) {
    // 17 x 17 distinct colours: a 54-byte header, then rows of 52 bytes.
    Picture picture(17, 17, [](int x, int y) -> uint32_t { return x * 1000 + y; });
    // 289 distinct colours force 24 bits. The limits stop the sink at the first write, inside the
    // first row and inside the fifth row, and each must become BMP_SINK_FAILED.
    for (size_t limit : {size_t{0}, size_t{60}, size_t{54 + 52 * 4 + 10}}) {
        Written file;
        file.limit = limit;
        EXPECT_EQ(velk::bmp_write(picture.block(), {Written::write, &file}), velk::BMP_SINK_FAILED);
    }
}

// Feeds bytes to the encoder in chunks of piece bytes, then flushes it. The text is sized by the
// encoder's bound and cut to what was written.
std::string encode(const Bytes &bytes, size_t piece) {
    velk::Base64Encoder encoder;
    velk::base64_encoder_init(&encoder);
    std::string text(velk::base64_encoded_bound(bytes.size()), '\0');
    size_t written = 0;
    for (size_t i = 0; i < bytes.size(); i += piece) {
        size_t n = std::min(piece, bytes.size() - i);
        written += velk::base64_encode(&encoder, bytes.data() + i, n, &text[written]);
    }
    written += velk::base64_finish(&encoder, &text[written]);
    EXPECT_LE(written, text.size());
    text.resize(written);
    return text;
}

Bytes decode(const std::string &text, size_t piece) {
    velk::Base64Decoder decoder;
    velk::base64_decoder_init(&decoder, reinterpret_cast<const unsigned char *>(text.data()),
                              text.size());
    Bytes bytes;
    unsigned char buffer[64];
    size_t got;
    // piece must not exceed the 64-byte buffer; a return of 0 ends the data.
    while ((got = velk::base64_decode(&decoder, buffer, piece)) > 0) {
        bytes.insert(bytes.end(), buffer, buffer + got);
    }
    return bytes;
}

TEST(Base64, KnownTextsAndLines) {
    EXPECT_EQ(encode({'M', 'a', 'n'}, 1), "TWFu");
    EXPECT_EQ(encode({'M', 'a'}, 1), "TWE=");
    EXPECT_EQ(encode({'M'}, 1), "TQ==");
    EXPECT_EQ(encode({}, 1), "");
    // 109 bytes: 108 make 144 characters, broken into lines of 72 with a newline after each, and
    // the last byte makes a final padded group.
    std::string text = encode(Bytes(109, 0xff), 7);
    EXPECT_EQ(text, std::string(72, '/') + "\n" + std::string(72, '/') + "\n/w==");
    // A line of exactly 72 characters still ends with a newline.
    EXPECT_EQ(encode(Bytes(54, 0), 54), std::string(72, 'A') + "\n");
}

TEST(Base64, RoundTripInPiecesOfAnySize) {
    // Lengths around 54 and 162 bytes end exactly at, or one off, a full 72-character line.
    for (size_t length : {0, 1, 2, 3, 53, 54, 55, 161, 162, 500}) {
        Bytes bytes(length);
        for (size_t i = 0; i < length; i++)
            bytes[i] = (i * 7919) >> 3;
        for (size_t piece : {1, 2, 5, 64}) {
            EXPECT_EQ(decode(encode(bytes, piece), piece), bytes) << length << "/" << piece;
        }
    }
}

TEST(Base64, BlanksAreSkippedAndTheDataEndsForGood) {
    // Spaces, tabs, CR, LF and form feeds are skipped. After = padding, or at a character that is
    // not base64 such as * or a NUL, the data ends and nothing after it is decoded.
    EXPECT_EQ(decode(" T W\r\nF\tu\f", 3), (Bytes{'M', 'a', 'n'}));
    EXPECT_EQ(decode("TWFuTWFu", 64), (Bytes{'M', 'a', 'n', 'M', 'a', 'n'}));
    EXPECT_EQ(decode("TWE=TWFu", 64), (Bytes{'M', 'a'}));
    EXPECT_EQ(decode("TWFu*TWFu", 64), (Bytes{'M', 'a', 'n'}));
    EXPECT_EQ(decode(std::string("TWFu\0TWFu", 9), 64), (Bytes{'M', 'a', 'n'}));
}

}  // namespace
