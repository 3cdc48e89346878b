// Drawing of the scene: one drawing routine, run on an SVG surface and on
// an image surface for the PNG.
#include "picture.h"

#include <cairo-svg.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

using Vec = std::array<double, 3>;

// Dot product; right, up and toward are unit vectors, so dot(p, right) and dot(p, up) are a
// point's screen coordinates before scaling, and dot(p, toward) its nearness to the viewer.
double dot(const Vec& a, const Vec& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// Scales v to unit length; a zero vector is returned unchanged, which lets prepare tell a
// degenerate face by dot(n, n) == 0.
Vec normalized(Vec v) {
    double l = std::sqrt(dot(v, v));
    if (l == 0) return v;
    return {v[0] / l, v[1] / l, v[2] / l};
}

// A view: the screen's right and up directions in scene coordinates (Y up,
// the front seen from -z) and the direction towards the viewer.
struct View {
    // In all four views right, up and toward are mutually orthogonal unit vectors, so the
    // projection keeps lengths in the screen plane and a sphere's radius can be scaled directly
    // into a circle's.
    Vec right, up, toward;
    const char* label;
    // The three views flagged orthographic share one scale chosen in drawAll; the other view fits
    // its own panel.
    bool orthographic;
};

// Index 0 to 2 give the top, front and right-side views, any other index the axonometric one; the
// label is printed in the panel's top-left corner.
View makeView(int index) {
    switch (index) {
        case 0: return {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}, "dessus (x vers la droite, z vers le haut)", true};
        case 1: return {{1, 0, 0}, {0, 1, 0}, {0, 0, -1}, "face (x vers la droite, y vers le haut)", true};
        case 2: return {{0, 0, 1}, {0, 1, 0}, {1, 0, 0}, "cote droit (z vers la droite, y vers le haut)", true};
        default: {
            // right = (1,0,1)/√2 is orthogonal to toward because 1·1 + 0·0.9 + 1·(−1) = 0; up is
            // the y axis minus its part along toward, then normalized, so it is orthogonal to both
            // and leans towards vertical.
            Vec toward = normalized({1, 0.9, -1});
            Vec right = normalized({1, 0, 1});
            Vec up = {-toward[0] * toward[1], 1 - toward[1] * toward[1], -toward[2] * toward[1]};
            return {right, normalized(up), toward, "axonometrie (de face, a droite, en haut)", false};
        }
    }
}

// Pixels kept at the bottom of the picture for the caption: panelArea shares out only the height
// above it, and drawCaption starts its text there.
const double kCaptionHeight = 112;

// One polygon ready to draw: corners in absolute scene coordinates, the fill colour already
// shaded, and alpha below 1 only for transparent untextured materials.
struct Face {
    std::vector<Vec> points;
    double r, g, b, alpha;
    bool textured;
};

// Corners and index pairs into them, used both for .box boxes from boxShape and for oriented boxes
// built in prepare.
struct Outline {
    std::vector<Vec> corners;
    std::vector<std::pair<int, int>> edges;
};

struct Bounds {
    // Starts inverted, low above high, so the first add sets both ends; empty() stays true until a
    // point is added.
    Vec low{1e300, 1e300, 1e300}, high{-1e300, -1e300, -1e300};
    bool empty() const { return low[0] > high[0]; }
    void add(const Vec& p) {
        for (int a = 0; a < 3; ++a) {
            low[a] = std::min(low[a], p[a]);
            high[a] = std::max(high[a], p[a]);
        }
    }
};

// Everything drawn, in scene coordinates.
struct Drawing {
    std::vector<Face> faces;
    std::vector<Outline> boxes, orientedBoxes;
    std::vector<M3dSphere> spheres;
    Bounds bounds;
    // Tallies read only by the caption; degenerateBoxes counts boxes whose planes enclosed nothing
    // and were left out.
    int quads = 0, triangles = 0, texturedFaces = 0, degenerateBoxes = 0;
};

