#include "bmp_kernel.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

namespace velk {

namespace {

uint32_t le16(const unsigned char *p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8;
}

uint32_t le32(const unsigned char *p) {
    return le16(p) | le16(p + 2) << 16;
}

void put_le16(unsigned char *p, uint32_t value) {
    p[0] = static_cast<unsigned char>(value);
    p[1] = static_cast<unsigned char>(value >> 8);
}

void put_le32(unsigned char *p, uint32_t value) {
    put_le16(p, value);
    put_le16(p + 2, value >> 16);
}

bool read_all(const BmpSource &source, unsigned char *buffer, size_t count) {
    return source.read(source.context, buffer, count) == count;
}

// Skips count bytes, or up to the end of the data.
void skip(const BmpSource &source, uint64_t count) {
    unsigned char scratch[512];
    while (count > 0) {
        size_t piece = static_cast<size_t>(std::min<uint64_t>(count, sizeof scratch));
        if (source.read(source.context, scratch, piece) != piece) return;
        count -= piece;
    }
}

bool decodable_depth(int bitsPerPixel) {
    return bitsPerPixel == 1 || bitsPerPixel == 4 || bitsPerPixel == 8 || bitsPerPixel == 24;
}

// Reads numColours entries of entrySize bytes, keeping blue, green, red of
// each. The map has room for every pixel value of the depth; entries the
// file does not give stay black.
void read_colour_map(const BmpSource &source, BmpHeader *header, int entrySize) {
    size_t entries = std::max<size_t>(header->numColours, size_t{1} << header->bitsPerPixel);
    header->colourMap.assign(entries * 4, 0);
    std::vector<unsigned char> raw(static_cast<size_t>(header->numColours) * entrySize);
    size_t got = source.read(source.context, raw.data(), raw.size());
    size_t complete = got / entrySize;
    for (size_t i = 0; i < complete; i++) {
        memcpy(&header->colourMap[i * 4], &raw[i * entrySize], 3);
    }
}

// Width and height from the file, checked: both positive (a negative
// height in a 40- or 64-byte header means top-down rows) and small enough
// for the photo's RGBA storage.
BmpStatus check_size(BmpHeader *header) {
    int64_t width = header->fileWidth;
    int64_t height = header->fileHeight;
    header->topDown = header->headerSize != 12 && height < 0;
    if (header->topDown) height = -height;
    if (width <= 0 || height <= 0) return BMP_BAD_SIZE;
    // width * height * 4 > limit, without forming a product that overflows.
    if (width > BMP_MAX_PIXEL_BYTES / 4 / height) return BMP_TOO_LARGE;
    header->width = static_cast<int>(width);
    header->height = static_cast<int>(height);
    return BMP_OK;
}

}  // namespace

BmpStatus bmp_read_header(const BmpSource &source, BmpHeader *header, BmpHeaderMode mode) {
    unsigned char file[24];
    header->width = header->height = 0;
    header->fileWidth = header->fileHeight = 0;
    header->topDown = false;
    header->headerSize = 0;
    header->dataOffset = 0;
    header->bitsPerPixel = header->compression = header->numColours = 0;
    header->colourMap.clear();

    if (!read_all(source, file, 2) || file[0] != 'B' || file[1] != 'M') return BMP_NOT_BMP;
    if (!read_all(source, file, 24)) return BMP_NOT_BMP;
    header->dataOffset = le32(file + 8);
    uint32_t headerSize = le32(file + 12);
    if (headerSize != 12 && headerSize != 40 && headerSize != 64) return BMP_NOT_BMP;
    header->headerSize = static_cast<int>(headerSize);

    int coloursUsed = 0;
    if (headerSize == 12) {
        header->fileWidth = le16(file + 16);
        header->fileHeight = le16(file + 18);
        header->bitsPerPixel = file[22];
    } else {
        header->fileWidth = static_cast<int32_t>(le32(file + 16));
        header->fileHeight = static_cast<int32_t>(le32(file + 20));
        unsigned char info[24];
        if (!read_all(source, info, 24)) return BMP_NOT_BMP;
        header->bitsPerPixel = info[2];
        header->compression = info[4];
        coloursUsed = static_cast<int>(le16(info + 20));
    }
    BmpStatus status = check_size(header);
    if (status != BMP_OK || mode == BMP_MATCH) return status;

    if (header->compression != 0) return BMP_COMPRESSED;
    if (!decodable_depth(header->bitsPerPixel)) return BMP_BAD_DEPTH;
    if (headerSize > 36) skip(source, headerSize - 36);

    header->numColours = coloursUsed;
    if (coloursUsed == 0 && header->bitsPerPixel != 24) {
        header->numColours = 1 << header->bitsPerPixel;
    }
    uint64_t mapBytes = 0;
    if (header->bitsPerPixel < 24) {
        int entrySize = headerSize == 12 ? 3 : 4;
        read_colour_map(source, header, entrySize);
        mapBytes = static_cast<uint64_t>(header->numColours) * entrySize;
    }
    // The pixel data may start after a gap; an offset that points back
    // into what was read already leaves nothing to skip.
    uint64_t read = 14 + headerSize + mapBytes;
    if (header->dataOffset > read) skip(source, header->dataOffset - read);
    return BMP_OK;
}

void bmp_status_message(BmpStatus status, const BmpHeader &header, char *buffer, size_t size) {
    switch (status) {
        case BMP_OK:
            snprintf(buffer, size, "%s", "");
            break;
        case BMP_NOT_BMP:
            snprintf(buffer, size, "%s", "not a BMP file");
            break;
        case BMP_BAD_SIZE:
            snprintf(buffer, size, "invalid BMP image size %" PRId64 " x %" PRId64,
                     header.fileWidth, header.fileHeight);
            break;
        case BMP_TOO_LARGE:
            snprintf(buffer, size, "BMP image too large: %" PRId64 " x %" PRId64 " pixels",
                     header.fileWidth,
                     header.fileHeight < 0 ? -header.fileHeight : header.fileHeight);
            break;
        case BMP_COMPRESSED:
            snprintf(buffer, size, "%s", "Compressed BMP files not (yet) supported");
            break;
        case BMP_BAD_DEPTH:
            snprintf(buffer, size, "%d-bits BMP file not (yet) supported", header.bitsPerPixel);
            break;
        case BMP_NO_MEMORY:
            snprintf(buffer, size, "%s", "not enough memory for the BMP image");
            break;
        case BMP_SINK_FAILED:
            snprintf(buffer, size, "%s", "error writing the BMP image");
            break;
    }
}

size_t bmp_line_bytes(int width, int bitsPerPixel) {
    uint64_t bits = static_cast<uint64_t>(width) * static_cast<uint64_t>(bitsPerPixel);
    return static_cast<size_t>((bits + 31) / 32 * 4);
}

void bmp_decode_row(const unsigned char *line, int bitsPerPixel, const unsigned char *colourMap,
                    int x, int width, unsigned char *bgr) {
    switch (bitsPerPixel) {
        case 24:
            memcpy(bgr, line + static_cast<size_t>(x) * 3, static_cast<size_t>(width) * 3);
            return;
        case 8:
            line += x;
            for (int i = 0; i < width; i++, bgr += 3)
                memcpy(bgr, colourMap + line[i] * 4, 4);
            return;
        case 4:
            for (int i = x; i < x + width; i++, bgr += 3) {
                unsigned byte = line[i >> 1];
                unsigned index = (i & 1) ? byte & 15 : byte >> 4;
                memcpy(bgr, colourMap + index * 4, 4);
            }
            return;
        case 1:
            for (int i = x; i < x + width; i++, bgr += 3) {
                unsigned index = (line[i >> 3] >> (7 - (i & 7))) & 1;
                memcpy(bgr, colourMap + index * 4, 4);
            }
            return;
    }
}

int bmp_read_pixels(const BmpSource &source, const BmpHeader &header, const BmpRegion &region,
                    const BmpRowSink &sink) {
    const int bits = header.bitsPerPixel;
    const size_t lineBytes = bmp_line_bytes(header.width, bits);
    std::unique_ptr<unsigned char[]> line(new (std::nothrow) unsigned char[lineBytes]);
    std::unique_ptr<unsigned char[]> row;
    if (bits != 24) row.reset(new (std::nothrow) unsigned char[size_t(region.width) * 3 + 1]);
    if (!line || (bits != 24 && !row)) return -1;

    // Lines are stored bottom-up unless the header says top-down.
    int linesBefore = header.topDown ? region.y : header.height - region.y - region.height;
    for (int i = 0; i < linesBefore; i++) {
        if (source.read(source.context, line.get(), lineBytes) != lineBytes) return 0;
    }
    for (int i = 0; i < region.height; i++) {
        size_t got = source.read(source.context, line.get(), lineBytes);
        if (got == 0) return 0;
        if (got < lineBytes) memset(line.get() + got, 0, lineBytes - got);
        const unsigned char *bgr = line.get() + size_t(region.x) * 3;
        if (bits != 24) {
            bmp_decode_row(line.get(), bits, header.colourMap.data(), region.x, region.width,
                           row.get());
            bgr = row.get();
        }
        int rowIndex = header.topDown ? i : region.height - 1 - i;
        int result = sink.put(sink.context, rowIndex, bgr);
        if (result != 0) return result;
        if (got < lineBytes) return 0;
    }
    return 0;
}

// ---------------------------------------------------------------------------
// Writing

namespace {

// Distinct colour keys with their census index, by open addressing. The
// table has sixteen slots for every key it may hold, so nearly every
// lookup ends at its first slot.
struct ColourIndex {
    enum { BITS = 12, SLOTS = 1 << BITS };
    uint32_t slot[SLOTS];  // key + 1; 0 is empty
    unsigned char index[SLOTS];

