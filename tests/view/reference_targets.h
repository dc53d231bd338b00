// The two implementations of SceneTarget and the frame comparison; only
// included from reference_scene.h, inside namespace frustum_test.

class OurTarget : public SceneTarget {
public:
    // Forwards each call to a frustum::Renderer of the frame's size. Calls that return a Status go
    // through Check, so a refused call ends the process instead of quietly drawing a different
    // frame.
    OurTarget(int width, int height) : renderer_(width, height) {}
    void ClearColor(float r, float g, float b, float a) override {
        renderer_.ClearColor(r, g, b, a);
    }
    void Clear() override { renderer_.Clear(true, true); }
    void Enable(Capability cap, bool on) override { renderer_.Enable(cap, on); }
    void CullFace(Face face) override { renderer_.CullFace(face); }
    void FrontFaceCcw(bool ccw) override { renderer_.FrontFaceCcw(ccw); }
    void Light(int index, LightParameter parameter, const float values[4]) override {
        // Light values always pass as four floats.
        Check(renderer_.Light(index, parameter, values, 4));
    }
    void Material(MaterialParameter parameter, const float *values) override {
        // Shininess is a single value; every other material parameter passes four.
        Check(renderer_.Material(parameter, values,
                                 parameter == MaterialParameter::Shininess ? 1 : 4));
    }
    void ProjectionMode(bool projection) override {
        renderer_.SetMatrixMode(projection ? frustum::MatrixMode::Projection
                                           : frustum::MatrixMode::ModelView);
    }
    void LoadIdentity() override { renderer_.LoadIdentity(); }
    void Ortho(double l, double r, double b, double t, double n, double f) override {
        renderer_.Ortho(l, r, b, t, n, f);
    }
    void Translate(double x, double y, double z) override { renderer_.Translate(x, y, z); }
    void Scale(double x, double y, double z) override { renderer_.Scale(x, y, z); }
    void Rotate(double degrees, double x, double y, double z) override {
        renderer_.Rotate(degrees, x, y, z);
    }
    void PushMatrix() override { Check(renderer_.PushMatrix()); }
    void PopMatrix() override { Check(renderer_.PopMatrix()); }
    void Begin(Primitive primitive) override { Check(renderer_.Begin(primitive)); }
    void End() override { Check(renderer_.End()); }
    void Vertex(double x, double y, double z) override { renderer_.Vertex(x, y, z); }
    void Normal(double x, double y, double z) override { renderer_.Normal(x, y, z); }
    void TexCoord(double s, double t) override { renderer_.TexCoord(s, t); }
    void Color(float r, float g, float b) override { renderer_.Color(r, g, b); }
    void Arrays(const std::vector<float> &vertices, const std::vector<float> &normals,
                const std::vector<float> &texCoords) override {
        using frustum::ClientArray;
        renderer_.VertexPointer(vertices.data(), vertices.size());
        renderer_.NormalPointer(normals.data(), normals.size());
        renderer_.TexCoordPointer(texCoords.data(), texCoords.size());
        renderer_.EnableClientState(ClientArray::Vertex, true);
        renderer_.EnableClientState(ClientArray::Normal, true);
        // The texture-coordinate pointer is set even when the vector is empty, but its array is
        // enabled only when there are coordinates, as in MesaTarget.
        renderer_.EnableClientState(ClientArray::TexCoord, !texCoords.empty());
    }
    void DrawElements(Primitive primitive, const std::vector<uint32_t> &indices) override {
        Check(renderer_.DrawElements(primitive, indices.data(), indices.size()));
    }
    void TexImage(int width, int height, const std::vector<uint8_t> &rgba) override {
        Check(renderer_.TexImage(width, height, rgba.data()));
    }
    std::vector<uint8_t> Frame() override {
        const uint8_t *pixels = renderer_.ColorBuffer();
        // Copies width x height x 4 bytes from the renderer's colour buffer.
        return std::vector<uint8_t>(pixels, pixels + renderer_.Width() * renderer_.Height() * 4);
    }

private:
    // Aborts instead of failing an expectation, so no frame drawn after a refused call ever
    // reaches a comparison.
    static void Check(frustum::Status status) {
        if (status != frustum::Status::Ok) std::abort();  // a scene bug, not a renderer one
    }
    frustum::Renderer renderer_;
};

