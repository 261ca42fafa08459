// Frames, PNG decoding and writing, and the decoded images kept while the texture cache holds
// their names.
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <list>
#include <unordered_map>

#include "eng/assets.h"
#include "eng/director.h"
#include "eng/log.h"
#include "png_quiet.h"
#include "render_internal.h"

namespace eng {

using render::Image;
using render::ImagePtr;

// Turns asset names into premultiplied pictures, and frames into PNG files and back. imageOf()
// looks a name up in a cache with a byte budget, decodes the file on a miss and keeps failures as
// null entries; placeholderOf() builds flat boxes in a second cache that survives a change of
// pack. decodePng() yields straight colours, so both its callers premultiply them, while
// writePng() goes back to straight ones through Frame::pixel(). Both caches are reached through
// decoded(), and even a lookup reorders them.
Frame::Frame(int w, int h, Color4B fill) : width(std::max(0, w)), height(std::max(0, h)) {
    // A negative side is 0 by now, so such a frame holds no pixels. The cast makes the product
    // size_t rather than int.
    pixels.resize(static_cast<size_t>(width) * height);
    clear(fill);
}

void Frame::clear(Color4B c) {
    render::fillPixels(pixels.data(), pixels.size(), render::premultiplied(c.r, c.g, c.b, c.a));
}

// Takes the stored premultiplied value back to a straight colour. Outside the frame, and where
// alpha is 0, the answer is transparent black, which also keeps the division below away from zero.
Color4B Frame::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return Color4B{0, 0, 0, 0};
    const uint32_t p = pixels[static_cast<size_t>(y) * width + x];
    const unsigned a = p >> 24;
    if (a == 0) return Color4B{0, 0, 0, 0};
    // Divides by alpha with rounding. Red 200 at alpha 128 is stored as 100 and comes back as (100
    // * 255 + 64) / 128 = 199, so a round trip can be off by one. The cap covers a channel larger
    // than its alpha.
    auto straight = [a](unsigned c) { return static_cast<uint8_t>(std::min(255u, (c * 255 + a / 2) / a)); };
    return Color4B{straight(p & 0xFF), straight((p >> 8) & 0xFF), straight((p >> 16) & 0xFF), static_cast<uint8_t>(a)};
}

Color4B Frame::atDesign(Vec2 design) const {
    const Size fs = director().frameSize();
    const Vec2 v = director().designToView(design);
    // The director maps to its own frame size; a frame of another size scales along.
    const double sx = fs.width > 0 ? width / static_cast<double>(fs.width) : 1;
    const double sy = fs.height > 0 ? height / static_cast<double>(fs.height) : 1;
    // floor, not a plain cast: -0.5 must become -1 and miss the frame, where truncation would give
    // 0 and read the edge pixel.
    return pixel(static_cast<int>(std::floor(v.x * sx)), static_cast<int>(std::floor(v.y * sy)));
}

namespace {

// The straight RGBA rows of a PNG file, or false.
bool decodePng(const std::string& path, int& w, int& h, std::vector<uint32_t>& out) {
    png_image img{};
    // libpng's simplified API refuses a png_image whose version field is not set.
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&img, path.c_str())) return false;
    img.format = PNG_FORMAT_RGBA;
    const auto most = static_cast<png_uint_32>(kMaxImageSide);
    // The header alone has been read here, so an oversized picture is turned away before memory
    // for its pixels is allocated.
    if (img.width == 0 || img.height == 0 || img.width > most || img.height > most) {
        png_image_free(&img);
        return false;
    }
    out.assign(static_cast<size_t>(img.width) * img.height, 0);
    // Row stride 0 asks libpng for tightly packed rows, which is the layout out was sized for.
    if (!png_image_finish_read(&img, nullptr, out.data(), 0, nullptr)) {
        png_image_free(&img);
        return false;
    }
    w = static_cast<int>(img.width);
    h = static_cast<int>(img.height);
    return true;
}

// Writes the rows through libpng; false when libpng gives up.
bool writeRows(png_structp png, png_infop info, FILE* file, const Frame& f, const std::vector<uint8_t>& rgba) {
    // An error in one of the libpng calls below jumps back here with a nonzero value. The jump
    // runs no destructors, so buffers and handles belong to the caller and this function must not
    // create objects that need cleaning up.
    if (setjmp(png_jmpbuf(png))) return false;
    png_init_io(png, file);
    png_set_compression_level(png, 6);
    png_set_IHDR(png, info, static_cast<png_uint_32>(f.width), static_cast<png_uint_32>(f.height), 8,
                 PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < f.height; ++y)
        png_write_row(png, const_cast<png_bytep>(&rgba[static_cast<size_t>(y) * f.width * 4]));
    png_write_end(png, nullptr);
    return true;
}

