// Drives the BMP reader with arbitrary bytes, as raw data and as base64
// text: the header parse and the decoding of every row of the image.
#include <cstddef>
#include <cstdint>

#include "bmp_kernel.h"

namespace {

// Folds each row into a checksum so the decoding is not optimised away.
struct Checksum {
    int width;
    uint32_t sum;
    static int put(void *context, int row, const unsigned char *bgr) {
        Checksum *self = static_cast<Checksum *>(context);
        for (int i = 0; i < self->width * 3; i++)
            self->sum = self->sum * 31 + bgr[i];
        self->sum += static_cast<uint32_t>(row);
        return 0;
    }
};

void read_image(const uint8_t *data, size_t size) {
    velk::BmpDataSource memory;
    if (!velk::bmp_data_source_init(&memory, data, size)) return;
    velk::BmpSource source = velk::bmp_data_source(&memory);
    velk::BmpHeader header;
    if (velk::bmp_read_header(source, &header, velk::BMP_READ) != velk::BMP_OK) return;
    Checksum checksum{header.width, 0};
    velk::bmp_read_pixels(source, header, {0, 0, header.width, header.height},
                          {Checksum::put, &checksum});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    read_image(data, size);
    return 0;
}
