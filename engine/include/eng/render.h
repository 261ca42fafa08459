#pragma once
// Software renderer: draws the running scene (or any node) into an RGBA frame of the window's
// pixel size, and writes frames to PNG files.
//
// The design canvas is stretched to the frame on both axes (exact fit). Images are decoded
// from their PNG files once and kept while the texture cache holds them; an image whose file
// is missing is drawn as a flat box of its size. Everything is integer arithmetic per pixel,
// so the same scene gives the same frame, byte for byte.
//
//   eng::Frame f = eng::renderRunningScene();           // director().frameSize() pixels
//   eng::Color4B c = f.pixel(384, 512);                  // x right, y down from the top
//   eng::writePng(f, "shot.png");
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "eng/geometry.h"

namespace eng {

class Node;

// Pixels top row first, each 4 bytes R, G, B, A in memory, colour premultiplied by alpha
// (an opaque frame reads the same either way). A fresh frame is opaque black.
struct Frame {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;

    Frame() = default;
    Frame(int w, int h, Color4B fill = {0, 0, 0, 255});
    void clear(Color4B c);
    // The pixel at (x, y), straight (not premultiplied); out of the frame: transparent.
    Color4B pixel(int x, int y) const;
    // The pixel under a design-canvas point (y up), with the director's exact-fit mapping.
    Color4B atDesign(Vec2 design) const;
    const uint8_t* bytes() const { return reinterpret_cast<const uint8_t*>(pixels.data()); }
};

// The running scene into a frame of the director's frame size (an empty black frame when no
// scene runs).
Frame renderRunningScene();
void renderRunningScene(Frame& into);        // reuses the frame's buffer; resizes it as needed

// A node and its subtree, where it stands on the canvas, over what the frame holds already.
void renderNode(Node* root, Frame& into);

// Writes the frame as an 8-bit RGBA PNG. False (and why) when the file cannot be written.
bool writePng(const Frame& f, const std::string& path, std::string* why = nullptr);
// Reads a PNG file into a frame (tests compare snapshots with it). False when unreadable.
bool readPng(const std::string& path, Frame& out);

// Renders the running scene and writes it to path.
bool snapshot(const std::string& path, std::string* why = nullptr);

// Decoded images held for drawing (for tests and the texture cache's bookkeeping). Decoded
// images and the placeholders of missing ones are each kept within a budget of bytes, the
// least recently drawn going first; a dropped image is decoded again when it is drawn.
constexpr size_t kDecodedImageBudget = size_t{256} << 20;
constexpr size_t kPlaceholderBudget = size_t{64} << 20;
int decodedImageCount();
size_t decodedImageBytes();
size_t placeholderBytes();
void dropDecodedImages();

}  // namespace eng
