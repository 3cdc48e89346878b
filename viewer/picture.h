// The picture of a scene: three orthographic views and one axonometric
// view, drawn with cairo into an SVG and, if asked, a PNG.
#pragma once
#include <string>

#include "m3dfile.h"

constexpr int kPictureWidth = 1280;
constexpr int kPictureHeight = 1040;

// The four views' areas in the picture, in pixels: top, front, side,
// axonometric.
struct PanelArea {
    double x, y, width, height;
};
PanelArea panelArea(int view);

// Draws the scene (and its collision boxes, when boxes is not null) into
// svgPath and pngPath (either may be empty: not written). title names the
// scene in the caption. Returns 0, or -1 with error set.
int drawPicture(const M3dScene& scene, const BoxFile* boxes, const std::string& title, const std::string& svgPath,
                const std::string& pngPath, std::string& error);