    ColourIndex() { memset(slot, 0, sizeof slot); }

    static unsigned hash(uint32_t key) { return (key * 2654435761u) >> (32 - BITS); }

    // The slot that holds key, or the empty slot where it belongs.
    unsigned find(uint32_t key) const {
        unsigned h = hash(key);
        while (slot[h] != key + 1 && slot[h] != 0)
            h = (h + 1) & (SLOTS - 1);
        return h;
    }
};

// Colour keys, red << 16 | green << 8 | blue, of pixels: through a block's
// offsets, or at the fixed offsets of the blocks photos hand out (4 bytes,
// red first), which the compiler then folds into the loops.
struct AnyLayout {
    const int *offset;
    uint32_t key(const unsigned char *p) const {
        return static_cast<uint32_t>(p[offset[0]]) << 16 | p[offset[1]] << 8 | p[offset[2]];
    }
};

struct PhotoLayout {
    uint32_t key(const unsigned char *p) const {
        return static_cast<uint32_t>(p[0]) << 16 | p[1] << 8 | p[2];
    }
};

bool photo_layout(const PixelBlock &block) {
    return block.pixelSize == 4 && block.offset[0] == 0 && block.offset[1] == 1 &&
           block.offset[2] == 2;
}

template <class Layout>
int census(const PixelBlock &block, Layout layout, uint32_t keys[256], unsigned char *indexes) {
    auto table = std::make_unique<ColourIndex>();
    // Locals, so the stores of indexes do not make the compiler reload them.
    const int width = block.width, pixelSize = block.pixelSize;
    int count = 0;
    uint32_t lastKey = 0;
    unsigned char lastIndex = 0;
    bool started = false;
    for (int y = 0; y < block.height; y++) {
        const unsigned char *pixel = PixelAt(block, 0, y);
        unsigned char *out = indexes + static_cast<size_t>(y) * width;
        for (int x = 0; x < width; x++, pixel += pixelSize) {
            uint32_t key = layout.key(pixel);
            if (key != lastKey || !started) {
                unsigned h = table->find(key);
                if (table->slot[h] == 0) {
                    if (count == 256) return 257;
                    table->slot[h] = key + 1;
                    table->index[h] = static_cast<unsigned char>(count);
                    keys[count++] = key;
                }
                lastKey = key;
                lastIndex = table->index[h];
                started = true;
            }
            out[x] = lastIndex;
        }
    }
    return count;
}

template <class Layout>
void encode_bgr_row(const PixelBlock &block, int y, Layout layout, unsigned char *out) {
    const unsigned char *pixel = PixelAt(block, 0, y);
    for (int x = 0; x < block.width; x++, pixel += block.pixelSize, out += 3) {
        uint32_t key = layout.key(pixel);
        out[0] = static_cast<unsigned char>(key);
        out[1] = static_cast<unsigned char>(key >> 8);
        out[2] = static_cast<unsigned char>(key >> 16);
    }
}

// Blue, green, red of a row of photo-layout pixels, four pixels at a time
// as words: four loads and three stores where bytes take twelve of each.
void encode_photo_bgr_row(const unsigned char *pixel, int width, unsigned char *out) {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    auto bgr = [](const unsigned char *p) {
        uint32_t rgba;
        memcpy(&rgba, p, 4);
        return (rgba >> 16 & 0xff) | (rgba & 0xff00) | (rgba & 0xff) << 16;
    };
    int x = 0;
    for (; x + 4 <= width; x += 4, pixel += 16, out += 12) {
        uint32_t p0 = bgr(pixel), p1 = bgr(pixel + 4), p2 = bgr(pixel + 8), p3 = bgr(pixel + 12);
        uint32_t w0 = p0 | p1 << 24, w1 = p1 >> 8 | p2 << 16, w2 = p2 >> 16 | p3 << 8;
        memcpy(out, &w0, 4);
        memcpy(out + 4, &w1, 4);
        memcpy(out + 8, &w2, 4);
    }
    PixelBlock rest{const_cast<unsigned char *>(pixel), width - x, 1, 0, 4, {0, 1, 2}};
    encode_bgr_row(rest, 0, PhotoLayout{}, out);
#else
    PixelBlock row{const_cast<unsigned char *>(pixel), width, 1, 0, 4, {0, 1, 2}};
    encode_bgr_row(row, 0, PhotoLayout{}, out);
#endif
}

}  // namespace

int bmp_colour_census(const PixelBlock &block, uint32_t keys[256], unsigned char *indexes) {
    if (photo_layout(block)) return census(block, PhotoLayout{}, keys, indexes);
    return census(block, AnyLayout{block.offset}, keys, indexes);
}

void bmp_encode_header(int width, int height, int numColours, unsigned char header[54]) {
    uint32_t bytesPerPixel = numColours ? 1 : 3;
    uint32_t rowBytes = (bytesPerPixel * static_cast<uint32_t>(width) + 3) / 4 * 4;
    uint32_t imageBytes = rowBytes * static_cast<uint32_t>(height);
    uint32_t dataOffset = static_cast<uint32_t>(numColours) * 4 + 54;
    memset(header, 0, 54);
    header[0] = 'B';
    header[1] = 'M';
    put_le32(header + 2, imageBytes + dataOffset);
    put_le32(header + 10, dataOffset);
    put_le32(header + 14, 40);
    put_le32(header + 18, static_cast<uint32_t>(width));
    put_le32(header + 22, static_cast<uint32_t>(height));
    put_le16(header + 26, 1);
    put_le16(header + 28, bytesPerPixel * 8);
    put_le32(header + 34, imageBytes);
    put_le32(header + 38, 2925);
    put_le32(header + 42, 2925);
    put_le32(header + 46, static_cast<uint32_t>(numColours));
    put_le32(header + 50, static_cast<uint32_t>(numColours));
}

BmpStatus bmp_write(const PixelBlock &block, const BmpSink &sink) {
    // The census notes every pixel's index as it goes, so an indexed file
    // needs no second lookup per pixel.
    const size_t width = static_cast<size_t>(block.width);
    std::unique_ptr<unsigned char[]> indexes(
        new (std::nothrow) unsigned char[width * block.height + 1]);
    if (!indexes) return BMP_NO_MEMORY;
    uint32_t keys[256];
    const int count = bmp_colour_census(block, keys, indexes.get());
    const bool indexed = count <= 256;
    const int numColours = indexed ? 256 : 0;

    unsigned char head[BMP_HEADER_BYTES + 256 * 4] = {};
    bmp_encode_header(block.width, block.height, numColours, head);
    for (int i = 0; indexed && i < count; i++) {
        unsigned char *entry = head + BMP_HEADER_BYTES + i * 4;
        entry[0] = static_cast<unsigned char>(keys[i]);
        entry[1] = static_cast<unsigned char>(keys[i] >> 8);
        entry[2] = static_cast<unsigned char>(keys[i] >> 16);
    }
    if (!sink.write(sink.context, head, BMP_HEADER_BYTES + numColours * 4)) {
        return BMP_SINK_FAILED;
    }

    const size_t rowBytes = ((indexed ? 1 : 3) * width + 3) / 4 * 4;
    std::unique_ptr<unsigned char[]> line(new (std::nothrow) unsigned char[rowBytes]);
    if (!line) return BMP_NO_MEMORY;
    memset(line.get(), 0, rowBytes);  // the padding stays zero
    const bool photo = photo_layout(block);
    for (int y = block.height - 1; y >= 0; y--) {
        if (indexed) {
            memcpy(line.get(), indexes.get() + y * width, width);
        } else if (photo) {
            encode_photo_bgr_row(PixelAt(block, 0, y), block.width, line.get());
        } else {
            encode_bgr_row(block, y, AnyLayout{block.offset}, line.get());
        }
        if (!sink.write(sink.context, line.get(), rowBytes)) return BMP_SINK_FAILED;
    }
    return BMP_OK;
}

// ---------------------------------------------------------------------------
// Base64

namespace {

const char base64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// What a character of base64 text is: its 6-bit value, or one of these.
enum : unsigned char { B64_BLANK = 64, B64_END = 65 };

struct Base64Table {
    unsigned char code[256];
    Base64Table() {
        memset(code, B64_END, sizeof code);
        for (int i = 0; i < 64; i++)
            code[static_cast<unsigned char>(base64Alphabet[i])] = i;
        for (unsigned char blank : {' ', '\t', '\n', '\f', '\r'})
            code[blank] = B64_BLANK;
    }
};

const Base64Table base64Table;

}  // namespace

void base64_decoder_init(Base64Decoder *decoder, const unsigned char *text, size_t length) {
    *decoder = Base64Decoder{text, length, 0, 0, false};
}

size_t base64_decode(Base64Decoder *decoder, unsigned char *buffer, size_t count) {
    size_t delivered = 0;
    const unsigned char *next = decoder->next;
    const unsigned char *end = next + decoder->left;
    int phase = decoder->phase;
    unsigned carried = decoder->carried;
    while (delivered < count && !decoder->finished) {
        if (next == end) {
            decoder->finished = true;
            break;
        }
        unsigned value = base64Table.code[*next++];
        if (value == B64_BLANK) continue;
        if (value == B64_END) {
            decoder->finished = true;
            break;
        }
        switch (phase) {
            case 0:
                carried = value << 2;
                break;
            case 1:
                buffer[delivered++] = static_cast<unsigned char>(carried | value >> 4);
                carried = (value & 15) << 4;
                break;
            case 2:
                buffer[delivered++] = static_cast<unsigned char>(carried | value >> 2);
                carried = (value & 3) << 6;
                break;
            case 3:
                buffer[delivered++] = static_cast<unsigned char>(carried | value);
                break;
        }
        phase = (phase + 1) & 3;
    }
    decoder->left = static_cast<size_t>(end - next);
    decoder->next = next;
    decoder->phase = phase;
    decoder->carried = carried;
    return delivered;
}

void base64_encoder_init(Base64Encoder *encoder) {
    *encoder = Base64Encoder{0, 0, 0};
}

size_t base64_encoded_bound(size_t count) {
    return count + count / 3 + count / 52 + 16;
}

size_t base64_encode(Base64Encoder *encoder, const unsigned char *bytes, size_t count, char *text) {
    char *out = text;
    int phase = encoder->phase;
    unsigned carried = encoder->carried;
    int lineBytes = encoder->lineBytes;
    for (size_t i = 0; i < count; i++) {
        carried = carried << 8 | bytes[i];
        if (++phase == 3) {
            out[0] = base64Alphabet[carried >> 18];
            out[1] = base64Alphabet[(carried >> 12) & 63];
            out[2] = base64Alphabet[(carried >> 6) & 63];
            out[3] = base64Alphabet[carried & 63];
            out += 4;
            phase = 0;
            carried = 0;
        }
        if (++lineBytes == 54) {
            *out++ = '\n';
            lineBytes = 0;
        }
    }
    encoder->phase = phase;
    encoder->carried = carried;
    encoder->lineBytes = lineBytes;
    return static_cast<size_t>(out - text);
}

size_t base64_finish(Base64Encoder *encoder, char *text) {
    unsigned carried = encoder->carried;
    size_t written = 0;
    if (encoder->phase == 1) {
        text[0] = base64Alphabet[carried >> 2];
        text[1] = base64Alphabet[(carried & 3) << 4];
        text[2] = text[3] = '=';
        written = 4;
    } else if (encoder->phase == 2) {
        text[0] = base64Alphabet[carried >> 10];
        text[1] = base64Alphabet[(carried >> 4) & 63];
        text[2] = base64Alphabet[(carried & 15) << 2];
        text[3] = '=';
        written = 4;
    }
    base64_encoder_init(encoder);
    return written;
}

// ---------------------------------------------------------------------------
// Photo data: raw bytes or base64 text

namespace {

size_t read_data(void *context, unsigned char *buffer, size_t count) {
    BmpDataSource *data = static_cast<BmpDataSource *>(context);
    if (data->base64) return base64_decode(&data->decoder, buffer, count);
    size_t n = std::min(count, data->left);
    if (n > 0) memcpy(buffer, data->next, n);
    data->next += n;
    data->left -= n;
    return n;
}

}  // namespace

bool bmp_data_source_init(BmpDataSource *data, const unsigned char *bytes, size_t length) {
    *data = BmpDataSource{};
    if (length > 0 && bytes[0] == 'B') {
        data->next = bytes;
        data->left = length;
        return true;
    }
    size_t start = 0;
    while (start < length && base64Table.code[bytes[start]] == B64_BLANK)
        start++;
    if (start == length || bytes[start] != 'Q') return false;
    data->base64 = true;
    base64_decoder_init(&data->decoder, bytes + start, length - start);
    return true;
}

BmpSource bmp_data_source(BmpDataSource *data) {
    return BmpSource{read_data, data};
}

}  // namespace velk
