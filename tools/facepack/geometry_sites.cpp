// The vertex layout: each vertex number of the left half and the centre
// line at its texture position (see geometry_layout.cpp for the regions).
// Feature vertices get the numbers their deformation sets demand; the
// scalp, side, back and neck are filled from pools of numbers that the
// face parameters leave alone.
#include <cmath>
#include <map>
#include <stdexcept>

#include "geometry.h"

namespace facepack {

namespace {

// Hands out numbers in order and fails loudly when a region wants more
// numbers than its pool has.
class Pool {
public:
    explicit Pool(std::vector<int> numbers) : numbers_(std::move(numbers)) {}
    int Take() {
        if (next_ >= numbers_.size()) throw std::logic_error("vertex number pool exhausted");
        return numbers_[next_++];
    }

private:
    std::vector<int> numbers_;
    size_t next_ = 0;
};

std::vector<int> Range(int first, int last) {
    std::vector<int> numbers;
    for (int n = first; n <= last; n++) numbers.push_back(n);
    return numbers;
}

struct Layout {
    std::vector<Site> sites;
    std::vector<std::vector<int>> constraints;
    std::vector<int> neckRing;
};

Layout MakeLayout() {
    Layout layout;
    std::vector<Site> &sites = layout.sites;
    auto at = [&](int number, double d, double r) {
        sites.push_back({number, d, r, false});
        return number;
    };
    auto centre = [&](int number, double r, bool back) {
        sites.push_back({number, back ? 64.0 : 0.0, r, true});
        return number;
    };

    // Static numbers with partners; 671 first so that its partner 771
    // makes the array reach the 772 vertices the deformation needs.
    std::vector<int> pairs = {671};
    for (int n : Range(601, 666)) pairs.push_back(n);
    for (int n : {162, 163, 169, 170, 171, 293, 296, 297, 298, 299}) pairs.push_back(n);
    Pool statics(pairs);
    Pool staticCentres(Range(672, 698));
    // Numbers only the chin-to-eye scaling moves (and the head transforms).
    std::vector<int> lower = {108, 111, 112, 124};
    for (int n : Range(223, 285)) lower.push_back(n);
    Pool lowers(lower);

    // --- Centre line, front: crown rings, forehead, nose, lips, chin.
    std::vector<int> front, back;
    for (double r : {8.0, 15.0, 22.0, 29.0, 35.0, 40.0}) front.push_back(centre(staticCentres.Take(), r, false));
    front.push_back(centre(0, 46, false));
    front.push_back(centre(135, 50.5, false));
    front.push_back(centre(137, 54.5, false));
    front.push_back(centre(167, 58.5, false));
    front.push_back(centre(168, 63, false));
    front.push_back(centre(136, kEyeBottomRow, false));
    front.push_back(centre(125, 70, false));  // bridge
    front.push_back(centre(100, 75, false));    // nose tip
    front.push_back(centre(74, 77, false));     // under the tip
    front.push_back(centre(75, 78.5, false));   // columella
    front.push_back(centre(71, 80.5, false));   // subnasale
    front.push_back(centre(70, 85.8, false));   // philtrum
    front.push_back(centre(51, 88.8, false));   // upper lip: border, middle, edge
    front.push_back(centre(50, 90.3, false));
    front.push_back(centre(49, 91.6, false));
    front.push_back(centre(67, 92.4, false));  // lower lip: edge, middle, border
    front.push_back(centre(68, 93.5, false));
    front.push_back(centre(69, 94.4, false));
    // The chin pad (11-25) reaches right up to the lower lip's border with
    // no static row between them, so that moving the pad turns the short
    // band under the lip and shades it anew; 41-43 stay unused for that.
    front.push_back(centre(11, 98.3, false));   // chin, just under the lip
    front.push_back(centre(23, 101.5, false));  // chin front: the jaw reference
    front.push_back(centre(14, 103.5, false));
    front.push_back(centre(16, 106, false));    // menton
    front.push_back(centre(667, 108.5, false));  // under the chin
    front.push_back(centre(668, 111, false));
    front.push_back(centre(669, 114, false));  // throat
    front.push_back(centre(lowers.Take(), 124.5, false));
    front.push_back(centre(lowers.Take(), 128, false));

    // --- Centre line, back: crown pole down to the neck.
    back.push_back(centre(kCrownVertex, 2, true));
    // Rows 25.5 and 32 give the bun at the back of the crown its shape.
    std::map<double, int> backAt;
    for (double r : {8.0, 15.0, 22.0, 25.5, 29.0, 32.0, 35.0, 40.0, 46.0, 53.0, 60.0}) {
        back.push_back(backAt[r] = centre(staticCentres.Take(), r, true));
    }
    back.push_back(centre(staticCentres.Take(), kEyeBottomRow, true));
    for (double r : {75.0, 83.0, 91.0, 99.0, 107.0, 114.0, 120.5, 128.0}) {
        back.push_back(centre(lowers.Take(), r, true));
    }
    sites.push_back({kNeckCapVertex, 0, 128, true});
    layout.constraints.push_back(front);
    layout.constraints.push_back(back);

    // --- Scalp rings, static, whole rows from front to back.
    const struct {
        double r;
        int count;
    } scalpRows[] = {{8, 2}, {15, 4}, {22, 6}, {29, 7}, {35, 8}};
    for (const auto &row : scalpRows) {
        std::vector<int> chain = {front[&row - scalpRows]};
        for (int k = 1; k <= row.count; k++) {
            chain.push_back(at(statics.Take(), 64.0 * k / (row.count + 1), row.r));
        }
        chain.push_back(backAt.at(row.r));
        layout.constraints.push_back(chain);
    }
    // The back of the crown, round the bun.
    for (const auto &[d, r] : {std::pair{59.5, 25.5}, {59.5, 32.0}, {55.5, 28.5}, {60.0, 38.0}}) {
        at(statics.Take(), d, r);
    }
    // Hairline and forehead rows, front to back.
    for (double r : {40.0, 46.0}) {
        for (double d : {6.0, 12.0, 18.0, 24.0, 30.5, 37.0, 44.0, 51.0, 58.0}) at(statics.Take(), d, r);
    }
    // Temple, beside the eye area, and the band above the ear.
    at(statics.Take(), 31.5, 52);
    at(statics.Take(), 32, 57);
    at(statics.Take(), 32, 62);
    for (double d : {38.0, 45.0, 52.0, 58.5}) at(statics.Take(), d, 53);
    at(statics.Take(), 37.5, 60);
    at(statics.Take(), 57, 60.5);
    // The eye-line ring behind the eye area (row 67, the height of 128).
    at(statics.Take(), 32, kEyeBottomRow);
    at(statics.Take(), 36, 65);
    at(statics.Take(), 57.5, kEyeBottomRow);

    // --- Eye area: lid opening, iris, lid ring, brow, bottom row.
    const double ed = 14, er = 61;  // eye centre in texture pixels
    auto ellipse = [&](int number, double degrees, double outer, double inner, double up,
                       double down) {
        const double a = degrees * M_PI / 180;
        const double c = std::cos(a), s = std::sin(a);
        return at(number, ed + c * (c > 0 ? outer : inner), er - s * (s > 0 ? up : down));
    };
    std::vector<int> opening;
    const std::pair<int, double> lid[] = {{181, 0},   {182, 32},  {183, 62},  {172, 90},
                                          {173, 120}, {174, 152}, {175, 180}, {176, 228},
                                          {177, 270}, {178, 305}, {179, 335}};
    for (const auto &[number, degrees] : lid) {
        opening.push_back(ellipse(number, degrees, 6.5, 6.5, 2.6, 2.6));
    }
    opening.push_back(opening.front());
    layout.constraints.push_back(opening);
    at(295, ed, er);
    const std::pair<int, double> iris[] = {{180, 0},   {184, 60},  {185, 120},
                                           {186, 180}, {187, 240}, {188, 300}};
    for (const auto &[number, degrees] : iris) ellipse(number, degrees, 3.0, 3.0, 1.5, 1.5);
    for (int k = 0; k < 12; k++) ellipse(190 + k, 30.0 * k, 9.5, 8.0, 4.6, 4.0);
    // The brow: 149 its head, 144 beside it, 150 above and 288 below.
    // The four that eyebrow separation moves span the brow's inner half,
    // so the painted brow moves with them; 149 is the innermost of them
    // and nothing static lies near it inward, so it never crosses an edge.
    at(149, 8.5, 54.6);
    at(144, 14.5, 53.8);
    at(145, 17.5, 53.6);
    at(146, 20, 53.8);
    at(147, 22, 54.3);
    at(148, 23.3, 55.8);
    at(150, 12.5, 51);
    at(151, 15.5, 50.7);
    at(152, 17.9, 50.6);
    at(153, 20.3, 50.8);
    at(154, 22.3, 51.6);
    at(138, 24.8, 54.5);
    at(288, 6.8, 57);
    at(139, 25.8, 58.5);
    at(140, 26.4, 61.8);
    at(141, 25.8, 64.8);
    for (int k = 0; k < 7; k++) at(128 + k, 7 + 3.3 * k, kEyeBottomRow);

    // --- Nose: bridge (109, 110), dorsum (97-99), tip, alae and
    // nostrils (76-87, scaled across by the nose width), subnasale.
    // Rows keep the widening safe: scaling a whole row about the centre
    // line never turns a triangle between rows, and the alar bases (95,
    // 96) sit half as far out again as the widest nose vertex. The
    // moving nose starts at the tip row, well below the bridge's row, so
    // the tip can rise without overtaking it.
    at(109, 2.6, 70);
    at(110, 5.2, 70.5);
    at(76, 2, 75);
    at(77, 4, 75);
    at(78, 5.8, 75);
    at(79, 1.8, 77);
    at(80, 3.6, 77);
    at(81, 5.4, 77);
    at(82, 1.8, 78.5);
    at(83, 3.6, 78.5);
    at(84, 5.2, 78.5);
    at(87, 6.4, 78.5);  // the ala's outer edge
    at(72, 2.2, 82);  // under the nose, low enough that the nose and
    at(73, 3.9, 82);  // the mouth may widen each their own way
    at(95, 11.8, 75);  // alar base: moves with the nose, the jaw, the mouth
    at(96, 11.8, 78.5);
    layout.constraints.push_back({125, 109, 110, 113});
    layout.constraints.push_back({95, 96});

    // --- Mouth: seven lip columns (edge, middle, border), the corner
    // column from the inside out, the ring around the lips.
    const double lipColumns[] = {0, 3.5, 6.5};
    for (int k = 1; k < 3; k++) {
        at(49 + 3 * k, lipColumns[k], 91.6);
        at(50 + 3 * k, lipColumns[k], 90.3);
        at(51 + 3 * k, lipColumns[k], 88.8);
        at(67 - 3 * k, lipColumns[k], 92.4);
        at(68 - 3 * k, lipColumns[k], 93.5);
        at(69 - 3 * k, lipColumns[k], 94.4);
    }
    at(58, 9, 92);
    at(59, 10.3, 92);
    at(60, 11.6, 92);
    layout.constraints.push_back({49, 52, 55, 58});
    layout.constraints.push_back({67, 64, 61, 58});
    layout.constraints.push_back({58, 59, 60});
    at(lowers.Take(), 4, 86.2);  // philtrum side
    at(lowers.Take(), 9.5, 86.5);  // upper lip beside the nose
    at(287, 11.8, 89.2);
    at(44, 10.8, 95.2);
    at(45, 17, 92);  // the chin-to-mouth reference, level with the mouth

    // --- Cheeks below the eye line.
    at(113, 10.5, 70.6);
    at(114, 15.8, 71.3);
    at(115, 20, 71.5);
    at(119, 24.5, 72.5);
    at(116, 16.2, 76.3);
    at(117, 20.5, 76);
    at(120, 25.5, 76);
    at(121, 30, 75.5);
    at(102, 15.5, 83);
    at(103, 20.5, 82);
    at(122, 26.5, 81);
    at(123, 30.5, 81.5);
    at(104, 20, 86);
    at(105, 22.5, 87);
    at(106, 28, 87.5);
    at(118, 22.5, 92.5);
    at(107, 27, 92);  // the stronger jaw weight outside, where z is smaller

    // --- Chin and jaw (chin-to-mouth set): chin front (11-25) from under
    // the lower lip to the menton, jaw line (weights by distance from the
    // chin), under the jaw.
    at(12, 4, 98.7);
    at(13, 7.5, 100.3);
    at(24, 4.5, 101.6);
    at(25, 9, 102.4);
    at(15, 4.5, 104);
    at(18, 8.5, 104.6);
    at(17, 4.5, 106.2);
    at(36, 12.5, 100.2);  // below the mouth corner
    at(46, 16.5, 97.8);
    at(47, 20.5, 97);
    at(48, 25.5, 96.5);
    at(37, 13, 101.5);
    at(19, 16.5, 102);
    at(20, 21.5, 101);
    at(21, 26, 100.5);
    at(22, 30.5, 99);
    at(26, 12.5, 104.5);
    at(27, 17, 104.2);
    at(28, 21.5, 103.8);
    at(29, 26, 103);
    at(30, 30.5, 102);
    at(7, 8, 108.5);  // jaw line
    at(8, 12.5, 108.2);
    at(9, 17, 107.2);
    at(10, 21.5, 106.8);
    at(32, 26, 106);
    at(33, 30, 104.8);
    at(35, 33.5, 103);
    at(38, 34.5, 98.5);
    at(39, 35, 95);
    at(1, 3.5, 109.2);  // under the jaw, inside the jaw line
    at(2, 8, 110.3);
    at(3, 13, 110.6);
    at(4, 18, 110.6);
    at(5, 24, 110);
    at(6, 31, 108.5);

    // --- Side of the face behind the cheek, in front of the ear.
    at(lowers.Take(), 35, 72);
    at(lowers.Take(), 35.5, 80);
    at(lowers.Take(), 35, 86);

    // --- Ear: rim ring, inner bowl and its attachment ring.
    const double eard = 45, earr = 68;
    for (int k = 0; k < 8; k++) {
        const double a = 2 * M_PI * k / 8;
        at(lowers.Take(), eard + 4.2 * std::cos(a), earr - 8.5 * std::sin(a));
    }
    at(lowers.Take(), eard - 0.5, earr - 3);
    at(lowers.Take(), eard - 0.5, earr + 3);
    for (int k = 0; k < 8; k++) {
        const double a = 2 * M_PI * (k + 0.5) / 8;
        at(lowers.Take(), eard + 6.8 * std::cos(a), earr - 11.5 * std::sin(a));
    }

    // --- Back and side below the eye line, down to the neck.
    for (double r : {75.0, 83.0, 91.0, 99.0}) at(lowers.Take(), 56, r);
    for (double r : {86.0, 94.0, 102.0}) at(lowers.Take(), 46, r);
    at(lowers.Take(), 39.5, 94);
    at(lowers.Take(), 40, 102);
    at(lowers.Take(), 53, 107);
    at(lowers.Take(), 58, 107);

    // --- Neck: throat row, middle row, cut.
    at(31, 9, 114.5);  // the throat moves with the chin
    at(34, 19, 114.5);
    for (double d : {29.0, 40.0, 52.0}) at(lowers.Take(), d, 114.5);
    for (double d : {11.0, 22.0, 33.0, 43.0, 53.5}) at(lowers.Take(), d, 124.5);
    std::vector<int> cut = {front.back()};
    for (double d : {10.7, 21.3, 32.0, 42.7, 53.3}) cut.push_back(at(lowers.Take(), d, 128));
    cut.push_back(back.back());
    layout.constraints.push_back(cut);
    layout.neckRing = cut;
    return layout;
}

const Layout &TheLayout() {
    static const Layout layout = MakeLayout();
    return layout;
}

}  // namespace

const std::vector<Site> &LayoutSites() { return TheLayout().sites; }

const std::vector<std::vector<int>> &LayoutConstraints() { return TheLayout().constraints; }

std::vector<int> NeckBottomRing() { return TheLayout().neckRing; }

}  // namespace facepack