// Works once for all panels and both surfaces: converts faces to absolute coordinates and shades
// them, turns boxes and oriented boxes into outlines, and grows the bounds from all of their
// corners; spheres widen the bounds only when nothing else did.
Drawing prepare(const M3dScene& scene, const BoxFile* boxes) {
    Drawing d;
    const Vec light = normalized({-0.35, 0.85, -0.45});
    for (const M3dMesh& mesh : scene.meshes) {
        for (const M3dPolygon& p : mesh.polygons) {
            Face f;
            for (int k = 0; k < p.corners; ++k) {
                // readM3d fails on a vertex index outside the mesh, so the index is used here
                // without a check.
                const auto& v = mesh.vertices[p.vertex[k]];
                f.points.push_back({(double)mesh.center[0] + v[0], (double)mesh.center[1] + v[1],
                                    (double)mesh.center[2] + v[2]});
                d.bounds.add(f.points.back());
            }
            (p.corners == 4 ? d.quads : d.triangles)++;
            // A face whose material is -1, a name with no block, is drawn light grey and fully
            // opaque.
            uint32_t color = 0xC0C0C0;
            f.alpha = 1;
            f.textured = false;
            if (p.material >= 0) {
                const M3dMaterial& m = scene.materials[p.material];
                color = m.color;
                f.textured = !m.texture.empty();
                // Transparency fades a face by at most 75%: 127 gives alpha 1 − 0.75·127/255 ≈
                // 0.63, and 255 gives 0.25. Textured faces keep alpha 1 and are hatched instead.
                if (!f.textured && m.transparency) f.alpha = 1 - 0.75 * m.transparency / 255.0;
            }
            d.texturedFaces += f.textured;
            // Newell's normal: sound for quads that are not quite flat
            Vec n{0, 0, 0};
            // Newell's sum over the edges gives a normal whose length is twice the face's area, so
            // a face whose corners lie on one line sums to zero.
            for (size_t k = 0; k < f.points.size(); ++k) {
                const Vec& a = f.points[k];
                const Vec& b = f.points[(k + 1) % f.points.size()];
                n[0] += (a[1] - b[1]) * (a[2] + b[2]);
                n[1] += (a[2] - b[2]) * (a[0] + b[0]);
                n[2] += (a[0] - b[0]) * (a[1] + b[1]);
            }
            n = normalized(n);
            // |n·light| lights both sides alike, whatever the winding; shade runs from 0.4 for a
            // face edge-on to the light up to 1.0, and a zero normal gets a flat 0.6.
            double shade = dot(n, n) == 0 ? 0.6 : 0.4 + 0.6 * std::fabs(dot(n, light));
            // Channels come from 0xRRGGBB: b4503c at shade 0.5 gives r = 180/255·0.5 ≈ 0.35, g ≈
            // 0.16, b ≈ 0.12.
            f.r = ((color >> 16) & 0xFF) / 255.0 * shade;
            f.g = ((color >> 8) & 0xFF) / 255.0 * shade;
            f.b = (color & 0xFF) / 255.0 * shade;
            d.faces.push_back(f);
        }
    }
    if (boxes) {
        for (const BoxRecord& box : boxes->boxes) {
            // A box whose planes enclose nothing comes back without corners; it is counted for the
            // caption and kept out of both the drawing and the bounds.
            BoxShape shape = boxShape(box);
            if (shape.corners.empty()) {
                ++d.degenerateBoxes;
                continue;
            }
            Outline o;
            for (const auto& c : shape.corners) {
                o.corners.push_back(c);
                d.bounds.add(c);
            }
            o.edges = shape.edges;
            d.boxes.push_back(o);
        }
    }
    for (const M3dOrientedBox& b : scene.orientedBoxes) {
        Outline o;
        // Corner k adds halfAxis[i] when bit i of k is set and subtracts it otherwise: corner 0 is
        // the center minus all three half axes, corner 7 the center plus all three.
        for (int k = 0; k < 8; ++k) {
            Vec c;
            for (int a = 0; a < 3; ++a)
                c[a] = b.center[a] + (k & 1 ? 1 : -1) * b.halfAxis[0][a] + (k & 2 ? 1 : -1) * b.halfAxis[1][a] +
                       (k & 4 ? 1 : -1) * b.halfAxis[2][a];
            o.corners.push_back(c);
            d.bounds.add(c);
        }
        // Each corner links to the corner reached by setting one of its clear bits, so each of the
        // 12 edges is listed once, from its lower index: corner 0 gives (0,1), (0,2) and (0,4).
        for (int k = 0; k < 8; ++k)
            for (int bit = 1; bit < 8; bit <<= 1)
                if (!(k & bit)) o.edges.push_back({k, k | bit});
        d.orientedBoxes.push_back(o);
    }
    d.spheres = scene.spheres;
    // Each sphere adds the two points center − radius and center + radius on all three axes at
    // once.
    if (d.bounds.empty())
        for (const M3dSphere& s : d.spheres)
            for (int sign : {-1, 1})
                d.bounds.add({s.center[0] + sign * (double)s.radius, s.center[1] + sign * (double)s.radius,
                              s.center[2] + sign * (double)s.radius});
    // A scene with nothing drawable gets the cube from -1 to 1, so the fitted scales stay finite.
    if (d.bounds.empty()) {
        d.bounds.add({-1, -1, -1});
        d.bounds.add({1, 1, 1});
    }
    return d;
}

