/*
 * Builds a fixed list of flag designs in memory and hands the same list to every caller. Small
 * makers pack coordinates into single shapes, band and cross helpers turn those into a starting
 * design, and Build() lays further shapes on top where needed. Painting order matters: a later
 * shape hides what lies under it, and some flags get a crescent, a ring or an outline by covering
 * part of an earlier shape.
 */
#include "tools/flaggen/FlagTable.h"

namespace flaggen {
namespace {

constexpr Rgb kRed{206, 17, 38}, kWhite{255, 255, 255}, kBlue{0, 56, 147}, kGreen{0, 122, 61},
    kYellow{252, 209, 22}, kBlack{20, 20, 20}, kOrange{255, 130, 0};

Shape R(Rgb c, float x0, float y0, float x1, float y1) { return {ShapeKind::Rect, c, {x0, y0, x1, y1, 0, 0}}; }
Shape D(Rgb c, float x, float y, float r) { return {ShapeKind::Disc, c, {x, y, r, 0, 0, 0}}; }
// Corners may run either way round: the table holds triangles of both windings, such as the two
// blue ones of IL.
Shape T(Rgb c, float x0, float y0, float x1, float y1, float x2, float y2) {
    return {ShapeKind::Triangle, c, {x0, y0, x1, y1, x2, y2}};
}
Shape X(Rgb c, float x, float y, float thickness) { return {ShapeKind::Cross, c, {x, y, thickness, 0, 0, 0}}; }

// Bands of equal height, top to bottom / of equal width, left to right.
FlagDesign H(std::string code, std::vector<Rgb> bands) {
    // The first band becomes the field and needs no shape, so bands must hold at least one colour.
    // Repeating a colour in the list makes that band wider.
    FlagDesign f{std::move(code), bands[0], {}};
    const float n = static_cast<float>(bands.size());
    // Three bands give 1/3 to 2/3 and 2/3 to 1. Neighbours compute their shared edge with the same
    // division, so no strip of field shows between them.
    for (size_t i = 1; i < bands.size(); ++i) f.shapes.push_back(R(bands[i], 0, i / n, 1, (i + 1) / n));
    return f;
}
FlagDesign V(std::string code, std::vector<Rgb> bands) {
    FlagDesign f{std::move(code), bands[0], {}};
    const float n = static_cast<float>(bands.size());
    for (size_t i = 1; i < bands.size(); ++i) f.shapes.push_back(R(bands[i], i / n, 0, (i + 1) / n, 1));
    return f;
}
// A Nordic cross, its upright nearer the hoist; an optional narrower inner cross.
FlagDesign Nordic(std::string code, Rgb field, Rgb cross, Rgb inner = {0, 0, 0}, bool hasInner = false) {
    FlagDesign f{std::move(code), field, {X(cross, 0.36f, 0.5f, 0.25f)}};
    // Pushed second so that it lies on the outer cross, with (0.25 - 0.12) / 2 = 0.065 of the flag
    // height left visible on each side. hasInner is needed because the default inner colour,
    // black, is a valid colour too.
    if (hasInner) f.shapes.push_back(X(inner, 0.36f, 0.5f, 0.12f));
    return f;
}
FlagDesign With(FlagDesign f, std::vector<Shape> more) {
    for (auto& s : more) f.shapes.push_back(s);
    return f;
}

// The list keeps the order of the calls below. Codes must differ, since main() names each picture
// after its code and a second one would replace the first.
std::vector<FlagDesign> Build() {
    std::vector<FlagDesign> d;
    // Stripes with a canton.
    FlagDesign us = H("US", {kRed, kWhite, kRed, kWhite, kRed, kWhite, kRed, kWhite, kRed, kWhite, kRed, kWhite, kRed});
    us.shapes.push_back(R(Rgb{60, 59, 110}, 0, 0, 0.4f, 7.0f / 13));
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 5; ++col)
            us.shapes.push_back(D(kWhite, 0.05f + col * 0.075f, 0.07f + row * 0.12f, 0.022f));
    d.push_back(us);
    FlagDesign gr = H("GR", {kBlue, kWhite, kBlue, kWhite, kBlue, kWhite, kBlue, kWhite, kBlue});
    // The blue canton must come first to hide the white stripes behind it. The white bars then
    // cross at its middle, (0.185, 2.5/9), and are equally thick on a 3:2 picture: 0.074 of the
    // width and 1/9 of the height.
    gr.shapes.push_back(R(kBlue, 0, 0, 0.37f, 5.0f / 9));
    gr.shapes.push_back(R(kWhite, 0.148f, 0, 0.222f, 5.0f / 9));
    gr.shapes.push_back(R(kWhite, 0, 2.0f / 9, 0.37f, 3.0f / 9));
    d.push_back(gr);

