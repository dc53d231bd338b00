// The Windows bitmap (BMP) codec without Tcl: the header parser, the row
// decoder for 1, 4, 8 and 24 bits, the writer with its colour census, and
// the base64 text that photo data travels in. The photo format (bmp.cpp)
// only connects these to Tk's channels, strings and photo blocks.
#ifndef VELK_BMP_KERNEL_H
#define VELK_BMP_KERNEL_H

#include <cstddef>
#include <cstdint>
#include <vector>

#include "pixels.h"

namespace velk {

// Where the reader takes its bytes from: read() delivers up to count bytes
// into buffer and returns how many came; fewer than asked only at the end.
struct BmpSource {
    size_t (*read)(void *context, unsigned char *buffer, size_t count);
    void *context;
};

// Where the writer puts its bytes: write() returns false when they could
// not be written, and the writer then stops.
struct BmpSink {
    bool (*write)(void *context, const unsigned char *bytes, size_t count);
    void *context;
};

enum BmpStatus {
    BMP_OK,
    BMP_NOT_BMP,      // wrong signature, short header, unknown header size
    BMP_BAD_SIZE,     // width or height zero or negative
    BMP_TOO_LARGE,    // more than BMP_MAX_PIXEL_BYTES of RGBA pixels
    BMP_COMPRESSED,   // run-length or bit-field files
    BMP_BAD_DEPTH,    // bits per pixel other than 1, 4, 8 and 24
    BMP_NO_MEMORY,    // a line buffer could not be allocated
    BMP_SINK_FAILED,  // the writer's sink refused bytes
};

// The largest image read: width x height x 4 bytes (the photo's own RGBA
// storage) at most this much.
constexpr int64_t BMP_MAX_PIXEL_BYTES = int64_t{256} << 20;

struct BmpHeader {
    int width;
    int height;  // always positive; topDown tells the row order
    // Width and height as the file gives them, for the size messages.
    int64_t fileWidth, fileHeight;
    bool topDown;  // a negative height in a 40- or 64-byte header
    int headerSize;
    int bitsPerPixel;
    int compression;
    int numColours;
    uint32_t dataOffset;
    // Blue, green, red and a zero for every pixel value the depth can
    // hold: the file's numColours entries, then black for values beyond.
    std::vector<unsigned char> colourMap;
};

enum BmpHeaderMode {
    BMP_MATCH,  // signature, sizes: enough to answer whether this is a BMP
    BMP_READ,   // also refuses what cannot be decoded, reads the colour map
                // and skips to the pixel data
};

// Parses the headers from the start of a BMP. In BMP_READ mode the source
// is left at the first pixel line.
BmpStatus bmp_read_header(const BmpSource &source, BmpHeader *header, BmpHeaderMode mode);

// The message for a failed read, e.g. "16-bits BMP file not (yet) supported".
// Writes at most size characters, terminator included, into buffer.
void bmp_status_message(BmpStatus status, const BmpHeader &header, char *buffer, size_t size);

// Bytes of one pixel line in the file, padding included.
size_t bmp_line_bytes(int width, int bitsPerPixel);

// A rectangle of the image, in image rows (0 at the top) and columns.
struct BmpRegion {
    int x, y, width, height;
};

// Receives decoded rows: row counts from 0 at the top of the region, and
// bgr holds region.width pixels of blue, green, red. A non-zero return
// stops the reading and is returned from bmp_read_pixels.
struct BmpRowSink {
    int (*put)(void *context, int row, const unsigned char *bgr);
    void *context;
};

// Reads the pixel lines that follow a BMP_READ header and hands the rows
// of the region to the sink, in file order. The region must lie within
// the image. Data that ends early ends the reading: the row cut short is
// completed with black, and rows after it are not delivered.
// Returns 0, the sink's non-zero result, or -1 when out of memory.
int bmp_read_pixels(const BmpSource &source, const BmpHeader &header, const BmpRegion &region,
                    const BmpRowSink &sink);

// Converts columns x .. x + width - 1 of one file line to blue, green, red.
// The colour map must cover every value the depth can hold. Indexed depths
// copy whole 4-byte map entries, so bgr needs room for width x 3 + 1 bytes.
void bmp_decode_row(const unsigned char *line, int bitsPerPixel, const unsigned char *colourMap,
                    int x, int width, unsigned char *bgr);

// The colour census of a block: its distinct colours, red << 16 | green
// << 8 | blue, in order of first appearance from the top-left pixel.
// Returns the count, or 257 as soon as a 257th colour is met. indexes
// (width x height bytes) receives each pixel's place in keys, row after
// row from the top; it is complete when the count is at most 256.
int bmp_colour_census(const PixelBlock &block, uint32_t keys[256], unsigned char *indexes);

// The 54 bytes of file and info header of a written BMP, and then the
// colour map when numColours is 256.
constexpr size_t BMP_HEADER_BYTES = 54;
void bmp_encode_header(int width, int height, int numColours, unsigned char header[54]);

// Writes the block as a BMP: 8 bits with a 256-entry map when it has at
// most 256 colours, else 24 bits.
BmpStatus bmp_write(const PixelBlock &block, const BmpSink &sink);

// Incremental base64 decoding, as photo data arrives: blanks are skipped,
// and "=", a character outside the alphabet, a NUL or the end of the text
// ends the data for good.
struct Base64Decoder {
    const unsigned char *next;
    size_t left;
    int phase;  // characters taken of the current group of four
    unsigned carried;
    bool finished;
};
void base64_decoder_init(Base64Decoder *decoder, const unsigned char *text, size_t length);
// Decodes up to count bytes into buffer and returns how many came.
size_t base64_decode(Base64Decoder *decoder, unsigned char *buffer, size_t count);

// Incremental base64 encoding: 3 bytes to 4 characters, "\n" after every
// 54 input bytes (72 characters), "=" padding at the finish.
struct Base64Encoder {
    int phase;  // bytes held of the current group of three
    unsigned carried;
    int lineBytes;  // input bytes on the current output line
};
void base64_encoder_init(Base64Encoder *encoder);
// At most this many characters come from encoding count more bytes,
// finish included.
size_t base64_encoded_bound(size_t count);
// Encodes count bytes into text and returns the characters written.
size_t base64_encode(Base64Encoder *encoder, const unsigned char *bytes, size_t count, char *text);
// Writes the last partial group with its padding; returns the characters
// written (at most 4).
size_t base64_finish(Base64Encoder *encoder, char *text);

// A source over data that photo scripts hand in: raw BMP bytes (they begin
// with "B") or base64 text (after blanks, it begins with "Q", the code of
// "B"'s top six bits).
struct BmpDataSource {
    bool base64;
    const unsigned char *next;  // raw bytes
    size_t left;
    Base64Decoder decoder;
};
// False when the data is neither raw BMP bytes nor base64 text.
bool bmp_data_source_init(BmpDataSource *data, const unsigned char *bytes, size_t length);
BmpSource bmp_data_source(BmpDataSource *data);

}  // namespace velk

#endif