// Where a view puts the scene: scale and offset from screen units to pixels.
struct Placement {
    // y subtracts because pixel rows grow downward while the up direction grows upward.
    double scale, x0, y0;  // pixel = x0 + scale * (p . right), y0 - scale * (p . up)
};

// Projects the eight corners of the bounding box onto right and up; for the three axis-aligned
// views this is exactly the bounds' extent on the screen.
void screenExtent(const Bounds& b, const View& v, double& minX, double& maxX, double& minY, double& maxY) {
    minX = minY = 1e300;
    maxX = maxY = -1e300;
    for (int k = 0; k < 8; ++k) {
        Vec c = {k & 1 ? b.high[0] : b.low[0], k & 2 ? b.high[1] : b.low[1], k & 4 ? b.high[2] : b.low[2]};
        double x = dot(c, v.right), y = dot(c, v.up);
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    }
}

const double kPanelMargin = 26;

// Largest scale that fits the projected bounds inside the panel, with 26 pixels of margin on each
// side and 14 more held back vertically; on a 640×464 panel an extent of 20×10 gives min(588/20,
// 398/10) = 29.4. The 1e-9 floor stops a scene flat in one screen direction from dividing by zero,
// and the min then follows the other direction.
double fitScale(const Bounds& b, const View& v, const PanelArea& area) {
    double minX, maxX, minY, maxY;
    screenExtent(b, v, minX, maxX, minY, maxY);
    double w = std::max(maxX - minX, 1e-9), h = std::max(maxY - minY, 1e-9);
    return std::min((area.width - 2 * kPanelMargin) / w, (area.height - 2 * kPanelMargin - 14) / h);
}

Placement place(const Bounds& b, const View& v, const PanelArea& area, double scale) {
    double minX, maxX, minY, maxY;
    screenExtent(b, v, minX, maxX, minY, maxY);
    Placement p;
    p.scale = scale;
    // Centres the projected extent in the panel; the +7 moves it down by half the 14 pixels
    // fitScale held back, so the spare room sits at the top under the label.
    p.x0 = area.x + area.width / 2 - scale * (minX + maxX) / 2;
    p.y0 = area.y + 7 + area.height / 2 + scale * (minY + maxY) / 2;
    return p;
}

void toScreen(const Placement& p, const View& v, const Vec& c, double& x, double& y) {
    x = p.x0 + p.scale * dot(c, v.right);
    y = p.y0 - p.scale * dot(c, v.up);
}

// Every edge of every outline joins one path, stroked once in the colour and width the caller set.
void drawOutlines(cairo_t* cr, const std::vector<Outline>& outlines, const Placement& pl, const View& v) {
    for (const Outline& o : outlines)
        for (const auto& e : o.edges) {
            double x1, y1, x2, y2;
            toScreen(pl, v, o.corners[e.first], x1, y1);
            toScreen(pl, v, o.corners[e.second], x2, y2);
            cairo_move_to(cr, x1, y1);
            cairo_line_to(cr, x2, y2);
        }
    cairo_stroke(cr);
}