    // Tricolours and bands.
    d.push_back(H("DE", {kBlack, kRed, Rgb{255, 206, 0}}));
    d.push_back(V("FR", {Rgb{0, 35, 149}, kWhite, Rgb{237, 41, 57}}));
    d.push_back(V("IT", {Rgb{0, 146, 70}, kWhite, Rgb{206, 43, 55}}));
    d.push_back(V("BE", {kBlack, Rgb{253, 218, 36}, Rgb{239, 51, 64}}));
    d.push_back(V("RO", {Rgb{0, 43, 127}, kYellow, kRed}));
    d.push_back(H("RU", {kWhite, Rgb{0, 57, 166}, Rgb{213, 43, 30}}));
    d.push_back(H("BG", {kWhite, Rgb{0, 150, 110}, Rgb{214, 38, 18}}));
    d.push_back(H("HU", {Rgb{206, 41, 57}, kWhite, Rgb{71, 112, 80}}));
    d.push_back(H("EE", {Rgb{0, 114, 206}, kBlack, kWhite}));
    d.push_back(H("LT", {Rgb{253, 185, 19}, Rgb{0, 106, 68}, Rgb{193, 39, 45}}));
    d.push_back(H("ID", {kRed, kWhite}));
    d.push_back(H("PL", {kWhite, Rgb{220, 20, 60}}));
    d.push_back(H("UA", {Rgb{0, 87, 183}, Rgb{255, 215, 0}}));
    d.push_back(H("NL", {Rgb{174, 28, 40}, kWhite, Rgb{33, 70, 139}}));
    d.push_back(H("AT", {Rgb{200, 16, 46}, kWhite, Rgb{200, 16, 46}}));
    d.push_back(V("IE", {Rgb{22, 155, 98}, kWhite, kOrange}));
    d.push_back(H("RS", {Rgb{198, 54, 60}, Rgb{12, 64, 118}, kWhite}));
    // The disc has the red of the lowest band, so from y = 2/3 down to its rim at 0.72 the two run
    // together.
    d.push_back(With(H("SK", {kWhite, Rgb{11, 78, 162}, Rgb{238, 28, 37}}), {D(Rgb{238, 28, 37}, 0.33f, 0.5f, 0.22f)}));
    d.push_back(With(H("SI", {kWhite, Rgb{0, 93, 164}, Rgb{237, 28, 36}}), {D(Rgb{0, 93, 164}, 0.3f, 0.38f, 0.14f)}));
    d.push_back(FlagDesign{"LV", Rgb{158, 48, 57}, {R(kWhite, 0, 0.4f, 1, 0.6f)}});
    // Six equal slices with the middle colour twice give heights of 1:1:2:1:1; ES and BY below use
    // the same trick.
    d.push_back(H("TH", {Rgb{165, 25, 49}, kWhite, Rgb{45, 42, 74}, Rgb{45, 42, 74}, kWhite, Rgb{165, 25, 49}}));
    d.push_back(H("ES", {Rgb{170, 21, 27}, Rgb{241, 191, 0}, Rgb{241, 191, 0}, Rgb{170, 21, 27}}));
    FlagDesign by = H("BY", {Rgb{200, 49, 62}, Rgb{200, 49, 62}, Rgb{67, 176, 42}});
    by.shapes.push_back(R(kWhite, 0, 0, 0.09f, 1));
    d.push_back(by);
    FlagDesign pt = V("PT", {Rgb{0, 102, 0}, Rgb{0, 102, 0}, Rgb{255, 0, 0}, Rgb{255, 0, 0}, Rgb{255, 0, 0}});
    pt.shapes.push_back(D(Rgb{255, 204, 0}, 0.4f, 0.5f, 0.22f));
    d.push_back(pt);

