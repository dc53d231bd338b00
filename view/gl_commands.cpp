// GL-named commands: enumerant names as words, numbers as strings. Each
// acts on the widget drawing right now or, outside a display script, on
// the one created last (see TargetView).
#include <cctype>
#include <string>

#include "gl_arguments.h"
#include "view.h"

namespace frustum {

namespace {

// Declares a procedure with Tcl's object-command signature. Prepare reads clientData as the
// ViewRegistry.
#define GL_COMMAND(name) \
    int name(ClientData clientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[])

// Each name maps to its Capability as an int, and SetCapability and GlIsEnabled cast it back.
const Enumerant kCapabilities[] = {
    {"GL_LIGHTING", static_cast<int>(Capability::Lighting)},
    {"GL_LIGHT0", static_cast<int>(Capability::Light0)},
    {"GL_LIGHT1", static_cast<int>(Capability::Light1)},
    {"GL_LIGHT2", static_cast<int>(Capability::Light2)},
    {"GL_CULL_FACE", static_cast<int>(Capability::CullFace)},
    {"GL_DEPTH_TEST", static_cast<int>(Capability::DepthTest)},
    {"GL_TEXTURE_2D", static_cast<int>(Capability::Texture2D)},
};
// The value is the light's index, 0 to 2, as Renderer::Light takes it.
const Enumerant kLights[] = {{"GL_LIGHT0", 0}, {"GL_LIGHT1", 1}, {"GL_LIGHT2", 2}};
const Enumerant kLightParameters[] = {
    {"GL_AMBIENT", static_cast<int>(LightParameter::Ambient)},
    {"GL_DIFFUSE", static_cast<int>(LightParameter::Diffuse)},
    {"GL_SPECULAR", static_cast<int>(LightParameter::Specular)},
    {"GL_POSITION", static_cast<int>(LightParameter::Position)},
};
// One material serves both faces; only the culled faces are never lit.
const Enumerant kMaterialFaces[] = {{"GL_FRONT", 0}, {"GL_FRONT_AND_BACK", 0}};
// This is not a MaterialParameter but a marker that SetMaterial turns into two calls, one for
// ambient and one for diffuse.
constexpr int kAmbientAndDiffuse = -1;
const Enumerant kMaterialParameters[] = {
    {"GL_AMBIENT", static_cast<int>(MaterialParameter::Ambient)},
    {"GL_DIFFUSE", static_cast<int>(MaterialParameter::Diffuse)},
    {"GL_SPECULAR", static_cast<int>(MaterialParameter::Specular)},
    {"GL_EMISSION", static_cast<int>(MaterialParameter::Emission)},
    {"GL_SHININESS", static_cast<int>(MaterialParameter::Shininess)},
    {"GL_AMBIENT_AND_DIFFUSE", kAmbientAndDiffuse},
};
// Only one name is accepted, and its value is never used: GlLightModelfv always sets the model
// ambient.
const Enumerant kLightModelParameters[] = {{"GL_LIGHT_MODEL_AMBIENT", 0}};
const Enumerant kCullFaces[] = {{"GL_BACK", static_cast<int>(Face::Back)},
                                {"GL_FRONT", static_cast<int>(Face::Front)}};
// GL_CCW gives 1, which GlFrontFace passes as true to FrontFaceCcw.
const Enumerant kWindings[] = {{"GL_CCW", 1}, {"GL_CW", 0}};
const Enumerant kMatrixModes[] = {{"GL_MODELVIEW", static_cast<int>(MatrixMode::ModelView)},
                                  {"GL_PROJECTION", static_cast<int>(MatrixMode::Projection)}};
const Enumerant kPrimitives[] = {{"GL_TRIANGLES", static_cast<int>(Primitive::Triangles)},
                                 {"GL_LINES", static_cast<int>(Primitive::Lines)}};
const Enumerant kClientArrays[] = {
    {"GL_VERTEX_ARRAY", static_cast<int>(ClientArray::Vertex)},
    {"GL_NORMAL_ARRAY", static_cast<int>(ClientArray::Normal)},
    {"GL_TEXTURE_COORD_ARRAY", static_cast<int>(ClientArray::TexCoord)},
};
// These are distinct bits, so GlClear can OR any set of names together and test each buffer
// separately.
constexpr int kColorBit = 1, kDepthBit = 2;
const Enumerant kClearBits[] = {{"GL_COLOR_BUFFER_BIT", kColorBit},
                                {"GL_DEPTH_BUFFER_BIT", kDepthBit}};
// The table exists only so the target word can be checked, and its value is ignored.
const Enumerant kTextureTargets[] = {{"GL_TEXTURE_2D", 0}};
// These indices are local to this file and only route GlTexParameteri to a filter check or to one
// wrap axis.
enum { WrapS, WrapT, MinFilter, MagFilter };
const Enumerant kTextureParameters[] = {{"GL_TEXTURE_WRAP_S", WrapS},
                                        {"GL_TEXTURE_WRAP_T", WrapT},
                                        {"GL_TEXTURE_MIN_FILTER", MinFilter},
                                        {"GL_TEXTURE_MAG_FILTER", MagFilter}};
// GL_CLAMP and GL_CLAMP_TO_EDGE give the same wrap.
const Enumerant kWraps[] = {{"GL_REPEAT", static_cast<int>(TextureWrap::Repeat)},
                            {"GL_CLAMP", static_cast<int>(TextureWrap::Clamp)},
                            {"GL_CLAMP_TO_EDGE", static_cast<int>(TextureWrap::Clamp)}};
// Textures are sampled nearest-neighbour only.
const Enumerant kFilters[] = {{"GL_NEAREST", 0}};

// The argument count and the target widget, checked in that order.
View *Prepare(ClientData clientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[],
              int arguments, const char *usage) {
    // objc counts the command word itself, so a command taking 3 arguments needs objc == 4. A null
    // usage suits the commands that take none.
    if (objc != arguments + 1) {
        Tcl_WrongNumArgs(interp, 1, objv, usage);
        return nullptr;
    }
    // The view comes from TargetView, and every caller treats a null result as TCL_ERROR without
    // writing a message of its own.
    return TargetView(static_cast<ViewRegistry *>(clientData), interp, objv[0]);
}

// `count` finite numbers from objv[first] on.
bool GetNumbers(Tcl_Interp *interp, Tcl_Obj *const objv[], int first, int count, double *numbers) {
    // Conversion stops at the first bad word, and the error names the command, objv[0].
    for (int i = 0; i < count; i++) {
        if (!GetFiniteDouble(interp, objv[0], objv[first + i], &numbers[i])) return false;
    }
    return true;
}

// A colour or position of 3 or 4 numbers, padded with 1.
bool GetVector4(Tcl_Interp *interp, Tcl_Obj *command, Tcl_Obj *list, int min, float *values) {
    int count;
    // The fourth slot is set before parsing, so a three-number list keeps w or alpha at 1 while a
    // fourth number overwrites it. For example, "1 0 0" gives 1, 0, 0, 1.
    values[3] = 1.0f;
    return GetFloatList(interp, command, list, min, 4, values, &count);
}

GL_COMMAND(GlClearColor) {
    View *view = Prepare(clientData, interp, objc, objv, 4, "red green blue alpha");
    double c[4];
    // Because of the short-circuit, the numbers are parsed only after the count and the view have
    // passed.
    if (view == nullptr || !GetNumbers(interp, objv, 1, 4, c)) return TCL_ERROR;
    view->renderer->ClearColor(static_cast<float>(c[0]), static_cast<float>(c[1]),
                               static_cast<float>(c[2]), static_cast<float>(c[3]));
    return TCL_OK;
}

// The mask is one or more bit names, joined by | or blanks.
GL_COMMAND(GlClear) {
    View *view = Prepare(clientData, interp, objc, objv, 1, "mask");
    if (view == nullptr) return TCL_ERROR;
    int mask = 0;
    std::string word;
    // The trailing space ends the last word like any other, so the loop flushes it.
    // "GL_COLOR_BUFFER_BIT|GL_DEPTH_BUFFER_BIT" gives mask 3.
    const std::string text = Tcl_GetString(objv[1]) + std::string(" ");
    for (char c : text) {
        if (c != '|' && !std::isspace(static_cast<unsigned char>(c))) {
            word += c;
            continue;
        }
        // Runs of separators, such as "||" or a double space, produce empty words that are
        // skipped. An empty mask clears nothing.
        if (word.empty()) continue;
        // GetEnumerant takes a Tcl_Obj, so a temporary one is made and held by a reference count
        // so that the matching decrement frees it.
        Tcl_Obj *name = Tcl_NewStringObj(word.c_str(), -1);
        Tcl_IncrRefCount(name);
        int bit = 0;
        const bool known = GetEnumerant(interp, objv[0], "buffer bit", name, kClearBits, &bit);
        Tcl_DecrRefCount(name);
        if (!known) return TCL_ERROR;
        mask |= bit;
        word.clear();
    }
    // Every name is checked before the glBegin check, so a misspelt bit is reported even inside a
    // primitive.
    if (!OutsidePrimitive(interp, view, objv[0])) return TCL_ERROR;
    view->renderer->Clear(mask & kColorBit, mask & kDepthBit);
    return TCL_OK;
}

// Shared by glEnable and glDisable. The name is parsed only once the count and the view have
// passed.
int SetCapability(ClientData clientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[],
                  bool on) {
    View *view = Prepare(clientData, interp, objc, objv, 1, "capability");
    int cap;
    if (view == nullptr ||
        !GetEnumerant(interp, objv[0], "capability", objv[1], kCapabilities, &cap)) {
        return TCL_ERROR;
    }
    // Capabilities cannot change inside glBegin and glEnd, but glIsEnabled below may be called
    // there.
    if (!OutsidePrimitive(interp, view, objv[0])) return TCL_ERROR;
    view->renderer->Enable(static_cast<Capability>(cap), on);
    return TCL_OK;
}

GL_COMMAND(GlEnable) {
    return SetCapability(clientData, interp, objc, objv, true);
}

GL_COMMAND(GlDisable) {
    return SetCapability(clientData, interp, objc, objv, false);
}

GL_COMMAND(GlIsEnabled) {
    View *view = Prepare(clientData, interp, objc, objv, 1, "capability");
    int cap;
    if (view == nullptr ||
        !GetEnumerant(interp, objv[0], "capability", objv[1], kCapabilities, &cap)) {
        return TCL_ERROR;
    }
    Tcl_SetObjResult(interp,
                     Tcl_NewBooleanObj(view->renderer->IsEnabled(static_cast<Capability>(cap))));
    return TCL_OK;
}

GL_COMMAND(GlCullFace) {
    View *view = Prepare(clientData, interp, objc, objv, 1, "face");
    int face;
    if (view == nullptr || !GetEnumerant(interp, objv[0], "face", objv[1], kCullFaces, &face)) {
        return TCL_ERROR;
    }
    view->renderer->CullFace(static_cast<Face>(face));
    return TCL_OK;
}

GL_COMMAND(GlFrontFace) {
    View *view = Prepare(clientData, interp, objc, objv, 1, "mode");
    int ccw;
    if (view == nullptr || !GetEnumerant(interp, objv[0], "winding", objv[1], kWindings, &ccw)) {
        return TCL_ERROR;
    }
    view->renderer->FrontFaceCcw(ccw != 0);
    return TCL_OK;
}

GL_COMMAND(GlLightfv) {
    View *view = Prepare(clientData, interp, objc, objv, 3, "light pname values");
    int light, parameter;
    float values[4];
    if (view == nullptr || !GetEnumerant(interp, objv[0], "light", objv[1], kLights, &light) ||
        !GetEnumerant(interp, objv[0], "light parameter", objv[2], kLightParameters, &parameter)) {
        return TCL_ERROR;
    }
    // A position needs four numbers, while the colours accept three and are padded with alpha 1.
    const bool position = parameter == static_cast<int>(LightParameter::Position);
    if (!GetVector4(interp, objv[0], objv[3], position ? 4 : 3, values)) return TCL_ERROR;
    // Only w = 0 passes, so "0 0 1 0" is accepted and "0 0 1 1" is refused. Colours may have any
    // alpha.
    if (position && values[3] != 0.0f) {
        return CommandError(interp, objv[0], "only directional lights (w = 0) are supported");
    }
    return StatusResult(
        interp, objv[0],
        view->renderer->Light(light, static_cast<LightParameter>(parameter), values, 4));
}

// The face is parsed only to check the word, because both face names map to the same material.
int SetMaterial(Tcl_Interp *interp, Tcl_Obj *command, View *view, Tcl_Obj *face,
                Tcl_Obj *parameterName, Tcl_Obj *valueList) {
    int unused, parameter;
    if (!GetEnumerant(interp, command, "face", face, kMaterialFaces, &unused) ||
        !GetEnumerant(interp, command, "material parameter", parameterName, kMaterialParameters,
                      &parameter)) {
        return TCL_ERROR;
    }
    float values[4];
    int count = 1;
    // Shininess takes exactly one number, passed with count 1, and the colour parameters pass
    // four.
    if (parameter == static_cast<int>(MaterialParameter::Shininess)) {
        if (!GetFloatList(interp, command, valueList, 1, 1, values, &count)) return TCL_ERROR;
    } else if (!GetVector4(interp, command, valueList, 3, values)) {
        return TCL_ERROR;
    } else {
        count = 4;
    }
    Renderer &renderer = *view->renderer;
    // The ambient count is always 4 here, because this path is never shininess. Diffuse is set
    // only if ambient succeeded, and the first failing status is the one returned.
    if (parameter == kAmbientAndDiffuse) {
        Status status = renderer.Material(MaterialParameter::Ambient, values, count);
        if (status == Status::Ok) status = renderer.Material(MaterialParameter::Diffuse, values, 4);
        return StatusResult(interp, command, status);
    }
    return StatusResult(
        interp, command,
        renderer.Material(static_cast<MaterialParameter>(parameter), values, count));
}

GL_COMMAND(GlMaterialfv) {
    View *view = Prepare(clientData, interp, objc, objv, 3, "face pname values");
    if (view == nullptr) return TCL_ERROR;
    // glMaterialfv and glMaterialf share SetMaterial, so either one accepts a single number or a
    // colour list for any parameter.
    return SetMaterial(interp, objv[0], view, objv[1], objv[2], objv[3]);
}

GL_COMMAND(GlMaterialf) {
    View *view = Prepare(clientData, interp, objc, objv, 3, "face pname value");
    if (view == nullptr) return TCL_ERROR;
    return SetMaterial(interp, objv[0], view, objv[1], objv[2], objv[3]);
}

GL_COMMAND(GlLightModelfv) {
    View *view = Prepare(clientData, interp, objc, objv, 2, "pname values");
    int unused;
    float values[4];
    if (view == nullptr ||
        !GetEnumerant(interp, objv[0], "light model parameter", objv[1], kLightModelParameters,
                      &unused) ||
        !GetVector4(interp, objv[0], objv[2], 3, values)) {
        return TCL_ERROR;
    }
    // The alpha is 1 unless the list gave a fourth number.
    view->renderer->LightModelAmbient(values[0], values[1], values[2], values[3]);
    return TCL_OK;
}

GL_COMMAND(GlMatrixMode) {
    View *view = Prepare(clientData, interp, objc, objv, 1, "mode");
    int mode;
    if (view == nullptr ||
        !GetEnumerant(interp, objv[0], "matrix mode", objv[1], kMatrixModes, &mode) ||
        !OutsidePrimitive(interp, view, objv[0])) {
        return TCL_ERROR;
    }
    view->renderer->SetMatrixMode(static_cast<MatrixMode>(mode));
    return TCL_OK;
}

// The matrix commands: counts, then the target, then not inside glBegin.
View *BeginMatrixCall(ClientData clientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[],
                      int arguments, const char *usage) {
    View *view = Prepare(clientData, interp, objc, objv, arguments, usage);
    if (view == nullptr || !OutsidePrimitive(interp, view, objv[0])) return nullptr;
    return view;
}

GL_COMMAND(GlLoadIdentity) {
    View *view = BeginMatrixCall(clientData, interp, objc, objv, 0, nullptr);
    if (view == nullptr) return TCL_ERROR;
    view->renderer->LoadIdentity();
    return TCL_OK;
}

GL_COMMAND(GlPushMatrix) {
    View *view = BeginMatrixCall(clientData, interp, objc, objv, 0, nullptr);
    if (view == nullptr) return TCL_ERROR;
    return StatusResult(interp, objv[0], view->renderer->PushMatrix());
}

GL_COMMAND(GlPopMatrix) {
    View *view = BeginMatrixCall(clientData, interp, objc, objv, 0, nullptr);
    if (view == nullptr) return TCL_ERROR;
    return StatusResult(interp, objv[0], view->renderer->PopMatrix());
}

GL_COMMAND(GlTranslate) {
    View *view = BeginMatrixCall(clientData, interp, objc, objv, 3, "x y z");
    double v[3];
    if (view == nullptr || !GetNumbers(interp, objv, 1, 3, v)) return TCL_ERROR;
    view->renderer->Translate(v[0], v[1], v[2]);
    return TCL_OK;
}

GL_COMMAND(GlScale) {
    View *view = BeginMatrixCall(clientData, interp, objc, objv, 3, "x y z");
    double v[3];
    if (view == nullptr || !GetNumbers(interp, objv, 1, 3, v)) return TCL_ERROR;
    view->renderer->Scale(v[0], v[1], v[2]);
    return TCL_OK;
}

GL_COMMAND(GlRotate) {
    View *view = BeginMatrixCall(clientData, interp, objc, objv, 4, "angle x y z");
    double v[4];
    if (view == nullptr || !GetNumbers(interp, objv, 1, 4, v)) return TCL_ERROR;
    // An axis of zero length has no direction to rotate about, so it is refused before the
    // renderer sees it.
    if (v[1] == 0 && v[2] == 0 && v[3] == 0) {
        return CommandError(interp, objv[0], "the rotation axis must not be zero");
    }
    view->renderer->Rotate(v[0], v[1], v[2], v[3]);
    return TCL_OK;
}

GL_COMMAND(GlOrtho) {
    View *view =
        BeginMatrixCall(clientData, interp, objc, objv, 6, "left right bottom top near far");
    double v[6];
    if (view == nullptr || !GetNumbers(interp, objv, 1, 6, v)) return TCL_ERROR;
    // Each pair must differ because the orthographic matrix divides by right - left, top - bottom
    // and far - near.
    if (v[0] == v[1] || v[2] == v[3] || v[4] == v[5]) {
        return CommandError(interp, objv[0],
                            "left and right, bottom and top, near and far must "
                            "differ");
    }
    view->renderer->Ortho(v[0], v[1], v[2], v[3], v[4], v[5]);
    return TCL_OK;
}

// A matrix given as a list of 16 numbers in GL's column-major order.
int MatrixCall(ClientData clientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[],
               bool load) {
    View *view = BeginMatrixCall(clientData, interp, objc, objv, 1, "matrix");
    if (view == nullptr) return TCL_ERROR;
    int length;
    Tcl_Obj **items;
    // The whole list must have exactly 16 items. Every item is converted before the renderer is
    // called, so one bad item leaves the matrix unchanged.
    if (Tcl_ListObjGetElements(nullptr, objv[1], &length, &items) != TCL_OK || length != 16) {
        return CommandError(interp, objv[0], "expected a list of 16 numbers");
    }
    Matrix m;
    for (int i = 0; i < 16; i++) {
        if (!GetFiniteDouble(interp, objv[0], items[i], &m[i])) return TCL_ERROR;
    }
    if (load) {
        view->renderer->LoadMatrix(m);
    } else {
        view->renderer->MultMatrix(m);
    }
    return TCL_OK;
}

GL_COMMAND(GlLoadMatrix) {
    return MatrixCall(clientData, interp, objc, objv, true);
}

GL_COMMAND(GlMultMatrix) {
    return MatrixCall(clientData, interp, objc, objv, false);
}

GL_COMMAND(GlBegin) {
    View *view = Prepare(clientData, interp, objc, objv, 1, "mode");
    int primitive;
    if (view == nullptr ||
        !GetEnumerant(interp, objv[0], "primitive", objv[1], kPrimitives, &primitive)) {
        return TCL_ERROR;
    }
    // A nested glBegin is refused here, before Renderer::Begin is reached.
    if (view->renderer->InsideBegin()) {
        return CommandError(interp, objv[0], "already between glBegin and glEnd");
    }
    return StatusResult(interp, objv[0], view->renderer->Begin(static_cast<Primitive>(primitive)));
}

GL_COMMAND(GlEnd) {
    View *view = Prepare(clientData, interp, objc, objv, 0, nullptr);
    if (view == nullptr) return TCL_ERROR;
    // glEnd is refused unless a glBegin is open.
    if (!view->renderer->InsideBegin()) {
        return CommandError(interp, objv[0], "no glBegin to end");
    }
    return StatusResult(interp, objv[0], view->renderer->End());
}

GL_COMMAND(GlVertex3) {
    View *view = Prepare(clientData, interp, objc, objv, 3, "x y z");
    double v[3];
    if (view == nullptr || !GetNumbers(interp, objv, 1, 3, v)) return TCL_ERROR;
    view->renderer->Vertex(v[0], v[1], v[2]);
    return TCL_OK;
}

GL_COMMAND(GlVertex2) {
    View *view = Prepare(clientData, interp, objc, objv, 2, "x y");
    double v[2];
    if (view == nullptr || !GetNumbers(interp, objv, 1, 2, v)) return TCL_ERROR;
    // The two-number form places the vertex at z = 0.
    view->renderer->Vertex(v[0], v[1], 0.0);
    return TCL_OK;
}

GL_COMMAND(GlNormal3) {
    View *view = Prepare(clientData, interp, objc, objv, 3, "x y z");
    double v[3];
    if (view == nullptr || !GetNumbers(interp, objv, 1, 3, v)) return TCL_ERROR;
    view->renderer->Normal(v[0], v[1], v[2]);
    return TCL_OK;
}

GL_COMMAND(GlTexCoord2) {
    View *view = Prepare(clientData, interp, objc, objv, 2, "s t");
    double v[2];
    if (view == nullptr || !GetNumbers(interp, objv, 1, 2, v)) return TCL_ERROR;
    view->renderer->TexCoord(v[0], v[1]);
    return TCL_OK;
}

GL_COMMAND(GlColor3) {
    View *view = Prepare(clientData, interp, objc, objv, 3, "red green blue");
    double c[3];
    if (view == nullptr || !GetNumbers(interp, objv, 1, 3, c)) return TCL_ERROR;
    // The three-number form leaves alpha to Renderer::Color's three-argument overload.
    view->renderer->Color(static_cast<float>(c[0]), static_cast<float>(c[1]),
                          static_cast<float>(c[2]));
    return TCL_OK;
}

GL_COMMAND(GlColor4) {
    View *view = Prepare(clientData, interp, objc, objv, 4, "red green blue alpha");
    double c[4];
    if (view == nullptr || !GetNumbers(interp, objv, 1, 4, c)) return TCL_ERROR;
    view->renderer->Color(static_cast<float>(c[0]), static_cast<float>(c[1]),
                          static_cast<float>(c[2]), static_cast<float>(c[3]));
    return TCL_OK;
}

GL_COMMAND(GlArrayElement) {
    View *view = Prepare(clientData, interp, objc, objv, 1, "index");
    long index;
    if (view == nullptr || !GetInteger(interp, objv[0], objv[1], &index)) return TCL_ERROR;
    // A negative index is refused before the bound arrays are refreshed.
    if (index < 0) return CommandError(interp, objv[0], "the index must not be negative");
    // The bound arrays are refreshed on every call, before ArrayElement reads the index.
    RefreshBoundArrays(view);
    return StatusResult(interp, objv[0], view->renderer->ArrayElement(index));
}

int SetClientState(ClientData clientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[],
                   bool on) {
    View *view = Prepare(clientData, interp, objc, objv, 1, "array");
    int array;
    if (view == nullptr ||
        !GetEnumerant(interp, objv[0], "array", objv[1], kClientArrays, &array)) {
        return TCL_ERROR;
    }
    view->renderer->EnableClientState(static_cast<ClientArray>(array), on);
    return TCL_OK;
}

GL_COMMAND(GlEnableClientState) {
    return SetClientState(clientData, interp, objc, objv, true);
}

GL_COMMAND(GlDisableClientState) {
    return SetClientState(clientData, interp, objc, objv, false);
}

GL_COMMAND(GlTexParameteri) {
    View *view = Prepare(clientData, interp, objc, objv, 3, "target pname value");
    int unused, parameter, value;
    if (view == nullptr ||
        !GetEnumerant(interp, objv[0], "texture target", objv[1], kTextureTargets, &unused) ||
        !GetEnumerant(interp, objv[0], "texture parameter", objv[2], kTextureParameters,
                      &parameter)) {
        return TCL_ERROR;
    }
    // Filters are only validated: GL_NEAREST is accepted and no state changes.
    if (parameter == MinFilter || parameter == MagFilter) {
        return GetEnumerant(interp, objv[0], "filter", objv[3], kFilters, &unused) ? TCL_OK
                                                                                   : TCL_ERROR;
    }
    if (!GetEnumerant(interp, objv[0], "wrap mode", objv[3], kWraps, &value)) return TCL_ERROR;
    Renderer &renderer = *view->renderer;
    const TextureWrap wrap = static_cast<TextureWrap>(value);
    // Each wrap call passes both axes, so the axis not named keeps its current mode read back from
    // the renderer.
    if (parameter == WrapS) {
        renderer.TexWrap(wrap, renderer.TexWrapT());
    } else {
        renderer.TexWrap(renderer.TexWrapS(), wrap);
    }
    return TCL_OK;
}

// Frames are drawn in full before they are shown: nothing to flush.
GL_COMMAND(GlFlush) {
    return Prepare(clientData, interp, objc, objv, 0, nullptr) ? TCL_OK : TCL_ERROR;
}

// The d and f names share one procedure, since every number is parsed as a double anyway, and
// glFinish shares glFlush.
const RegistryCommand kGlCommands[] = {
    {"glClearColor", GlClearColor},
    {"glClear", GlClear},
    {"glEnable", GlEnable},
    {"glDisable", GlDisable},
    {"glIsEnabled", GlIsEnabled},
    {"glCullFace", GlCullFace},
    {"glFrontFace", GlFrontFace},
    {"glLightfv", GlLightfv},
    {"glMaterialfv", GlMaterialfv},
    {"glMaterialf", GlMaterialf},
    {"glLightModelfv", GlLightModelfv},
    {"glMatrixMode", GlMatrixMode},
    {"glLoadIdentity", GlLoadIdentity},
    {"glPushMatrix", GlPushMatrix},
    {"glPopMatrix", GlPopMatrix},
    {"glTranslated", GlTranslate},
    {"glTranslatef", GlTranslate},
    {"glScaled", GlScale},
    {"glScalef", GlScale},
    {"glRotated", GlRotate},
    {"glRotatef", GlRotate},
    {"glOrtho", GlOrtho},
    {"glLoadMatrixd", GlLoadMatrix},
    {"glLoadMatrixf", GlLoadMatrix},
    {"glMultMatrixd", GlMultMatrix},
    {"glMultMatrixf", GlMultMatrix},
    {"glBegin", GlBegin},
    {"glEnd", GlEnd},
    {"glVertex3d", GlVertex3},
    {"glVertex3f", GlVertex3},
    {"glVertex2d", GlVertex2},
    {"glVertex2f", GlVertex2},
    {"glNormal3d", GlNormal3},
    {"glNormal3f", GlNormal3},
    {"glTexCoord2d", GlTexCoord2},
    {"glTexCoord2f", GlTexCoord2},
    {"glColor3f", GlColor3},
    {"glColor3d", GlColor3},
    {"glColor4f", GlColor4},
    {"glColor4d", GlColor4},
    {"glArrayElement", GlArrayElement},
    {"glEnableClientState", GlEnableClientState},
    {"glDisableClientState", GlDisableClientState},
    {"glTexParameteri", GlTexParameteri},
    {"glFlush", GlFlush},
    {"glFinish", GlFlush},
};

}  // namespace

// Prepare casts clientData to ViewRegistry, so the commands must be created with this registry.
void CreateGlCommands(Tcl_Interp *interp, ViewRegistry *registry) {
    CreateRegistryCommands(interp, registry, kGlCommands);
}

}  // namespace frustum