// With the shared orthoScale an object keeps one size across the three orthographic panels; the
// axonometric panel is fitted alone.
void drawPanel(cairo_t* cr, const Drawing& d, int index, double orthoScale) {
    View v = makeView(index);
    PanelArea area = panelArea(index);
    double scale = v.orthographic ? orthoScale : fitScale(d.bounds, v, area);
    Placement pl = place(d.bounds, v, area, scale);

    cairo_save(cr);
    // Background and frame inset 4 pixels; the same rectangle then becomes the clip, so faces or
    // volumes that run past the margin stay inside the panel until the restore.
    cairo_rectangle(cr, area.x + 4, area.y + 4, area.width - 8, area.height - 8);
    cairo_set_source_rgb(cr, 0.965, 0.97, 0.975);
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 0.75, 0.77, 0.8);
    cairo_set_line_width(cr, 1);
    cairo_stroke_preserve(cr);
    cairo_clip(cr);

    // the faces from the farthest to the nearest
    std::vector<std::pair<double, int>> order;
    order.reserve(d.faces.size());
    // Painter's order: a face's depth is the mean of its corners along toward, which points at the
    // viewer, so the ascending sort draws the farthest face first and nearer faces cover it.
    for (size_t i = 0; i < d.faces.size(); ++i) {
        double depth = 0;
        for (const Vec& p : d.faces[i].points) depth += dot(p, v.toward);
        order.push_back({depth / d.faces[i].points.size(), (int)i});
    }
    std::stable_sort(order.begin(), order.end());
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    for (const auto& entry : order) {
        const Face& f = d.faces[entry.second];
        double minX = 1e300, maxX = -1e300, minY = 1e300, maxY = -1e300;
        // the face's outline as the current path, and its bounds on the screen
        auto trace = [&]() {
            // Besides building the path, trace records the face's screen box, which bounds the
            // hatch lines.
            for (size_t k = 0; k < f.points.size(); ++k) {
                double x, y;
                toScreen(pl, v, f.points[k], x, y);
                if (k == 0)
                    cairo_move_to(cr, x, y);
                else
                    cairo_line_to(cr, x, y);
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
            cairo_close_path(cr);
        };
        trace();
        cairo_set_source_rgba(cr, f.r, f.g, f.b, f.alpha);
        // fill_preserve keeps the outline as the current path for the hatching clip and for the
        // edge stroke below.
        cairo_fill_preserve(cr);
        if (f.textured) {
            // textured faces are hatched
            cairo_save(cr);
            // Clipping to the face keeps the hatches inside it; new_path then drops the outline so
            // the hatch lines make a path of their own.
            cairo_clip_preserve(cr);
            cairo_new_path(cr);
            cairo_set_source_rgba(cr, 1, 1, 1, 0.55);
            cairo_set_line_width(cr, 1.2);
            // Hatches are the diagonals x + y = s every 6 pixels, each drawn from (s − minY, minY)
            // to (s − maxY, maxY); flooring start to a multiple of 6 lines them up across
            // neighbouring faces, and s runs to maxX + maxY to cover the face's box.
            double start = std::floor((minX + minY) / 6) * 6;
            for (double s = start; s <= maxX + maxY; s += 6) {
                cairo_move_to(cr, s - minY, minY);
                cairo_line_to(cr, s - maxY, maxY);
            }
            cairo_stroke(cr);
            cairo_restore(cr);
            // The hatch stroke used up the path and the restore does not bring it back, so the
            // outline is traced again for the edge stroke.
            trace();
        }
        // the edges as written: a quad shows four, a triangle three
        cairo_set_source_rgba(cr, f.r * 0.45, f.g * 0.45, f.b * 0.45, std::min(1.0, f.alpha + 0.2));
        cairo_set_line_width(cr, 0.7);
        cairo_stroke(cr);
    }

    // collision volumes over the faces
    const double sphereDash[] = {4, 3};
    // A radius r becomes r·scale pixels because the projection keeps lengths; leaves are solid,
    // inner nodes dashed and fainter, so each sphere is stroked alone with its own style.
    for (const M3dSphere& s : d.spheres) {
        double x, y;
        toScreen(pl, v, {(double)s.center[0], (double)s.center[1], (double)s.center[2]}, x, y);
        cairo_new_sub_path(cr);
        cairo_arc(cr, x, y, s.radius * scale, 0, 2 * M_PI);
        if (s.leaf) {
            cairo_set_source_rgba(cr, 0.1, 0.35, 0.85, 0.8);
            cairo_set_line_width(cr, 1.1);
            cairo_set_dash(cr, nullptr, 0, 0);
        } else {
            cairo_set_source_rgba(cr, 0.1, 0.35, 0.85, 0.45);
            cairo_set_line_width(cr, 0.9);
            cairo_set_dash(cr, sphereDash, 2, 0);
        }
        cairo_stroke(cr);
    }
    // Clearing the dash here keeps an inner node's dash from carrying over to the box outlines.
    cairo_set_dash(cr, nullptr, 0, 0);
    cairo_set_source_rgba(cr, 0.95, 0.55, 0.05, 0.95);
    cairo_set_line_width(cr, 1.4);
    // Oriented boxes go first so the red .box outlines lie on top where both meet.
    drawOutlines(cr, d.orientedBoxes, pl, v);
    cairo_set_source_rgba(cr, 0.85, 0.1, 0.15, 0.95);
    cairo_set_line_width(cr, 1.6);
    drawOutlines(cr, d.boxes, pl, v);

    // the axes of the view, in a corner
    double ax = area.x + 22, ay = area.y + area.height - 22;
    // The axes' glyph sits 22 pixels in from the panel's bottom-left corner.
    const char* names[3] = {"x", "y", "z"};
    for (int a = 0; a < 3; ++a) {
        Vec unit{0, 0, 0};
        unit[a] = 1;
        // dy is negated because screen y grows downward; an axis whose projection is shorter than
        // 0.2 points nearly at the viewer and is skipped, which in each orthographic view is the
        // axis along toward, projected to zero.
        double dx = dot(unit, v.right), dy = -dot(unit, v.up);
        if (std::hypot(dx, dy) < 0.2) continue;  // seen end on
        cairo_set_source_rgb(cr, 0.35, 0.35, 0.4);
        cairo_set_line_width(cr, 1.2);
        cairo_move_to(cr, ax, ay);
        cairo_line_to(cr, ax + 18 * dx, ay + 18 * dy);
        cairo_stroke(cr);
        // The name goes 24 pixels along the axis, shifted by (−3, +4) to sit roughly centred on
        // the axis' end.
        cairo_move_to(cr, ax + 24 * dx - 3, ay + 24 * dy + 4);
        cairo_set_font_size(cr, 11);
        cairo_show_text(cr, names[a]);
    }
    // Ends the panel's clip, so the label below is drawn unclipped, and brings back the font size
    // set before the axes' 11 points.
    cairo_restore(cr);

    cairo_set_source_rgb(cr, 0.15, 0.15, 0.2);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, 13);
    cairo_move_to(cr, area.x + 14, area.y + 22);
    cairo_show_text(cr, v.label);
    // Back to the normal weight so later text is not bold; the size stays 13 until drawCaption
    // sets its own.
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
}

