// Reads a fuzzer's input as a stream of values; reading past the end gives
// zeros, so every input is a complete command stream.
#ifndef QUORVEL_FUZZ_INPUT_H
#define QUORVEL_FUZZ_INPUT_H

#include <cstddef>
#include <cstdint>
#include <cstring>

struct FuzzInput {
    const uint8_t *data;
    size_t size, at;
    bool Done() const { return at >= size; }
    uint8_t Byte() { return at < size ? data[at++] : 0; }
    // Four raw bytes as a float: NaN, infinities and huge values included.
    float Float() {
        uint8_t bytes[4] = {Byte(), Byte(), Byte(), Byte()};
        float value;
        std::memcpy(&value, bytes, sizeof value);
        return value;
    }
};

#endif
