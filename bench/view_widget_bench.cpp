// The 3-D view widget's cost from `render` to the photo, at the grid's 128
// and the head view's 320 pixels: `.v render; gleReadImage 0 0 photo` with
// a display script drawing a 1500-triangle textured mesh from packed
// arrays (as the face scripts' draw script does), the render alone, and
// the same pair with an empty display script, which is the widget's own
// overhead (clearing, the view set-up, reading back and the photo put).
#include <benchmark/benchmark.h>
#include <tcl.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "tcl_harness.h"

namespace {

// Square side lengths in pixels; RegisterAll gives each size three benchmarks.
const int kSizes[] = {128, 320};
constexpr int kSlices = 50, kStacks = 15;  // 2 * 50 * 15 = 1500 triangles

// Returns a new object with no references, so the array variable that Tcl_SetVar2Ex stores it in
// takes it over.
Tcl_Obj *PackedBytes(const void *data, size_t bytes) {
    return Tcl_NewByteArrayObj(static_cast<const unsigned char *>(data), static_cast<int>(bytes));
}

// A unit sphere in the global array `mesh`: vertices, normals, texcoords,
// indices and the index count.
void MakeMesh(Tcl_Interp *interp) {
    const double pi = std::acos(-1.0);
    std::vector<float> points, texcoords;
    for (int i = 0; i <= kStacks; i++) {
        // Latitude runs from -pi/2 to pi/2 over kStacks steps, and longitude over a full turn, so
        // 16 × 51 = 816 vertices.
        const double phi = -pi / 2 + pi * i / kStacks;
        for (int j = 0; j <= kSlices; j++) {
            // Column j = kSlices repeats the position of column 0 but gets u = 1, so the texture
            // does not jump back to 0 across the seam.
            const double lon = 2 * pi * j / kSlices;
            points.insert(points.end(), {static_cast<float>(std::cos(phi) * std::sin(lon)),
                                         static_cast<float>(std::sin(phi)),
                                         static_cast<float>(std::cos(phi) * std::cos(lon))});
            texcoords.insert(texcoords.end(),
                             {static_cast<float>(j) / kSlices, static_cast<float>(i) / kStacks});
        }
    }
    std::vector<uint32_t> indices;
    const uint32_t row = kSlices + 1;
    for (uint32_t i = 0; i < kStacks; i++) {
        for (uint32_t j = 0; j < kSlices; j++) {
            // Corners of one quad: a and b on row i, c and d above them. For i = 0, j = 0 that
            // gives a = 0, b = 1, c = 52, d = 51, split into triangles a-b-c and a-c-d.
            const uint32_t a = i * row + j, b = a + 1, c = b + row, d = a + row;
            indices.insert(indices.end(), {a, b, c, a, c, d});
        }
    }
    const size_t floatBytes = points.size() * sizeof(float);
    Tcl_SetVar2Ex(interp, "mesh", "vertices", PackedBytes(points.data(), floatBytes),
                  TCL_GLOBAL_ONLY);
    // The sphere has unit radius, so each position is also its outward normal, and the same floats
    // fill both arrays.
    Tcl_SetVar2Ex(interp, "mesh", "normals", PackedBytes(points.data(), floatBytes),
                  TCL_GLOBAL_ONLY);
    Tcl_SetVar2Ex(interp, "mesh", "texcoords",
                  PackedBytes(texcoords.data(), texcoords.size() * sizeof(float)), TCL_GLOBAL_ONLY);
    Tcl_SetVar2Ex(interp, "mesh", "indices",
                  PackedBytes(indices.data(), indices.size() * sizeof(uint32_t)), TCL_GLOBAL_ONLY);
    // 6 indices a quad × 50 × 15 quads = 4500, the count passed to gleDrawElements.
    Tcl_SetVar2Ex(interp, "mesh", "count", Tcl_NewIntObj(static_cast<int>(indices.size())),
                  TCL_GLOBAL_ONLY);
}

// The interpreter with the view package loaded from the program folder
// (beside the image extension) and the mesh made.
Tcl_Interp *ViewInterp() {
    static Tcl_Interp *interp = nullptr;
    if (interp == nullptr) {
        interp = BenchInterp();
        // Finds the loaded Velk library's path in `info loaded`, takes its directory and loads the
        // frustum library from there.
        EvalOrDie(interp,
                  "load [file join [file dirname [lindex [lsearch -inline -index 1 [info loaded] "
                  "Velk] 0]] frustum[info sharedlibextension]] Frustum");
        MakeMesh(interp);
    }
    return interp;
}

// A view as the application makes it, with its lighting set-up.
std::string MakeView(Tcl_Interp *interp, int size, const std::string &texture, bool drawMesh) {
    // The serial gives each call its own widget name, since one benchmark function is called again
    // for every run.
    static int serial = 0;
    const std::string view = ".bench" + std::to_string(++serial);
    const std::string side = std::to_string(size);
    EvalOrDie(interp, "frustum " + view + " -width " + side + " -height " + side +
                          " -rotate {90 0 0 1} -translate {-0.2 0 0} -halfedge 0.4");
    // Three directional lights (w = 0) on fixed sides of the view, plus culling, lighting and
    // depth testing.
    EvalOrDie(interp, R"(
        foreach light {GL_LIGHT0 GL_LIGHT1 GL_LIGHT2} \
                position {{50.0 50.0 50.0 0.0} {50.0 -50.0 50.0 0.0} {-50.0 50.0 50.0 0.0}} {
            glLightfv $light GL_POSITION $position
            glLightfv $light GL_AMBIENT {1.0 1.0 1.0}
            glEnable $light
        }
        glEnable GL_CULL_FACE; glEnable GL_LIGHTING; glEnable GL_DEPTH_TEST)");
    // Every display script clears; in the empty variant clearing is all the script does.
    std::string script = "glClearColor 0.011765 0.541176 0.803922 1\n";
    if (drawMesh) {
        script += "glEnable GL_TEXTURE_2D\ngleTexImage GL_TEXTURE_2D 0 " + texture + R"(
            glTexParameteri GL_TEXTURE_2D GL_TEXTURE_WRAP_S GL_REPEAT
            glTexParameteri GL_TEXTURE_2D GL_TEXTURE_WRAP_T GL_REPEAT
            glTranslated 0.2 0 0
            glScaled 0.35 0.3 0.3
            upvar #0 mesh d
            glEnableClientState GL_VERTEX_ARRAY
            glEnableClientState GL_NORMAL_ARRAY
            glEnableClientState GL_TEXTURE_COORD_ARRAY
            gleVertexPointer 3 GL_FLOAT 0 $d(vertices)
            gleNormalPointer GL_FLOAT 0 $d(normals)
            gleTexCoordPointer 2 GL_FLOAT 0 $d(texcoords)
            gleDrawElements GL_TRIANGLES $d(count) GL_UNSIGNED_INT $d(indices)
            glDisableClientState GL_VERTEX_ARRAY
            glDisableClientState GL_NORMAL_ARRAY
            glDisableClientState GL_TEXTURE_COORD_ARRAY)";
    }
    // Storing the script in a global and passing $displayScript hands configure the script as one
    // word, with no quoting to do.
    Tcl_SetVar2Ex(interp, "displayScript", nullptr, Tcl_NewStringObj(script.c_str(), -1),
                  TCL_GLOBAL_ONLY);
    EvalOrDie(interp, view + " configure -display $displayScript");
    // One render before timing, so any first-render set-up stays out of the measured loop.
    EvalOrDie(interp, view + " render");
    return view;
}