// A count and its noun, singular for 0 and 1 as French has it.
std::string count(size_t n, const char* singular, const char* plural) {
    // count(2, "face", "faces") gives "2 faces"; count(0, ...) and count(1, ...) take the
    // singular.
    return std::to_string(n) + " " + (n > 1 ? plural : singular);
}

// Rounds to a whole number for the caption: 4.6 gives "5".
std::string number(double v) {
    char buf[32];
    snprintf(buf, sizeof buf, "%.0f", v);
    return buf;
}

// Draws one legend sample, 22×12 pixels with its bottom 2 pixels below the baseline y, then its
// text 28 pixels to the right, and moves x past the text and 24 more pixels so the next call
// continues the row. kind 0 is a textured face, 1 a .box box, 2 an oriented box, any other a
// sphere, each in drawPanel's colours.
void swatch(cairo_t* cr, double& x, double y, int kind, const char* text) {
    cairo_save(cr);
    cairo_rectangle(cr, x, y - 10, 22, 12);
    switch (kind) {
        case 0:  // textured face
            cairo_set_source_rgb(cr, 0.55, 0.45, 0.35);
            cairo_fill_preserve(cr);
            cairo_clip_preserve(cr);
            cairo_new_path(cr);
            cairo_set_source_rgba(cr, 1, 1, 1, 0.55);
            cairo_set_line_width(cr, 1.2);
            // The same 45° hatching as textured faces: each line runs from (s + 12, y − 10) down
            // to (s, y + 2), one every 6 pixels across the swatch.
            for (double s = x - 12; s < x + 34; s += 6) {
                cairo_move_to(cr, s + 12, y - 10);
                cairo_line_to(cr, s, y + 2);
            }
            cairo_stroke(cr);
            break;
        case 1:
            cairo_set_source_rgb(cr, 0.85, 0.1, 0.15);
            cairo_set_line_width(cr, 1.6);
            cairo_stroke(cr);
            break;
        case 2:
            cairo_set_source_rgb(cr, 0.95, 0.55, 0.05);
            cairo_set_line_width(cr, 1.4);
            cairo_stroke(cr);
            break;
        default:
            // The sphere sample drops the rectangle and strokes a circle centred on it instead.
            cairo_new_path(cr);
            cairo_arc(cr, x + 11, y - 4, 6.5, 0, 2 * M_PI);
            cairo_set_source_rgb(cr, 0.1, 0.35, 0.85);
            cairo_set_line_width(cr, 1.1);
            cairo_stroke(cr);
            break;
    }
    // The restore removes the clip set for kind 0 before the text is drawn.
    cairo_restore(cr);
    cairo_set_source_rgb(cr, 0.2, 0.2, 0.25);
    cairo_move_to(cr, x + 28, y);
    cairo_show_text(cr, text);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, text, &ext);
    x += 28 + ext.x_advance + 24;
}