    // Nordic crosses.
    d.push_back(Nordic("DK", Rgb{200, 16, 46}, kWhite));
    d.push_back(Nordic("SE", Rgb{0, 106, 167}, Rgb{254, 204, 0}));
    d.push_back(Nordic("FI", kWhite, Rgb{0, 47, 108}));
    d.push_back(Nordic("NO", Rgb{186, 12, 47}, kWhite, Rgb{0, 32, 91}, true));
    d.push_back(Nordic("IS", Rgb{2, 82, 156}, kWhite, Rgb{220, 30, 53}, true));
    d.push_back(Nordic("FO", kWhite, Rgb{0, 101, 189}, Rgb{239, 48, 62}, true));
    d.push_back(FlagDesign{"CH", Rgb{218, 41, 28}, {R(kWhite, 0.42f, 0.2f, 0.58f, 0.8f), R(kWhite, 0.3f, 0.41f, 0.7f, 0.59f)}});
    d.push_back(FlagDesign{"GB", Rgb{1, 33, 105}, {X(kWhite, 0.5f, 0.5f, 0.34f), X(Rgb{200, 16, 46}, 0.5f, 0.5f, 0.2f)}});

    // Discs.
    d.push_back(FlagDesign{"JP", kWhite, {D(Rgb{188, 0, 45}, 0.5f, 0.5f, 0.3f)}});
    d.push_back(FlagDesign{"KR", kWhite, {D(Rgb{205, 46, 58}, 0.5f, 0.5f, 0.25f), R(kBlack, 0.12f, 0.15f, 0.2f, 0.35f),
                                          R(kBlack, 0.8f, 0.65f, 0.88f, 0.85f), R(kBlack, 0.8f, 0.15f, 0.88f, 0.35f),
                                          R(kBlack, 0.12f, 0.65f, 0.2f, 0.85f)}});
    // The second disc repeats the field colour and cuts the first into a crescent, so the two
    // colours must change together. Its centre lies 0.04 widths further right, 0.06 heights at
    // 3:2, so it reaches 0.26 against the first radius of 0.25 and the crescent opens.
    d.push_back(FlagDesign{"TR", Rgb{227, 10, 23}, {D(kWhite, 0.38f, 0.5f, 0.25f), D(Rgb{227, 10, 23}, 0.42f, 0.5f, 0.2f),
                                                    D(kWhite, 0.6f, 0.5f, 0.07f)}});
    d.push_back(FlagDesign{"VN", Rgb{218, 37, 29}, {D(Rgb{255, 255, 0}, 0.5f, 0.5f, 0.22f)}});
    d.push_back(FlagDesign{"CN", Rgb{238, 28, 37}, {D(Rgb{255, 255, 0}, 0.17f, 0.27f, 0.15f), D(Rgb{255, 255, 0}, 0.33f, 0.1f, 0.04f),
                                                    D(Rgb{255, 255, 0}, 0.4f, 0.22f, 0.04f), D(Rgb{255, 255, 0}, 0.4f, 0.37f, 0.04f),
                                                    D(Rgb{255, 255, 0}, 0.33f, 0.48f, 0.04f)}});
    d.push_back(FlagDesign{"IN", kWhite, {R(Rgb{255, 153, 51}, 0, 0, 1, 1.0f / 3), R(Rgb{19, 136, 8}, 0, 2.0f / 3, 1, 1),
                                          D(Rgb{0, 0, 128}, 0.5f, 0.5f, 0.13f), D(kWhite, 0.5f, 0.5f, 0.1f),
                                          D(Rgb{0, 0, 128}, 0.5f, 0.5f, 0.03f)}});
    d.push_back(FlagDesign{"BR", Rgb{0, 156, 59}, {T(Rgb{255, 223, 0}, 0.08f, 0.5f, 0.5f, 0.1f, 0.92f, 0.5f),
                                                   T(Rgb{255, 223, 0}, 0.08f, 0.5f, 0.5f, 0.9f, 0.92f, 0.5f),
                                                   D(Rgb{0, 39, 118}, 0.5f, 0.5f, 0.25f)}});
    d.push_back(FlagDesign{"CA", kWhite, {R(Rgb{216, 6, 33}, 0, 0, 0.25f, 1), R(Rgb{216, 6, 33}, 0.75f, 0, 1, 1),
                                          T(Rgb{216, 6, 33}, 0.5f, 0.2f, 0.38f, 0.68f, 0.62f, 0.68f),
                                          R(Rgb{216, 6, 33}, 0.48f, 0.6f, 0.52f, 0.82f)}});