void RenderToPhoto(benchmark::State &state, int size, bool drawMesh, bool readBack) {
    Tcl_Interp *interp = ViewInterp();
    // A 128 × 128 noise texture, seed 1, used whatever the view's size.
    const std::string texture = NoisePhoto(interp, 128, 128, 1);
    const std::string photo = BlankPhoto(interp, size, size);
    const std::string view = MakeView(interp, size, texture, drawMesh);
    PreparedCommand render({view, "render"});
    PreparedCommand read({"gleReadImage", "0", "0", photo});
    for (auto _ : state) {
        render.Run(interp);
        // With readBack false only the render is timed, which gives the mesh-render variant.
        if (readBack) read.Run(interp);
    }
    // The widget and both photos are removed, so the next run starts from a fresh view and fresh
    // images.
    EvalOrDie(interp, "destroy " + view + "; image delete " + texture + " " + photo);
}

// Registers three of the four drawMesh/readBack combinations per size: mesh with read-back, mesh
// without it, and the empty script with it.
int RegisterAll() {
    for (int size : kSizes) {
        const std::string side = std::to_string(size);
        benchmark::RegisterBenchmark(("view/mesh-to-photo/" + side).c_str(), RenderToPhoto, size,
                                     true, true)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark(("view/mesh-render/" + side).c_str(), RenderToPhoto, size,
                                     true, false)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark(("view/empty-to-photo/" + side).c_str(), RenderToPhoto, size,
                                     false, true)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
    return 0;
}

// Initialising this constant at static-initialisation time registers the benchmarks before main
// runs.
const int registered = RegisterAll();

}  // namespace