// Images by name within a budget of bytes: the least recently used go first once the pixels
// kept pass it (the newest always stays). Entries without an image cost nothing.
class ImageCache {
public:
    explicit ImageCache(size_t budget) : budget_(budget) {}

    // The entry for key, now the most recently used; null when there is none.
    const ImagePtr* find(const std::string& key) {
        auto it = entries_.find(key);
        if (it == entries_.end()) return nullptr;
        // splice relinks the list node without copying it, so the iterator kept in the entry stays
        // valid.
        order_.splice(order_.begin(), order_, it->second.use);
        return &it->second.img;
    }
    void put(const std::string& key, ImagePtr img) {
        // Removing an old entry first takes its bytes off the total and its name off the list;
        // otherwise a repeated key would be counted twice.
        erase(key);
        order_.push_front(key);
        // Must come before the move in the next statement, which leaves img null and would count
        // as 0 bytes.
        bytes_ += bytesOf(img);
        entries_.emplace(key, Entry{std::move(img), order_.begin()});
        while ((bytes_ > budget_ || entries_.size() > kMaxEntries) && order_.size() > 1) erase(order_.back());
    }
    // key may be a reference to the string inside order_, as when put() evicts. It is therefore
    // read just for the lookup, and the map entry goes by iterator after the list node is gone.
    void erase(const std::string& key) {
        auto it = entries_.find(key);
        if (it == entries_.end()) return;
        bytes_ -= bytesOf(it->second.img);
        order_.erase(it->second.use);
        entries_.erase(it);
    }
    void clear() {
        entries_.clear();
        order_.clear();
        bytes_ = 0;
    }
    size_t bytes() const { return bytes_; }
    int images() const {
        int n = 0;
        for (const auto& [key, e] : entries_) n += e.img != nullptr;
        return n;
    }

private:
    // Null images weigh 0 bytes and would never reach the budget, so the number of entries has a
    // limit of its own.
    static constexpr size_t kMaxEntries = 16384;
    static size_t bytesOf(const ImagePtr& img) { return img ? img->pixels.size() * sizeof(uint32_t) : 0; }
    struct Entry {
        ImagePtr img;
        // This entry's place in order_, which lets find() and erase() reach it without searching
        // the list.
        std::list<std::string>::iterator use;
    };
    std::unordered_map<std::string, Entry> entries_;
    std::list<std::string> order_;   // most recently used first
    size_t bytes_ = 0, budget_;
};

// Placeholders are flat boxes drawn stretched, so a bigger one adds nothing but bytes.
constexpr int kMaxPlaceholderSide = 2048;

struct Decoded {
    ImageCache byName{kDecodedImageBudget};   // null: the file is missing or unreadable
    ImageCache placeholders{kPlaceholderBudget};
    std::string root;
};

Decoded& decoded() {
    static auto* d = new Decoded;   // never destroyed: nodes may draw during static teardown
    return *d;
}

}  // namespace