    // Triangles at the hoist and other shapes.
    d.push_back(With(H("CZ", {kWhite, Rgb{215, 20, 26}}), {T(Rgb{17, 69, 126}, 0, 0, 0.5f, 0.5f, 0, 1)}));
    FlagDesign za = H("ZA", {Rgb{224, 60, 49}, kWhite, Rgb{0, 35, 149}});
    // Assigning replaces the bands H() made; only its red field is kept. Wide shapes go before
    // narrow ones so that rims of the lower ones stay visible: white from 0.33 to 0.67 under green
    // from 0.4 to 0.6 shows 0.07 on either side.
    za.shapes = {R(Rgb{0, 35, 149}, 0, 0.5f, 1, 1), R(kWhite, 0, 0.33f, 1, 0.67f), R(Rgb{0, 122, 77}, 0, 0.4f, 1, 0.6f),
                 T(kWhite, 0, 0.0f, 0.45f, 0.5f, 0, 1), T(Rgb{0, 122, 77}, 0, 0.08f, 0.4f, 0.5f, 0, 0.92f),
                 T(Rgb{255, 182, 18}, 0, 0.2f, 0.28f, 0.5f, 0, 0.8f), T(kBlack, 0, 0.28f, 0.21f, 0.5f, 0, 0.72f)};
    d.push_back(za);
    d.push_back(FlagDesign{"SA", Rgb{0, 108, 53}, {R(kWhite, 0.2f, 0.3f, 0.8f, 0.5f), R(kWhite, 0.25f, 0.62f, 0.75f, 0.66f)}});
    d.push_back(FlagDesign{"IL", kWhite, {R(Rgb{0, 56, 184}, 0, 0.1f, 1, 0.24f), R(Rgb{0, 56, 184}, 0, 0.76f, 1, 0.9f),
                                          T(Rgb{0, 56, 184}, 0.5f, 0.3f, 0.4f, 0.6f, 0.6f, 0.6f),
                                          T(Rgb{0, 56, 184}, 0.5f, 0.7f, 0.4f, 0.4f, 0.6f, 0.4f),
                                          T(kWhite, 0.5f, 0.36f, 0.44f, 0.56f, 0.56f, 0.56f),
                                          T(kWhite, 0.5f, 0.64f, 0.44f, 0.44f, 0.56f, 0.44f)}});
    d.push_back(FlagDesign{"MX", kWhite, {R(Rgb{0, 104, 71}, 0, 0, 1.0f / 3, 1), R(Rgb{206, 17, 38}, 2.0f / 3, 0, 1, 1),
                                          D(Rgb{140, 90, 40}, 0.5f, 0.5f, 0.13f)}});
    // Both white bars come before both red ones, or white would cut the red cross at its centre.
    d.push_back(FlagDesign{"AU", Rgb{0, 0, 139}, {R(kWhite, 0, 0.2f, 0.5f, 0.3f), R(kWhite, 0.2f, 0, 0.3f, 0.5f),
                                                  R(kRed, 0, 0.22f, 0.5f, 0.28f), R(kRed, 0.22f, 0, 0.28f, 0.5f),
                                                  D(kWhite, 0.25f, 0.75f, 0.1f), D(kWhite, 0.75f, 0.2f, 0.05f),
                                                  D(kWhite, 0.85f, 0.45f, 0.05f), D(kWhite, 0.75f, 0.8f, 0.05f)}});
    return d;
}

} // namespace

const std::vector<FlagDesign>& Designs() {
    // Built on the first call, with C++ guarding against two threads doing it at once. Later calls
    // return the same vector, so the reference stays valid until the program ends.
    static const std::vector<FlagDesign> designs = Build();
    return designs;
}

} // namespace flaggen