void drawCaption(cairo_t* cr, const Drawing& d, const M3dScene& scene, const BoxFile* boxes,
                 const std::string& title) {
    // The caption starts at 1040 − 112 = 928: title, counts, bounds and then the legend row, each
    // at a fixed offset below top.
    double top = kPictureHeight - kCaptionHeight;
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.15);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, 16);
    cairo_move_to(cr, 18, top + 24);
    cairo_show_text(cr, title.c_str());
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    // Objects, vertices, faces and materials are counted from the scene; the split into quads,
    // triangles and textured faces, and the boxes left out, come from prepare.
    cairo_set_font_size(cr, 13);
    std::string counts =
        count(scene.meshes.size(), "objet", "objets") + ", " + count(scene.vertexCount(), "sommet", "sommets") + ", " +
        count(scene.polygonCount(), "face", "faces") + " (" + count(d.quads, "quadrangle", "quadrangles") + ", " +
        count(d.triangles, "triangle", "triangles") + ", " + count(d.texturedFaces, "texturee", "texturees") + "), " +
        count(scene.materials.size(), "materiau", "materiaux") + " ; " +
        count(boxes ? boxes->boxes.size() : 0, "boite de collision", "boites de collision") +
        (boxes ? "" : " (pas de .box)") + ", " +
        count(scene.orientedBoxes.size(), "boite orientee", "boites orientees") + ", " +
        count(scene.spheres.size(), "sphere", "spheres");
    // Boxes left out are mentioned only when there are some.
    if (d.degenerateBoxes)
        counts += " ; " + count(d.degenerateBoxes, "boite degeneree non dessinee", "boites degenerees non dessinees");
    cairo_move_to(cr, 18, top + 46);
    cairo_show_text(cr, counts.c_str());
    // The bounds cover faces, boxes and oriented boxes, the spheres only when those are absent, or
    // the fallback −1 to 1 for an empty scene.
    std::string bounds = "bornes, en unites de la scene : x " + number(d.bounds.low[0]) + " a " +
                         number(d.bounds.high[0]) + ", y " + number(d.bounds.low[1]) + " a " +
                         number(d.bounds.high[1]) + ", z " + number(d.bounds.low[2]) + " a " +
                         number(d.bounds.high[2]) + " (y vers le haut)";
    cairo_move_to(cr, 18, top + 66);
    cairo_show_text(cr, bounds.c_str());
    cairo_set_font_size(cr, 12);
    double x = 18;
    swatch(cr, x, top + 92, 0, "face texturee (hachuree)");
    swatch(cr, x, top + 92, 1, "boite de collision (.box)");
    swatch(cr, x, top + 92, 2, "boite orientee (obb_)");
    swatch(cr, x, top + 92, 3, "sphere de l'arbre de collision (pointillee : noeud interne)");
}

