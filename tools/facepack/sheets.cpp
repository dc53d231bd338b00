/*
 * Renders the pack into four labelled contact sheets. WriteContactSheets builds the whole pack
 * once, renders head looks and parameter extremes through one HeadScene, gathers the texture and
 * interface pictures, and hands each group of cells to WriteSheet, which lays them out in rows and
 * saves a PNG with cairo. Cells hold raw pointers into the renders vector and the picture vectors,
 * so those must stay in place until their sheet is written. A failed sheet adds a message and the
 * remaining sheets are still written.
 */
#include "sheets.h"

#include <algorithm>
#include <utility>

#include "catalogue.h"
#include "head_pictures.h"
#include "interface.h"
#include "pack_writer.h"
#include "picture.h"

namespace facepack {

namespace {

// A labelled cell of a sheet.
struct Cell {
    const Picture *picture;
    std::string label;
};

// Lays the cells out left to right in rows no wider than maxWidth, each
// picture with its label under it, and writes a PNG.
bool WriteSheet(const std::string &path, const std::vector<Cell> &cells, int maxWidth) {
    const int gap = 6, labelHeight = 14;
    // Positions, row by row.
    std::vector<std::pair<int, int>> at;
    int x = gap, y = gap, rowHeight = 0, width = 0;
    for (const Cell &cell : cells) {
        // Boxes are at least 56 wide, so narrow pictures leave room for their labels.
        const int boxWidth = std::max(cell.picture->width, 56);
        // A row wraps when the next box would pass maxWidth, but the first box of a row is always
        // placed, even when it alone is wider.
        if (x > gap && x + boxWidth + gap > maxWidth) {
            x = gap;
            y += rowHeight + labelHeight + gap;
            rowHeight = 0;
        }
        at.push_back({x, y});
        x += boxWidth + gap;
        // width ends as the right edge of the widest row, trailing gap included: two 128-wide
        // pictures give 6 + 134 + 134 = 274.
        width = std::max(width, x);
        rowHeight = std::max(rowHeight, cell.picture->height);
    }
    // The last row's height is added here, since the loop only adds a row's height when it wraps.
    const int height = y + rowHeight + labelHeight + gap;
    cairo_surface_t *sheet = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t *cr = cairo_create(sheet);
    cairo_set_source_rgb(cr, 0.93, 0.93, 0.93);
    cairo_paint(cr);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 9);
    for (size_t k = 0; k < cells.size(); k++) {
        const auto [left, top] = at[k];
        cairo_surface_t *picture = SurfaceFromPicture(*cells[k].picture);
        cairo_set_source_surface(cr, picture, left, top);
        cairo_paint(cr);
        cairo_surface_destroy(picture);
        cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
        // The label baseline is 10 below the picture, inside the 14-pixel label strip.
        cairo_move_to(cr, left, top + cells[k].picture->height + 10);
        cairo_show_text(cr, cells[k].label.c_str());
    }
    cairo_destroy(cr);
    const bool written = cairo_surface_write_to_png(sheet, path.c_str()) == CAIRO_STATUS_SUCCESS;
    // The sheet is destroyed whether or not the PNG was written.
    cairo_surface_destroy(sheet);
    return written;
}

}  // namespace

std::vector<std::string> WriteContactSheets(const std::string &folder) {
    const PackContents pack = MakePackContents();
    const std::vector<Picture> &textures = pack.textures;
    const HeadScene scene(HeadTopology(), pack.heads, pack.wigs, textures);
    std::vector<std::string> problems;

    // Every head with four looks: its own wigs and textures in turn.
    std::vector<Picture> renders;
    std::vector<Cell> cells;
    const int looks = static_cast<int>(Heads().size()) * 4;
    // Each cell keeps &renders.back(), so renders must not reallocate while cells use it; the
    // reserve sizes it for the head looks plus 64 further renders.
    renders.reserve(looks + 64);
    for (int k = 0; k < looks; k++) {
        // k / 4 picks the head and k % 4 the look; k = 6 is head 1, look 2.
        const Look look = LookOf(k / 4, k % 4);
        renders.push_back(scene.Render(look, 128, (k % 4 == 3) ? 35 : 0, ""));
        cells.push_back({&renders.back(), std::string(Heads()[look.head].name) + " " +
                                              HairStyles()[look.wig].name});
    }
    if (!WriteSheet(folder + "/heads.png", cells, 1100)) problems.push_back("cannot write heads.png");

    // One head at both ends of every parameter.
    cells.clear();
    // Every parameter cell starts from the first sample look and sets exactly one parameter,
    // replacing any the look had.
    const Look base = SampleLooks(1).front();
    for (const DeformParameter &range : DeformParameters()) {
        for (bool maximum : {false, true}) {
            Look shaped = base;
            shaped.parameters = {{range.index, SliderValue(range, maximum)}};
            // Parameters 14, 26 and 31 pass 35 as the third Render argument, as the fourth look of
            // each head does above.
            const bool alongZ = range.index == 14 || range.index == 26 || range.index == 31;
            renders.push_back(scene.Render(shaped, 128, alongZ ? 35 : 0, ""));
            cells.push_back({&renders.back(), std::to_string(range.index) + " " +
                                                  (maximum ? "max " : "min ") + range.name});
        }
    }
    if (!WriteSheet(folder + "/parameters.png", cells, 1100)) {
        problems.push_back("cannot write parameters.png");
    }

    cells.clear();
    // These cells point straight into pack.textures, which lives until the function returns.
    for (const Picture &picture : textures) cells.push_back({&picture, picture.name});
    if (!WriteSheet(folder + "/textures.png", cells, 1100)) {
        problems.push_back("cannot write textures.png");
    }

    const std::vector<Picture> interface = InterfacePictures();
    const std::vector<Picture> fineTune = FineTunePictures(scene);
    const std::vector<Picture> tutorial = TutorialPictures(scene);
    cells.clear();
    for (const std::vector<Picture> *set : {&interface, &fineTune, &tutorial}) {
        for (const Picture &picture : *set) cells.push_back({&picture, picture.name});
    }
    if (!WriteSheet(folder + "/interface.png", cells, 1100)) {
        problems.push_back("cannot write interface.png");
    }
    return problems;
}

}  // namespace facepack