class MesaTarget : public SceneTarget {
public:
    // pixels_ is sized before the context is made current because OSMesa renders straight into
    // that buffer, which must stay alive and unmoved for the context's life. The context has 24
    // depth bits, no stencil or accumulation buffer, and shares with no other context.
    MesaTarget(int width, int height)
        : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height * 4) {
        context_ = OSMesaCreateContextExt(OSMESA_RGBA, 24, 0, 0, nullptr);
        // A context that cannot be made or bound aborts the process.
        if (context_ == nullptr ||
            !OSMesaMakeCurrent(context_, pixels_.data(), GL_UNSIGNED_BYTE, width, height)) {
            std::abort();
        }
        // The viewport covers the whole frame.
        glViewport(0, 0, width, height);
    }
    ~MesaTarget() override { OSMesaDestroyContext(context_); }
    void ClearColor(float r, float g, float b, float a) override { glClearColor(r, g, b, a); }
    void Clear() override { glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT); }
    void Enable(Capability cap, bool on) override {
        // Indexed by the Capability's value, so this table must list GL names in the order of
        // Capability's enumerators: lighting, three lights, culling, depth test, 2D texture,
        // normalize.
        static const GLenum kNames[] = {GL_LIGHTING,  GL_LIGHT0,     GL_LIGHT1,     GL_LIGHT2,
                                        GL_CULL_FACE, GL_DEPTH_TEST, GL_TEXTURE_2D, GL_NORMALIZE};
        const GLenum name = kNames[static_cast<int>(cap)];
        on ? glEnable(name) : glDisable(name);
    }
    void CullFace(Face face) override { glCullFace(face == Face::Back ? GL_BACK : GL_FRONT); }
    void FrontFaceCcw(bool ccw) override { glFrontFace(ccw ? GL_CCW : GL_CW); }
    void Light(int index, LightParameter parameter, const float values[4]) override {
        // The same ordering rule holds for LightParameter. GL_LIGHT0 + index selects the light, so
        // index 2 is GL_LIGHT2.
        static const GLenum kNames[] = {GL_AMBIENT, GL_DIFFUSE, GL_SPECULAR, GL_POSITION};
        glLightfv(GL_LIGHT0 + index, kNames[static_cast<int>(parameter)], values);
    }
    void Material(MaterialParameter parameter, const float *values) override {
        static const GLenum kNames[] = {GL_AMBIENT, GL_DIFFUSE, GL_SPECULAR, GL_EMISSION,
                                        GL_SHININESS};
        // Materials apply to front and back faces alike.
        glMaterialfv(GL_FRONT_AND_BACK, kNames[static_cast<int>(parameter)], values);
    }
    void ProjectionMode(bool projection) override {
        glMatrixMode(projection ? GL_PROJECTION : GL_MODELVIEW);
    }
    void LoadIdentity() override { glLoadIdentity(); }
    void Ortho(double l, double r, double b, double t, double n, double f) override {
        glOrtho(l, r, b, t, n, f);
    }
    void Translate(double x, double y, double z) override { glTranslated(x, y, z); }
    void Scale(double x, double y, double z) override { glScaled(x, y, z); }
    void Rotate(double degrees, double x, double y, double z) override {
        glRotated(degrees, x, y, z);
    }
    void PushMatrix() override { glPushMatrix(); }
    void PopMatrix() override { glPopMatrix(); }
    void Begin(Primitive primitive) override {
        // Any primitive other than Triangles becomes GL_LINES, here and in DrawElements.
        glBegin(primitive == Primitive::Triangles ? GL_TRIANGLES : GL_LINES);
    }
    void End() override { glEnd(); }
    void Vertex(double x, double y, double z) override { glVertex3d(x, y, z); }
    void Normal(double x, double y, double z) override { glNormal3d(x, y, z); }
    void TexCoord(double s, double t) override { glTexCoord2d(s, t); }
    void Color(float r, float g, float b) override { glColor3f(r, g, b); }
    void Arrays(const std::vector<float> &vertices, const std::vector<float> &normals,
                const std::vector<float> &texCoords) override {
        // Stride 0 means tightly packed: three floats per vertex and per normal, two per texture
        // coordinate. GL keeps these pointers and reads the vectors when DrawElements draws, so
        // the vectors must outlive the draw.
        glVertexPointer(3, GL_FLOAT, 0, vertices.data());
        glNormalPointer(GL_FLOAT, 0, normals.data());
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_NORMAL_ARRAY);
        if (texCoords.empty()) {
            glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        } else {
            glTexCoordPointer(2, GL_FLOAT, 0, texCoords.data());
            glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        }
    }
    void DrawElements(Primitive primitive, const std::vector<uint32_t> &indices) override {
        glDrawElements(primitive == Primitive::Triangles ? GL_TRIANGLES : GL_LINES,
                       static_cast<GLsizei>(indices.size()), GL_UNSIGNED_INT, indices.data());
    }
    void TexImage(int width, int height, const std::vector<uint8_t> &rgba) override {
        // Rows are unpacked with no padding between them.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     rgba.data());
        // Nearest filtering both ways, with a minification filter that needs no mipmaps, so the
        // single level makes the texture complete; both directions repeat.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    }
    std::vector<uint8_t> Frame() override {
        // glFinish waits until GL has written every pixel into pixels_; the buffer is then
        // returned as a copy, bottom row first as OSMesa leaves it.
        glFinish();
        return pixels_;
    }

private:
    int width_, height_;
    std::vector<uint8_t> pixels_;
    OSMesaContext context_ = nullptr;
};