void drawAll(cairo_t* cr, const Drawing& d, const M3dScene& scene, const BoxFile* boxes, const std::string& title) {
    // Paints the whole surface white first, since an RGB24 image surface starts out black.
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    double orthoScale = 1e300;
    // The three orthographic views take the smallest of their fitted scales, so each still fits
    // its panel and all share one size.
    for (int i = 0; i < 3; ++i) orthoScale = std::min(orthoScale, fitScale(d.bounds, makeView(i), panelArea(i)));
    for (int i = 0; i < 4; ++i) drawPanel(cr, d, i, orthoScale);
    drawCaption(cr, d, scene, boxes, title);
}

std::string statusText(cairo_status_t status) { return cairo_status_to_string(status); }

}  // namespace

PanelArea panelArea(int view) {
    // top view above the front view, the side view to the right of the
    // front view, the axonometric view in the remaining corner
    double w = kPictureWidth / 2.0, h = (kPictureHeight - kCaptionHeight) / 2.0;
    switch (view) {
        case 0: return {0, 0, w, h};
        case 1: return {0, h, w, h};
        case 2: return {w, h, w, h};
        default: return {w, 0, w, h};
    }
}

// Prepares the drawing once and renders it on each surface asked for; the SVG comes first, and a
// failure there returns before any PNG is made.
int drawPicture(const M3dScene& scene, const BoxFile* boxes, const std::string& title, const std::string& svgPath,
                const std::string& pngPath, std::string& error) {
    Drawing d = prepare(scene, boxes);
    if (!svgPath.empty()) {
        cairo_surface_t* surface = cairo_svg_surface_create(svgPath.c_str(), kPictureWidth, kPictureHeight);
        cairo_t* cr = cairo_create(surface);
        drawAll(cr, d, scene, boxes, title);
        // Drawing errors are kept in the context's status; finishing the surface flushes the SVG
        // file, so a write failure shows only in the surface status read after it.
        cairo_status_t status = cairo_status(cr);
        cairo_destroy(cr);
        cairo_surface_finish(surface);
        if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_status(surface);
        cairo_surface_destroy(surface);
        if (status != CAIRO_STATUS_SUCCESS) {
            error = svgPath + " : " + statusText(status);
            // A failed output is deleted so no partial picture is left on disk.
            remove(svgPath.c_str());
            return -1;
        }
    }
    if (!pngPath.empty()) {
        // RGB24 keeps no alpha, so transparent faces end up blended over drawAll's white
        // background.
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kPictureWidth, kPictureHeight);
        cairo_t* cr = cairo_create(surface);
        drawAll(cr, d, scene, boxes, title);
        cairo_status_t status = cairo_status(cr);
        cairo_destroy(cr);
        // The PNG is written only when drawing succeeded; the returned status covers a file that
        // cannot be opened or written.
        if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_write_to_png(surface, pngPath.c_str());
        cairo_surface_destroy(surface);
        if (status != CAIRO_STATUS_SUCCESS) {
            error = pngPath + " : " + statusText(status);
            remove(pngPath.c_str());
            return -1;
        }
    }
    return 0;
}
