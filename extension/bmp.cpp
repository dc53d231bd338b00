// The photo image format "BMP": Tk's six format procedures over the codec
// of bmp_kernel.h. Reading takes bytes from a channel or from photo data
// (raw bytes or base64 text) and puts one row at a time; writing sends the
// file to a channel or base64 text to the interpreter result.
#include <algorithm>
#include <climits>
#include <cstring>

#include "bmp_kernel.h"
#include "commands.h"
#include "shared.h"

namespace {

// ---------------------------------------------------------------------------
// bmp_source: where a match or a read takes its bytes from.

struct bmp_source {
    velk::BmpDataSource data;  // photo data, when the bytes come from there
    velk::BmpSource source;
};

size_t read_channel(void *context, unsigned char *buffer, size_t count) {
    Tcl_Channel channel = static_cast<Tcl_Channel>(context);
    size_t got = 0;
    while (got < count) {
        int piece = static_cast<int>(std::min<size_t>(count - got, INT_MAX));
        int n = Tcl_Read(channel, reinterpret_cast<char *>(buffer) + got, piece);
        if (n <= 0) break;
        got += static_cast<size_t>(n);
    }
    return got;
}

void bmp_source_init_channel(bmp_source *source, Tcl_Channel channel) {
    source->source = velk::BmpSource{read_channel, channel};
}

// The bytes of photo data. An object that is no byte array is converted to
// one, its characters taken as bytes, so raw data reads the same whatever
// the object's history. Without the object interface the data is a plain
// string, taken up to its terminator.
const unsigned char *data_bytes(Tcl_Obj *data, size_t *length) {
    if (!velk_object_interface) {
        const char *text = Tcl_GetString(data);
        *length = strlen(text);
        return reinterpret_cast<const unsigned char *>(text);
    }
    int n;
    const unsigned char *bytes = Tcl_GetByteArrayFromObj(data, &n);
    *length = static_cast<size_t>(n);
    return bytes;
}

// False when the data is neither raw BMP bytes nor base64 text.
bool bmp_source_init_data(bmp_source *source, Tcl_Obj *data) {
    size_t length;
    const unsigned char *bytes = data_bytes(data, &length);
    if (!velk::bmp_data_source_init(&source->data, bytes, length)) return false;
    source->source = velk::bmp_data_source(&source->data);
    return true;
}

// ---------------------------------------------------------------------------
// bmp_sink: where a write sends its bytes.

struct bmp_sink {
    Tcl_Channel channel;
    // Base64 text: the string, its characters written, the encoder.
    Tcl_DString *text;
    size_t written;
    velk::Base64Encoder encoder;
};

bool write_channel(void *context, const unsigned char *bytes, size_t count) {
    bmp_sink *sink = static_cast<bmp_sink *>(context);
    while (count > 0) {
        int piece = static_cast<int>(std::min<size_t>(count, INT_MAX));
        if (Tcl_Write(sink->channel, reinterpret_cast<const char *>(bytes), piece) != piece) {
            return false;
        }
        bytes += piece;
        count -= static_cast<size_t>(piece);
    }
    return true;
}

bool write_base64(void *context, const unsigned char *bytes, size_t count) {
    bmp_sink *sink = static_cast<bmp_sink *>(context);
    size_t need = sink->written + count + count / 3 + count / 52 + 1024;
    if (need >= static_cast<size_t>(Tcl_DStringLength(sink->text))) {
        if (need + 4096 > INT_MAX) return false;
        Tcl_DStringSetLength(sink->text, static_cast<int>(need + 4096));
    }
    char *text = Tcl_DStringValue(sink->text) + sink->written;
    sink->written += velk::base64_encode(&sink->encoder, bytes, count, text);
    return true;
}

// Writes the last characters and cuts the string to what was written.
void bmp_sink_finish(bmp_sink *sink) {
    Tcl_DStringSetLength(sink->text, static_cast<int>(sink->written + 4));
    char *text = Tcl_DStringValue(sink->text) + sink->written;
    sink->written += velk::base64_finish(&sink->encoder, text);
    Tcl_DStringSetLength(sink->text, static_cast<int>(sink->written));
}

// ---------------------------------------------------------------------------
// Reading

void set_status_message(Tcl_Interp *interp, velk::BmpStatus status, const velk::BmpHeader &header) {
    char message[128];
    velk::bmp_status_message(status, header, message, sizeof message);
    Tcl_SetObjResult(interp, Tcl_NewStringObj(message, -1));
}

struct PhotoRows {
    Tcl_Interp *interp;
    Tk_PhotoHandle photo;
    int destX, destY, width;
};

// Puts one row of blue, green, red pixels where it belongs in the photo.
int put_row(void *context, int row, const unsigned char *bgr) {
    const PhotoRows *rows = static_cast<const PhotoRows *>(context);
    velk::PixelBlock block{
        const_cast<unsigned char *>(bgr), rows->width, 1, rows->width * 3, 3, {2, 1, 0}};
    return put_rgb(rows->interp, rows->photo, block, rows->destX, rows->destY + row) == TCL_OK ? 0
                                                                                               : 1;
}

// Reads the region (srcX, srcY, width, height) of the BMP into the photo
// at (destX, destY). A refused file leaves the photo as it was.
int read_bmp(Tcl_Interp *interp, bmp_source *source, Tk_PhotoHandle photo, int destX, int destY,
             int width, int height, int srcX, int srcY) {
    velk::BmpHeader header;
    velk::BmpStatus status = velk::bmp_read_header(source->source, &header, velk::BMP_READ);
    if (status != velk::BMP_OK) {
        set_status_message(interp, status, header);
        return TCL_ERROR;
    }
    // Tk asks for regions within the size the match reported; keep to the
    // image all the same.
    if (srcX < 0 || srcY < 0 || destX < 0 || destY < 0) {
        Tcl_SetObjResult(interp, Tcl_NewStringObj("invalid BMP region", -1));
        return TCL_ERROR;
    }
    width = std::min(width, header.width - std::min(srcX, header.width));
    height = std::min(height, header.height - std::min(srcY, header.height));
    if (width <= 0 || height <= 0) return TCL_OK;
    if (destX > INT_MAX - width || destY > INT_MAX - height) {
        Tcl_SetObjResult(interp, Tcl_NewStringObj("invalid BMP region", -1));
        return TCL_ERROR;
    }
    if (Tk_PhotoExpand(interp, photo, destX + width, destY + height) != TCL_OK) return TCL_ERROR;

    PhotoRows rows{interp, photo, destX, destY, width};
    int result = velk::bmp_read_pixels(source->source, header, {srcX, srcY, width, height},
                                       {put_row, &rows});
    if (result < 0) set_status_message(interp, velk::BMP_NO_MEMORY, header);
    return result == 0 ? TCL_OK : TCL_ERROR;
}

int match_bmp(bmp_source *source, int *widthPtr, int *heightPtr) {
    velk::BmpHeader header;
    if (velk::bmp_read_header(source->source, &header, velk::BMP_MATCH) != velk::BMP_OK) return 0;
    *widthPtr = header.width;
    *heightPtr = header.height;
    return 1;
}

// ---------------------------------------------------------------------------
// The six format procedures

int bmp_file_match(Tcl_Channel channel, const char *, Tcl_Obj *, int *widthPtr, int *heightPtr,
                   Tcl_Interp *) {
    bmp_source source;
    bmp_source_init_channel(&source, channel);
    return match_bmp(&source, widthPtr, heightPtr);
}

int bmp_string_match(Tcl_Obj *data, Tcl_Obj *, int *widthPtr, int *heightPtr, Tcl_Interp *) {
    bmp_source source;
    if (!bmp_source_init_data(&source, data)) return 0;
    return match_bmp(&source, widthPtr, heightPtr);
}

int bmp_file_read(Tcl_Interp *interp, Tcl_Channel channel, const char *, Tcl_Obj *,
                  Tk_PhotoHandle photo, int destX, int destY, int width, int height, int srcX,
                  int srcY) {
    // Lines come in large reads rather than through 4 KiB buffers.
    Tcl_SetChannelBufferSize(channel, 1 << 16);
    bmp_source source;
    bmp_source_init_channel(&source, channel);
    return read_bmp(interp, &source, photo, destX, destY, width, height, srcX, srcY);
}

int bmp_string_read(Tcl_Interp *interp, Tcl_Obj *data, Tcl_Obj *, Tk_PhotoHandle photo, int destX,
                    int destY, int width, int height, int srcX, int srcY) {
    bmp_source source;
    if (!bmp_source_init_data(&source, data)) {
        Tcl_SetObjResult(interp, Tcl_NewStringObj("not a BMP file", -1));
        return TCL_ERROR;
    }
    return read_bmp(interp, &source, photo, destX, destY, width, height, srcX, srcY);
}

int bmp_file_write(Tcl_Interp *interp, const char *fileName, Tcl_Obj *,
                   Tk_PhotoImageBlock *blockPtr) {
    Tcl_Channel channel = Tcl_OpenFileChannel(interp, fileName, "w", 0644);
    if (channel == nullptr) return TCL_ERROR;
    if (Tcl_SetChannelOption(interp, channel, "-translation", "binary") != TCL_OK) {
        Tcl_Close(nullptr, channel);
        return TCL_ERROR;
    }
    // Rows go out in large writes rather than through 4 KiB buffers.
    Tcl_SetChannelBufferSize(channel, 1 << 16);
    bmp_sink sink{channel, nullptr, 0, {}};
    velk::BmpStatus status = velk::bmp_write(pixel_block(*blockPtr), {write_channel, &sink});
    int error = Tcl_GetErrno();
    // A write that fails, now or when the buffered rest is flushed at the
    // close, is reported rather than taken for a complete file.
    if (Tcl_Close(nullptr, channel) != TCL_OK && status == velk::BMP_OK) {
        status = velk::BMP_SINK_FAILED;
        error = Tcl_GetErrno();
    }
    if (status == velk::BMP_SINK_FAILED) {
        Tcl_SetObjResult(interp,
                         Tcl_ObjPrintf("error writing \"%s\": %s", fileName, Tcl_ErrnoMsg(error)));
        return TCL_ERROR;
    }
    if (status != velk::BMP_OK) {
        set_status_message(interp, status, velk::BmpHeader{});
        return TCL_ERROR;
    }
    return TCL_OK;
}

int bmp_string_write(Tcl_Interp *interp, Tcl_Obj *, Tk_PhotoImageBlock *blockPtr) {
    Tcl_DString text;
    Tcl_DStringInit(&text);
    bmp_sink sink{nullptr, &text, 0, {}};
    velk::base64_encoder_init(&sink.encoder);
    velk::BmpStatus status = velk::bmp_write(pixel_block(*blockPtr), {write_base64, &sink});
    if (status != velk::BMP_OK) {
        Tcl_DStringFree(&text);
        if (status == velk::BMP_SINK_FAILED) {
            Tcl_SetObjResult(interp, Tcl_NewStringObj("BMP image too large for a string", -1));
        } else {
            set_status_message(interp, status, velk::BmpHeader{});
        }
        return TCL_ERROR;
    }
    bmp_sink_finish(&sink);
    Tcl_DStringResult(interp, &text);
    return TCL_OK;
}

}  // namespace

// Tk matches format names without regard to case, so scripts may say "BMP"
// or "bmp". The name is registered in lower case: Tk 8.6 takes a name that
// begins with a capital for a format of the old string interface and would
// call these procedures with strings in place of objects.
Tk_PhotoImageFormat bmp_format = {
    "bmp",           bmp_file_match, bmp_string_match, bmp_file_read,
    bmp_string_read, bmp_file_write, bmp_string_write, nullptr,
};
