// Showing a frame in the widget's window: the renderer's RGBA buffer
// (bottom row first) converted to the window's visual and put with
// XPutImage. True-colour and direct-colour visuals are converted through
// their channel masks; on other visuals the window keeps its background.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "view_frame.h"

namespace frustum {

namespace {

// Where one colour channel sits in a pixel value.
struct Channel {
    int shift = 0;
    unsigned long max = 0;  // the mask shifted down

    explicit Channel(unsigned long mask) {
        if (mask == 0) return;
        while (!(mask & 1)) {
            mask >>= 1;
            shift++;
        }
        max = mask;
    }
    unsigned long Place(uint8_t value) const { return ((value * max + 127) / 255) << shift; }
};

bool HostIsLittleEndian() {
    const uint16_t probe = 1;
    uint8_t first;
    std::memcpy(&first, &probe, 1);
    return first == 1;
}

}  // namespace

void ShowFrame(View *view) {
    Tk_Window tkwin = view->tkwin;
    if (view->destroyed || tkwin == nullptr || !Tk_IsMapped(tkwin) || Tk_WindowId(tkwin) == None) {
        return;
    }
    Visual *visual = Tk_Visual(tkwin);
    if (visual->c_class != TrueColor && visual->c_class != DirectColor) return;

    const Renderer &renderer = *view->renderer;
    const int width = std::min(renderer.Width(), Tk_Width(tkwin));
    const int height = std::min(renderer.Height(), Tk_Height(tkwin));
    if (width <= 0 || height <= 0) return;

    Display *display = Tk_Display(tkwin);
    XImage *image =
        XCreateImage(display, visual, Tk_Depth(tkwin), ZPixmap, 0, nullptr, width, height, 32, 0);
    if (image == nullptr) return;
    image->data = static_cast<char *>(
        std::malloc(static_cast<size_t>(image->bytes_per_line) * static_cast<size_t>(height)));
    if (image->data == nullptr) {
        XDestroyImage(image);
        return;
    }

    const Channel red(visual->red_mask), green(visual->green_mask), blue(visual->blue_mask);
    const bool direct32 =
        image->bits_per_pixel == 32 && (image->byte_order == LSBFirst) == HostIsLittleEndian();
    const uint8_t *buffer = renderer.ColorBuffer();
    for (int y = 0; y < height; y++) {
        // Window row y is frame row (frame height - 1 - y), counted from the bottom.
        const uint8_t *source =
            buffer + static_cast<size_t>(renderer.Height() - 1 - y) * renderer.Width() * 4;
        auto *row = reinterpret_cast<uint32_t *>(image->data + y * image->bytes_per_line);
        for (int x = 0; x < width; x++, source += 4) {
            const unsigned long pixel =
                red.Place(source[0]) | green.Place(source[1]) | blue.Place(source[2]);
            if (direct32) {
                row[x] = static_cast<uint32_t>(pixel);
            } else {
                XPutPixel(image, x, y, pixel);
            }
        }
    }

    if (view->gc == nullptr) view->gc = Tk_GetGC(tkwin, 0, nullptr);
    XPutImage(display, Tk_WindowId(tkwin), view->gc, image, 0, 0, 0, 0, width, height);
    XDestroyImage(image);
}

}  // namespace frustum
