// quorvel-facepack: writes the face pack (faces/), the interface pictures
// (ui/) and the tutorial's pictures (Tutorial/) into the program folder, or
// with --sheets the contact sheets of all of it as PNG files into a folder.
//
// Everything is made and checked in memory first; only a pack that passes
// every check is written, each file under a temporary name and then renamed
// into place, so a broken or half-written pack never reaches the program.
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "catalogue.h"
#include "geometry.h"
#include "head_pictures.h"
#include "interface.h"
#include "pack_writer.h"
#include "picture.h"
#include "sheets.h"

namespace {

using namespace facepack;

// A file of the output: its folder under the program folder, its name and
// its bytes or picture.
struct OutputFile {
    // The folder under the program folder: faces, ui or Tutorial.
    std::string folder;
    std::string name;
    std::string bytes;
    // When set, the file is written as a BMP of this picture and bytes is ignored. It points into
    // vectors held by WritePack, which outlive the writes.
    const Picture *picture = nullptr;
};

// Prints each problem and a closing line to stderr, then returns exit status 1, which the callers
// pass on from main.
int Fail(const std::vector<std::string> &problems) {
    for (const std::string &problem : problems) {
        std::fprintf(stderr, "quorvel-facepack: %s\n", problem.c_str());
    }
    std::fprintf(stderr, "quorvel-facepack: the face pack was not written\n");
    return 1;
}

bool WriteBytes(const std::string &path, const std::string &bytes) {
    std::FILE *file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    // fclose's result is checked too, since buffered data can fail to reach the file only when it
    // is closed. Either failure makes the write count as failed.
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && written;
}

// Writes a file under a temporary name beside it, then renames it over.
bool WriteInPlace(const std::string &path, const OutputFile &file, std::string *error) {
    // The temporary sits beside the target, e.g. faces/C000NN.skn.new, so the rename stays within
    // one folder.
    const std::string temporary = path + ".new";
    bool written;
    if (file.picture != nullptr) {
        written = WriteBmp(temporary, *file.picture, error);
    } else {
        written = WriteBytes(temporary, file.bytes);
        if (!written) *error = "cannot write " + temporary;
    }
    // Only a fully written temporary is renamed; on POSIX, std::rename replaces an existing file
    // of that name.
    if (written && std::rename(temporary.c_str(), path.c_str()) != 0) {
        *error = "cannot rename " + temporary + " to " + path;
        written = false;
    }
    // On any failure the temporary is removed, so no stray .new file is left behind.
    if (!written) std::remove(temporary.c_str());
    return written;
}

// Checks of the pack as a whole that its parts cannot make alone.
std::vector<std::string> CheckPack(const Topology &topology, const std::vector<WigMesh> &wigs,
                                   const std::vector<SeamTwin> &seams,
                                   const std::vector<const std::vector<Picture> *> &pictureSets) {
    std::vector<std::string> problems;
    const auto &styles = HairStyles();
    // wigs is indexed alongside HairStyles(), so wig k is reported under style k's name.
    for (size_t k = 0; k < wigs.size(); k++) {
        const int borders =
            static_cast<int>(std::count(wigs[k].border.begin(), wigs[k].border.end(), true));
        // A wig needs at least one vertex off its border: 10 vertices with all 10 marked as border
        // are reported.
        if (wigs[k].vertices.size() <= static_cast<size_t>(borders)) {
            problems.push_back(std::string("wig ") + styles[k].name + " has " +
                               std::to_string(wigs[k].vertices.size()) + " vertices, " +
                               std::to_string(borders) + " of them on its border");
        }
        for (size_t i = 0; i < wigs[k].vertices.size(); i++) {
            const int v = wigs[k].vertices[i];
            // Each vertex must lie below vertexCount and be marked used. Out-of-range values are
            // caught before used[v] is read.
            if (v < 0 || v >= topology.vertexCount || !topology.used[v]) {
                problems.push_back(std::string("wig ") + styles[k].name + ": vertex " +
                                   std::to_string(v) + " is not a vertex of the heads");
            } else if (v == 0 && wigs[k].border[i]) {
                problems.push_back(std::string("wig ") + styles[k].name +
                                   ": vertex 0 cannot be marked as a border vertex");
            }
        }
    }
    for (const SeamTwin &entry : seams) {
        // A twin must be an index no head uses. Twins at or past vertexCount are not reported.
        if (entry.twin < topology.vertexCount && topology.used[entry.twin]) {
            problems.push_back("seam twin " + std::to_string(entry.twin) + " of vertex " +
                               std::to_string(entry.vertex) + " is a used vertex");
        }
    }
    if (seams.empty()) problems.push_back("no back centre-line vertex has u = 0");
    for (const std::vector<Picture> *set : pictureSets) {
        for (const Picture &picture : *set) {
            // A picture needs positive sizes and three bytes per pixel, so 4 by 2 needs exactly
            // 24.
            if (picture.width <= 0 || picture.height <= 0 ||
                picture.rgb.size() != static_cast<size_t>(picture.width) * picture.height * 3) {
                problems.push_back("picture " + picture.name + " has no pixels");
            }
        }
    }
    return problems;
}

// Every picture the pack data names must be among the textures made.
void CheckNamedPictures(const std::string &data, const std::vector<Picture> &textures,
                        std::vector<std::string> *problems) {
    std::vector<std::string> names;
    // The names come from the catalogue: one per face, and per hair style its alpha file, one per
    // colour and two per overlay.
    for (const FaceKind &face : Faces()) names.push_back(FaceFile(face));
    for (const HairStyle &style : HairStyles()) {
        names.push_back(HairAlphaFile(style));
        for (const std::string &colour : style.colours) names.push_back(HairFile(style, colour));
        for (const std::string &overlay : style.overlays) {
            names.push_back(OverlayFile(overlay));
            names.push_back(OverlayAlphaFile(overlay));
        }
    }
    for (const std::string &name : names) {
        bool found = false;
        // Linear search of the textures for each name.
        for (const Picture &picture : textures) found = found || picture.name == name;
        if (!found) problems->push_back("the pack names the picture " + name + ", not made");
        // A plain substring search, so a name found inside a longer name also counts.
        if (data.find(name) == std::string::npos) {
            problems->push_back("the data file does not name " + name);
        }
    }
}

int WritePack(const std::string &programDir) {
    // Geometry is checked before anything is made, and its problems stop the run at once.
    std::vector<std::string> problems = CheckGeometry();
    if (!problems.empty()) return Fail(problems);

    const Topology &topology = HeadTopology();
    const PackContents pack = MakePackContents();
    const std::vector<HeadMesh> &heads = pack.heads;
    const std::vector<WigMesh> &wigs = pack.wigs;
    const std::vector<Picture> &textures = pack.textures;
    const std::vector<SeamTwin> seams = SeamTwins(topology);

    const std::vector<Picture> interface = InterfacePictures();
    const HeadScene scene(topology, heads, wigs, textures);
    const std::vector<Picture> fineTune = FineTunePictures(scene);
    const std::vector<Picture> tutorial = TutorialPictures(scene);

    const std::string data = PackDataText(seams);
    // Every check runs before any folder or file is touched, and all problems found are reported
    // together.
    problems = CheckPack(topology, wigs, seams, {&textures, &interface, &fineTune, &tutorial});
    CheckNamedPictures(data, textures, &problems);
    if (!problems.empty()) return Fail(problems);

    std::vector<OutputFile> files;
    // heads.front() needs at least one head; the base skin is made from the first.
    files.push_back({"faces", "C000NN.skn", BaseSkinText(topology, heads.front())});
    for (size_t k = 0; k < heads.size(); k++) {
        // Heads() and HairStyles() are indexed in step with heads and wigs.
        files.push_back({"faces", HeadFile(Heads()[k]), HeadFileBytes(topology, heads[k])});
    }
    for (size_t k = 0; k < wigs.size(); k++) {
        files.push_back({"faces", WigFile(HairStyles()[k]), WigFileBytes(topology, wigs[k])});
    }
    for (const Picture &picture : textures) files.push_back({"faces", picture.name, "", &picture});
    for (const std::vector<Picture> *set : {&interface, &fineTune}) {
        for (const Picture &picture : *set) files.push_back({"ui", picture.name, "", &picture});
    }
    for (const Picture &picture : tutorial) files.push_back({"Tutorial", picture.name, "", &picture});
    // The data file goes last: the build takes it as the sign of a whole pack.
    files.push_back({"faces", "face-pack-data.tcl", data});

    for (const char *folder : {"faces", "ui", "Tutorial"}) {
        const std::string path = programDir + "/" + folder;
        // An existing folder is accepted; any other mkdir error stops the run.
        if (mkdir(path.c_str(), 0755) != 0 && errno != EEXIST) {
            return Fail({"cannot make the folder " + path});
        }
    }
    // Files are written in list order, and the first failure stops the run. Files already renamed
    // stay in place, and the data file, being last, is then never written.
    for (const OutputFile &file : files) {
        std::string error;
        if (!WriteInPlace(programDir + "/" + file.folder + "/" + file.name, file, &error)) {
            return Fail({error});
        }
    }
    return 0;
}

}  // namespace

int main(int argc, char **argv) {
    // Exit statuses are 0 on success, 1 for failed checks or writes, and 2 for wrong arguments.
    if (argc == 3 && std::string(argv[1]) == "--sheets") {
        std::vector<std::string> problems = WriteContactSheets(argv[2]);
        if (!problems.empty()) return Fail(problems);
        return 0;
    }
    if (argc != 2) {
        std::fprintf(stderr, "usage: quorvel-facepack PROGRAM_FOLDER\n"
                             "       quorvel-facepack --sheets FOLDER\n");
        return 2;
    }
    return WritePack(argv[1]);
}