namespace render {

ImagePtr imageOf(const std::string& name) {
    Decoded& d = decoded();
    // Names are relative to the pack, so the same name may mean another file after the root
    // changes. Placeholders depend on name and size alone and stay.
    if (d.root != assets().root()) {   // another pack: nothing decoded so far holds
        d.byName.clear();
        d.root = assets().root();
    }
    if (const ImagePtr* kept = d.byName.find(name)) {
        // The texture cache decides how long a decoded image lives (within the budget).
        if (!*kept || textureCache().isCached(name)) return *kept;
        d.byName.erase(name);
    }
    ImagePtr result;
    int w = 0, h = 0;
    std::vector<uint32_t> px;
    if (assets().fileExists(name) && decodePng(assets().fullPath(name), w, h, px)) {
        auto img = std::make_shared<Image>();
        img->width = w, img->height = h;
        bool opaque = true;
        // Opaque texels skip the multiplication because scaling by 255 / 255 changes nothing. One
        // texel below 255 is enough to rule out the plain row copy in imageRow().
        for (uint32_t& p : px) {
            const unsigned a = p >> 24;
            if (a != 255) {
                opaque = false;
                p = premultiplied(p & 0xFF, (p >> 8) & 0xFF, (p >> 16) & 0xFF, a);
            }
        }
        img->pixels = std::move(px);
        img->opaque = opaque;
        result = std::move(img);
        // Tells the texture cache about the name, since the check above keeps a decoded image just
        // as long as that cache reports it.
        textureCache().touch(name);
    } else if (assets().fileExists(name)) {
        notice("render", "cannot decode image %s: drawn as a flat box", assets().fullPath(name).c_str());
    }
    // Failures are stored too, which also limits the notice to once per stored entry.
    d.byName.put(name, result);
    return result;
}

ImagePtr placeholderOf(const std::string& name, int width, int height) {
    // Clamping before the key is built lets all oversized requests for a name share one box, and
    // makes a size of 0 or less a box of 1.
    width = std::clamp(width, 1, kMaxPlaceholderSide), height = std::clamp(height, 1, kMaxPlaceholderSide);
    Decoded& d = decoded();
    const std::string key = name + "\n" + std::to_string(width) + "x" + std::to_string(height);
    if (const ImagePtr* kept = d.placeholders.find(key)) return *kept;
    // The colour comes from a hash of the name's bytes, so a name keeps its colour from run to
    // run.
    uint32_t hsh = 2166136261u;
    for (unsigned char c : name) hsh = (hsh ^ c) * 16777619u;
    // Each channel lands in 64..239, since the remainder is at most 175. The edge below is three
    // fifths of that, 38..143, and so darker.
    const unsigned r = 64 + hsh % 176, g = 64 + (hsh >> 8) % 176, b = 64 + (hsh >> 16) % 176;
    auto img = std::make_shared<Image>();
    img->width = width, img->height = height, img->opaque = true;
    img->pixels.assign(static_cast<size_t>(width) * height, pack(r, g, b, 255));
    const uint32_t edge = pack(r * 3 / 5, g * 3 / 5, b * 3 / 5, 255);
    for (int y = 0; y < height; ++y) {
        uint32_t* row = &img->pixels[static_cast<size_t>(y) * width];
        // The border is two pixels thick; a box up to 4 pixels high is all border.
        if (y < 2 || y >= height - 2) {
            std::fill(row, row + width, edge);
            continue;
        }
        // On a very narrow box these columns repeat or fall outside: width 1 gives 0, 1, -1, 0,
        // hence the range check.
        for (int x : {0, 1, width - 2, width - 1})
            if (x >= 0 && x < width) row[x] = edge;
    }
    d.placeholders.put(key, img);
    return img;
}

}  // namespace render

int decodedImageCount() { return decoded().byName.images(); }
size_t decodedImageBytes() { return decoded().byName.bytes(); }
size_t placeholderBytes() { return decoded().placeholders.bytes(); }

// Releases the caches' references only; a picture still held through an ImagePtr elsewhere lives
// on until that is dropped.
void dropDecodedImages() {
    decoded().byName.clear();
    decoded().placeholders.clear();
}

bool writePng(const Frame& f, const std::string& path, std::string* why) {
    if (f.width <= 0 || f.height <= 0) {
        if (why) *why = "an empty frame";
        return false;
    }
    // PNG stores straight alpha, so the pixels are converted into a separate byte buffer in R, G,
    // B, A order.
    std::vector<uint8_t> rgba(static_cast<size_t>(f.width) * f.height * 4);
    for (int y = 0; y < f.height; ++y)
        for (int x = 0; x < f.width; ++x) {
            const Color4B c = f.pixel(x, y);
            uint8_t* q = &rgba[(static_cast<size_t>(y) * f.width + x) * 4];
            q[0] = c.r, q[1] = c.g, q[2] = c.b, q[3] = c.a;
        }
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        if (why) *why = path + ": cannot open for writing";
        return false;
    }
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, detail::pngQuietError, detail::pngQuietWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    const bool ok = png && info && writeRows(png, info, file, f, rgba);
    // Runs after success and failure alike, and copes with png made but info not.
    if (png) png_destroy_write_struct(&png, info ? &info : nullptr);
    // Buffered data may reach the disk only at this point, so a failed close counts as a failed
    // write.
    const bool closed = std::fclose(file) == 0;
    if (!ok || !closed) {
        if (why) *why = path + ": cannot write the PNG";
        return false;
    }
    return true;
}

bool readPng(const std::string& path, Frame& out) {
    int w = 0, h = 0;
    std::vector<uint32_t> px;
    if (!decodePng(path, w, h, px)) return false;
    // out is touched only after decoding has succeeded, so a failed read leaves the caller's frame
    // as it was.
    out.width = w, out.height = h;
    for (uint32_t& p : px) p = render::premultiplied(p & 0xFF, (p >> 8) & 0xFF, (p >> 16) & 0xFF, p >> 24);
    out.pixels = std::move(px);
    return true;
}

bool snapshot(const std::string& path, std::string* why) {
    const Frame f = renderRunningScene();
    return writePng(f, path, why);
}

}  // namespace eng