inline std::unique_ptr<SceneTarget> MakeOurTarget(int width, int height) {
    return std::make_unique<OurTarget>(width, height);
}

inline std::unique_ptr<SceneTarget> MakeMesaTarget(int width, int height) {
    return std::make_unique<MesaTarget>(width, height);
}

struct FrameComparison {
    // A fraction from 0 to 1; the other two fields count in channel units of 0 to 255 and in
    // pixels.
    double identicalShare = 0;  // of all pixels
    int maxChannelDifference = 0;
    int differingPixels = 0;
};

inline FrameComparison CompareFrames(const std::vector<uint8_t> &a, const std::vector<uint8_t> &b) {
    FrameComparison result;
    // Only the pixels both frames hold are compared; a size mismatch then forces the largest
    // difference to 255, so any limit on it fails.
    const size_t pixels = std::min(a.size(), b.size()) / 4;
    for (size_t p = 0; p < pixels; ++p) {
        // A pixel's worst channel: (10,20,30,255) against (12,20,25,255) gives 5, and the pixel
        // counts as differing.
        int worst = 0;
        for (int c = 0; c < 4; ++c)
            worst = std::max(worst, std::abs(a[p * 4 + c] - b[p * 4 + c]));
        if (worst > 0) ++result.differingPixels;
        result.maxChannelDifference = std::max(result.maxChannelDifference, worst);
    }
    if (a.size() != b.size()) result.maxChannelDifference = 255;
    // With 100 pixels of which 3 differ, identicalShare is 0.97; with no pixels it is 1.
    result.identicalShare = pixels == 0 ? 1.0 : 1.0 - double(result.differingPixels) / pixels;
    return result;
}

inline void DumpFrame(const std::vector<uint8_t> &rgba, int width, int height,
                      const std::string &path) {
    // If the file cannot be opened, nothing is written and no error is reported.
    FILE *file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return;
    // Binary PPM: a header, then three bytes per pixel with alpha dropped; width x height x 4
    // bytes are read from rgba.
    std::fprintf(file, "P6\n%d %d\n255\n", width, height);
    // Frames come bottom row first and PPM stores the top row first, so rows are written from
    // height - 1 down to 0.
    for (int row = height - 1; row >= 0; --row) {
        for (int x = 0; x < width; ++x)
            std::fwrite(&rgba[(size_t(row) * width + x) * 4], 1, 3, file);
    }
    std::fclose(file);
}

// Renders the scene with both and compares. With FRUSTUM_DUMP_DIR set, the
// two frames are written there as NAME-ours.ppm and NAME-mesa.ppm.
inline FrameComparison RenderBoth(const Scene &scene, int width, int height,
                                  const std::string &name) {
    std::vector<uint8_t> ours, mesa;
    {
        // Each target lives in its own block, so it is destroyed, and Mesa's context with it,
        // before the next one is made; the scene runs once on each, ours first.
        auto target = MakeOurTarget(width, height);
        scene(*target);
        ours = target->Frame();
    }
    {
        auto target = MakeMesaTarget(width, height);
        scene(*target);
        mesa = target->Frame();
    }
    // Frames are dumped only when the variable is set, and before the comparison.
    if (const char *dir = std::getenv("FRUSTUM_DUMP_DIR")) {
        DumpFrame(ours, width, height, std::string(dir) + "/" + name + "-ours.ppm");
        DumpFrame(mesa, width, height, std::string(dir) + "/" + name + "-mesa.ppm");
    }
    return CompareFrames(ours, mesa);
}
