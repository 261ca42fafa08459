#include "writer.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <png.h>
#if ZV_HAVE_SNDFILE
#include <sndfile.h>
#endif

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <pugixml.hpp>
#include <sstream>

namespace assetgen {

namespace fs = std::filesystem;

namespace {

// Free fonts copied under the game's font names. DejaVu's licence allows copying and
// redistributing the unmodified font files.
const char* const kFontSources[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/TTF/DejaVuSans.ttf",
};
const char* const kFontCopyright = "/usr/share/doc/fonts-dejavu-core/copyright";

std::string number(double v) {
    std::ostringstream o;
    o.precision(9);
    o << v;
    return o.str();
}

bool isNumber(const std::string& s) {
    if (s.empty()) return false;
    char* end = nullptr;
    std::strtod(s.c_str(), &end);
    return end && *end == '\0';
}

bool writeText(const fs::path& path, const std::string& text, std::vector<std::string>& errors) {
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    if (!out) {
        errors.push_back(path.string() + ": cannot write");
        return false;
    }
    return true;
}

struct PngFile {
    FILE* f = nullptr;
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~PngFile() {
        if (png) png_destroy_write_struct(&png, info ? &info : nullptr);
        if (f) std::fclose(f);
    }
};

// The caption font: the first free font found, loaded once; null when there is none.
FT_Face captionFace() {
    static FT_Library lib = nullptr;
    static FT_Face face = nullptr;
    static bool tried = false;
    if (tried) return face;
    tried = true;
    if (FT_Init_FreeType(&lib) != 0) return nullptr;
    for (const char* f : kFontSources)
        if (FT_New_Face(lib, f, 0, &face) == 0) return face;
    face = nullptr;
    return nullptr;
}

// Writes text into RGBA rows of w x h, wrapped to the box and centred, in ink.
void drawCaption(std::vector<unsigned char>& rgba, int w, int h, const std::string& text, Rgb ink) {
    FT_Face face = captionFace();
    if (!face || text.empty() || h < 10 || w < 10) return;
    const int px = std::clamp(h / 5, 9, 16);
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(px)) != 0) return;
    const int lineHeight = static_cast<int>(face->size->metrics.height >> 6);
    const int ascender = static_cast<int>(face->size->metrics.ascender >> 6);
    const int room = w - 8;
    // Lines of whole characters that fit the width (ASCII names: one byte a glyph).
    std::vector<std::pair<std::string, int>> lines(1);
    for (char ch : text) {
        if (FT_Load_Char(face, static_cast<unsigned char>(ch), FT_LOAD_DEFAULT) != 0) continue;
        const int adv = static_cast<int>(face->glyph->advance.x >> 6);
        if (lines.back().second + adv > room && !lines.back().first.empty()) lines.emplace_back();
        lines.back().first += ch;
        lines.back().second += adv;
    }
    const int fit = std::max(1, (h - 4) / std::max(1, lineHeight));
    if (static_cast<int>(lines.size()) > fit) lines.resize(static_cast<size_t>(fit));
    int top = (h - static_cast<int>(lines.size()) * lineHeight) / 2;
    for (const auto& [line, width] : lines) {
        int pen = (w - width) / 2;
        for (char ch : line) {
            if (FT_Load_Char(face, static_cast<unsigned char>(ch), FT_LOAD_RENDER) != 0) continue;
            const FT_GlyphSlot g = face->glyph;
            const FT_Bitmap& bm = g->bitmap;
            for (unsigned r = 0; r < bm.rows; ++r) {
                const int y = top + ascender - g->bitmap_top + static_cast<int>(r);
                if (y < 2 || y >= h - 2) continue;
                for (unsigned c = 0; c < bm.width; ++c) {
                    const int x = pen + g->bitmap_left + static_cast<int>(c);
                    const unsigned a = bm.buffer[static_cast<long>(r) * bm.pitch + c];
                    if (x < 2 || x >= w - 2 || a == 0) continue;
                    // Ink over the straight-alpha pixel: the caption stays opaque on a
                    // translucent fill.
                    unsigned char* q = &rgba[(static_cast<size_t>(y) * w + x) * 4];
                    const unsigned under = q[3] * (255 - a), alpha = a * 255 + under;   // in 255ths of 255
                    const unsigned char ic[3] = {ink.r, ink.g, ink.b};
                    for (int k = 0; k < 3; ++k)
                        q[k] = static_cast<unsigned char>((ic[k] * a * 255 + q[k] * under + alpha / 2) / alpha);
                    q[3] = static_cast<unsigned char>((alpha + 127) / 255);
                }
            }
            pen += static_cast<int>(g->advance.x >> 6);
        }
        top += lineHeight;
    }
}

// Pictures about as large as the canvas are backgrounds and stay opaque; the others let what
// lies under them show through their fill.
constexpr int kCanvasWidth = 768, kCanvasHeight = 1024;
bool isBackground(const Image& im) { return im.width * 10 >= kCanvasWidth * 9 && im.height * 10 >= kCanvasHeight * 9; }

// What an image's caption says: its file name without folder and extension.
std::string captionOf(const std::string& name) {
    std::string c = fs::path(name).filename().string();
    const size_t dot = c.rfind('.');
    if (dot != std::string::npos && dot > 0) c.resize(dot);
    return c;
}

}  // namespace

Rgb colourOf(const std::string& name) {
    uint32_t h = 2166136261u;   // FNV-1a
    for (unsigned char c : name) {
        h ^= c;
        h *= 16777619u;
    }
    // Keep the colours away from black so the darker border shows.
    auto channel = [](uint32_t v) { return static_cast<unsigned char>(64 + v % 176); };
    return Rgb{channel(h), channel(h >> 8), channel(h >> 16)};
}

bool writePng(const std::string& path, int width, int height, Rgb fill, std::string& error,
              const std::string& caption, unsigned char fillAlpha) {
    PngFile p;
    p.f = std::fopen(path.c_str(), "wb");
    if (!p.f) {
        error = path + ": cannot open for writing";
        return false;
    }
    p.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!p.png) {
        error = "libpng: out of memory";
        return false;
    }
    p.info = png_create_info_struct(p.png);
    if (!p.info) {
        error = "libpng: out of memory";
        return false;
    }
    const Rgb edge{static_cast<unsigned char>(fill.r * 3 / 5), static_cast<unsigned char>(fill.g * 3 / 5),
                   static_cast<unsigned char>(fill.b * 3 / 5)};
    std::vector<unsigned char> inner(static_cast<size_t>(width) * 4), border(static_cast<size_t>(width) * 4);
    for (int x = 0; x < width; ++x) {
        const bool side = x < 2 || x >= width - 2;
        const Rgb c = side ? edge : fill;
        unsigned char* q = &inner[static_cast<size_t>(x) * 4];
        q[0] = c.r, q[1] = c.g, q[2] = c.b, q[3] = side ? 255 : fillAlpha;
        unsigned char* b = &border[static_cast<size_t>(x) * 4];
        b[0] = edge.r, b[1] = edge.g, b[2] = edge.b, b[3] = 255;
    }
    if (setjmp(png_jmpbuf(p.png))) {
        error = path + ": libpng failed";
        return false;
    }
    png_init_io(p.png, p.f);
    // Solid rows: the fastest settings compress them just as well.
    png_set_compression_level(p.png, 1);
    png_set_filter(p.png, 0, PNG_FILTER_NONE);
    png_set_IHDR(p.png, p.info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(p.png, p.info);
    if (!caption.empty() && captionFace() && height >= 10 && width >= 10) {
        // Dark ink on light boxes, white on dark ones.
        const bool light = fill.r * 299 + fill.g * 587 + fill.b * 114 > 140000;
        const Rgb ink = light ? Rgb{20, 20, 20} : Rgb{250, 250, 250};
        std::vector<unsigned char> rgba(static_cast<size_t>(width) * height * 4);
        for (int y = 0; y < height; ++y) {
            const bool edgeRow = y < 2 || y >= height - 2;
            std::copy_n((edgeRow ? border : inner).data(), static_cast<size_t>(width) * 4, &rgba[static_cast<size_t>(y) * width * 4]);
        }
        drawCaption(rgba, width, height, caption, ink);
        for (int y = 0; y < height; ++y) png_write_row(p.png, &rgba[static_cast<size_t>(y) * width * 4]);
    } else {
        for (int y = 0; y < height; ++y) {
            const bool edgeRow = y < 2 || y >= height - 2;
            png_write_row(p.png, edgeRow ? border.data() : inner.data());
        }
    }
    png_write_end(p.png, nullptr);
    return true;
}

std::string particlePlist(const Particle& p) {
    // Plain defaults, then the table's own settings over them (new keys go at the end).
    std::vector<std::pair<std::string, std::string>> keys = {
        {"duration", number(p.duration)},
        {"maxParticles", "100"},
        {"particleLifespan", "1"},
        {"particleLifespanVariance", "0.2"},
        {"emitterType", "0"},
        {"positionType", "0"},
        {"angle", "90"},
        {"angleVariance", "20"},
        {"speed", "100"},
        {"speedVariance", "20"},
        {"gravityx", "0"},
        {"gravityy", "0"},
        {"sourcePositionVariancex", "0"},
        {"sourcePositionVariancey", "0"},
        {"startParticleSize", "20"},
        {"startParticleSizeVariance", "5"},
        {"finishParticleSize", "10"},
        {"finishParticleSizeVariance", "0"},
        {"startColorRed", "1"},
        {"startColorGreen", "1"},
        {"startColorBlue", "1"},
        {"startColorAlpha", "1"},
        {"finishColorRed", "1"},
        {"finishColorGreen", "1"},
        {"finishColorBlue", "1"},
        {"finishColorAlpha", "0"},
        {"blendFuncSource", "770"},
        {"blendFuncDestination", "771"},
        {"textureFileName", ""},
    };
    for (const auto& [k, v] : p.keys) {
        bool found = false;
        for (auto& kv : keys)
            if (kv.first == k) kv.second = v, found = true;
        if (!found) keys.emplace_back(k, v);
    }
    pugi::xml_document doc;
    auto decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "UTF-8";
    doc.append_child(pugi::node_doctype)
        .set_value("plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\"");
    auto plist = doc.append_child("plist");
    plist.append_attribute("version") = "1.0";
    auto dict = plist.append_child("dict");
    for (const auto& [k, v] : keys) {
        dict.append_child("key").text().set(k.c_str());
        dict.append_child(isNumber(v) ? "real" : "string").text().set(v.c_str());
    }
    std::ostringstream out;
    doc.save(out, "  ");
    return out.str();
}

SkeletonBox skeletonBox(const Skeleton& s) {
    return SkeletonBox{s.width > 0 ? s.width : kDefaultSkeletonWidth, s.height > 0 ? s.height : kDefaultSkeletonHeight};
}

std::vector<SlotPlace> slotPlaces(const Skeleton& s) {
    const SkeletonBox box = skeletonBox(s);
    std::vector<SlotPlace> out(s.slots.size());
    size_t loose = 0;
    for (const auto& slot : s.slots) loose += slot.placed ? 0 : 1;
    // The grid: a band at the top keeps the animation's name clear, cells as near square as
    // the box allows, filled row by row from the top left.
    const double margin = std::min(6.0, box.width / 20), band = box.height >= 120 ? 28 : 0;
    const double gw = box.width - 2 * margin, gh = box.height - band - margin;
    int cols = 1, rows = 1;
    if (loose > 0) {
        cols = std::max(1, static_cast<int>(std::ceil(std::sqrt(loose * gw / std::max(1.0, gh)))));
        cols = std::min<int>(cols, static_cast<int>(loose));
        rows = static_cast<int>((loose + cols - 1) / cols);
    }
    const double cw = gw / cols, ch = gh / rows;
    size_t k = 0;
    for (size_t i = 0; i < s.slots.size(); ++i) {
        const SkeletonSlot& slot = s.slots[i];
        if (slot.placed) {
            out[i] = SlotPlace{slot.x, slot.y, slot.width, slot.height};
            continue;
        }
        const int col = static_cast<int>(k % cols), row = static_cast<int>(k / cols);
        ++k;
        const double left = -box.width / 2 + margin + col * cw, top = box.height - band - row * ch;
        const double w = std::max(1.0, std::floor(cw - 4)), h = std::max(1.0, std::floor(ch - 4));
        out[i] = SlotPlace{std::round(left + cw / 2), std::round(top - ch / 2), w, h};
    }
    return out;
}

namespace {
// Where each slot's region sits on the atlas page: shelves left to right, top to bottom.
struct AtlasLayout {
    int width = 64, height = 64;
    std::vector<std::array<int, 4>> regions;   // x, y, w, h
};
AtlasLayout atlasLayout(const std::vector<SlotPlace>& places) {
    AtlasLayout a;
    for (const auto& p : places) a.width = std::max(a.width, static_cast<int>(std::ceil(p.width)));
    a.width = std::min(4096, std::max(a.width, 1024));
    int x = 0, y = 0, shelf = 0;
    for (const auto& p : places) {
        const int w = std::min(a.width, static_cast<int>(std::ceil(p.width))), h = static_cast<int>(std::ceil(p.height));
        if (x + w > a.width) x = 0, y += shelf, shelf = 0;
        a.regions.push_back({x, y, w, h});
        x += w, shelf = std::max(shelf, h);
    }
    a.height = std::min(4096, std::max(64, y + shelf));
    return a;
}
}  // namespace

std::string skeletonJson(const Skeleton& s) {
    using nlohmann::json;
    const SkeletonBox box = skeletonBox(s);
    const std::vector<SlotPlace> places = slotPlaces(s);
    json j;
    j["skeleton"] = {{"hash", "placeholder"}, {"spine", "3.8.99"}, {"x", -box.width / 2}, {"y", 0},
                     {"width", box.width}, {"height", box.height}, {"images", ""}};
    json bones = json::array({{{"name", "root"}}});
    json slots = json::array();
    json skin = json::object();
    for (size_t i = 0; i < s.slots.size(); ++i) {
        const std::string& name = s.slots[i].name;
        const SlotPlace& p = places[i];
        bones.push_back({{"name", name}, {"parent", "root"}, {"x", p.x}, {"y", p.y}});
        char hex[16];
        std::snprintf(hex, sizeof hex, "ffffff%02x", static_cast<unsigned>(std::lround(s.slots[i].alpha * 255)));
        slots.push_back({{"name", name}, {"bone", name}, {"color", hex}, {"attachment", name}});
        skin[name] = {{name, {{"x", 0}, {"y", 0}, {"width", p.width}, {"height", p.height}}}};
    }
    j["bones"] = bones;
    j["slots"] = slots;
    j["skins"] = json::array({{{"name", "default"}, {"attachments", skin}}});
    json anims = json::object();
    for (const auto& [name, seconds] : s.animations)
        anims[name] = {{"bones", {{"root", {{"rotate", json::array({{{"time", 0}, {"angle", 0}},
                                                                      {{"time", seconds}, {"angle", 0}}})}}}}}};
    j["animations"] = anims;
    return j.dump(1) + "\n";
}

std::string skeletonAtlas(const Skeleton& s) {
    const AtlasLayout a = atlasLayout(slotPlaces(s));
    std::ostringstream o;
    o << "\n" << s.atlas << ".png\nsize: " << a.width << "," << a.height << "\n"
      << "format: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n";
    for (size_t i = 0; i < s.slots.size(); ++i) {
        const auto& r = a.regions[i];
        o << s.slots[i].name << "\n  rotate: false\n  xy: " << r[0] << ", " << r[1] << "\n  size: " << r[2] << ", "
          << r[3] << "\n  orig: " << r[2] << ", " << r[3] << "\n  offset: 0, 0\n  index: -1\n";
    }
    return o.str();
}

std::string soundFileOf(const std::string& name) { return "sounds/" + name + ".wav"; }

bool isDrone(const Sound& s) { return s.seconds >= kDroneSeconds; }

std::vector<short> soundSamples(const Sound& s) {
    const double rate = kSoundRate;
    const size_t n = static_cast<size_t>(std::max(1L, std::lround(s.seconds * rate)));
    std::vector<short> out(n, 0);
    uint32_t h = 2166136261u;   // FNV-1a of the name: each sound its own pitch
    for (unsigned char c : s.name) h = (h ^ c) * 16777619u;
    const double twoPi = 2 * M_PI;
    if (isDrone(s)) {
        // A quiet low hum with a slow swell, faded at both ends so a loop does not click.
        const double f = 45 + h % 40, swell = 0.25 + (h >> 8) % 4 * 0.05;
        const size_t fade = std::min(n / 2, static_cast<size_t>(rate / 20));
        for (size_t i = 0; i < n; ++i) {
            const double t = i / rate;
            double v = 0.6 * std::sin(twoPi * f * t) + 0.3 * std::sin(twoPi * f * 1.5 * t) +
                       0.1 * std::sin(twoPi * f * 2 * t);
            v *= 0.10 * (0.75 + 0.25 * std::sin(twoPi * swell * t));
            if (i < fade) v *= static_cast<double>(i) / fade;
            if (n - i <= fade) v *= static_cast<double>(n - i - 1) / fade;
            out[i] = static_cast<short>(std::lround(v * 32767));
        }
    } else {
        // A short plucked tone on one of 24 semitones from 262 Hz up, then silence to the end.
        const double f = 261.63 * std::pow(2.0, (h % 24) / 12.0);
        const size_t len = std::min(n, static_cast<size_t>(rate * 0.25));
        const size_t attack = std::min(len, static_cast<size_t>(rate / 200));
        for (size_t i = 0; i < len; ++i) {
            const double t = i / rate;
            double v = (0.8 * std::sin(twoPi * f * t) + 0.2 * std::sin(twoPi * f * 2 * t)) * std::exp(-t * 14);
            if (i < attack) v *= static_cast<double>(i) / attack;
            if (len - i <= attack) v *= static_cast<double>(len - i - 1) / attack;
            out[i] = static_cast<short>(std::lround(v * 0.35 * 32767));
        }
    }
    return out;
}

bool writeSound(const std::string& path, const Sound& s, std::string& error) {
#if ZV_HAVE_SNDFILE
    SF_INFO info{};
    info.samplerate = kSoundRate;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!f) {
        error = path + ": " + sf_strerror(nullptr);
        return false;
    }
    const std::vector<short> samples = soundSamples(s);
    const sf_count_t wrote = sf_write_short(f, samples.data(), static_cast<sf_count_t>(samples.size()));
    const int closed = sf_close(f);
    if (wrote != static_cast<sf_count_t>(samples.size()) || closed != 0) {
        error = path + ": cannot write the sound";
        return false;
    }
    return true;
#else
    (void)path, (void)s, (void)error;
    return true;
#endif
}

std::string manifest(const Pack& pack) {
    std::ostringstream o;
    o << "# The placeholder asset pack, generated from assets/tables/*.tsv. Do not edit.\n";
    for (const auto& i : pack.images) o << "image\t" << i.name << '\t' << i.width << '\t' << i.height << '\n';
    for (const auto& s : pack.sounds) o << "sound\t" << s.name << '\t' << number(s.seconds) << '\n';
    for (const auto& p : pack.particles) o << "particle\t" << p.name << '\n';
    for (const auto& s : pack.skeletons) o << "skeleton\t" << s.json << "\natlas\t" << s.atlas << '\n';
    for (const auto& f : pack.fonts) o << "font\t" << f.name << '\n';
    for (const auto& r : pack.ranges) o << "range\t" << r.pattern << '\t' << r.first << '\t' << r.last << '\n';
    return o.str();
}

bool writePack(const Pack& pack, const std::string& outDir, std::vector<std::string>& errors) {
    const fs::path out(outDir);
    std::error_code ec;
    fs::create_directories(out, ec);
    const size_t before = errors.size();
    for (const auto& im : pack.images) {
        const fs::path path = out / im.name;
        fs::create_directories(path.parent_path(), ec);
        std::string err;
        if (!writePng(path.string(), im.width, im.height, colourOf(im.name), err, captionOf(im.name),
                      isBackground(im) ? 255 : kOverlayFillAlpha))
            errors.push_back(err);
    }
#if ZV_HAVE_SNDFILE
    for (const auto& snd : pack.sounds) {
        const fs::path path = out / soundFileOf(snd.name);
        fs::create_directories(path.parent_path(), ec);
        std::string err;
        if (!writeSound(path.string(), snd, err)) errors.push_back(err);
    }
#else
    if (!pack.sounds.empty()) std::fprintf(stderr, "assetgen: no libsndfile: the pack has no sound files\n");
#endif
    for (const auto& p : pack.particles) writeText(out / p.name, particlePlist(p), errors);
    for (const auto& s : pack.skeletons) {
        writeText(out / s.json, skeletonJson(s), errors);
        writeText(out / s.atlas, skeletonAtlas(s), errors);
        std::string err;
        const AtlasLayout a = atlasLayout(slotPlaces(s));
        if (!writePng((out / (s.atlas + ".png")).string(), a.width, a.height, colourOf(s.atlas), err))
            errors.push_back(err);
    }
    if (!pack.fonts.empty()) {
        const char* source = nullptr;
        for (const char* f : kFontSources)
            if (fs::is_regular_file(f, ec)) {
                source = f;
                break;
            }
        if (source) {
            for (const auto& f : pack.fonts) {
                fs::create_directories((out / f.name).parent_path(), ec);
                fs::copy_file(source, out / f.name, fs::copy_options::overwrite_existing, ec);
                if (ec) errors.push_back((out / f.name).string() + ": cannot copy the font: " + ec.message());
            }
            if (fs::is_regular_file(kFontCopyright, ec))
                fs::copy_file(kFontCopyright, out / "FONTS-COPYRIGHT.txt", fs::copy_options::overwrite_existing, ec);
        } else {
            std::fprintf(stderr, "assetgen: no free font installed (fonts-dejavu-core); labels use the fallback\n");
        }
    }
    if (errors.size() != before) return false;
    const fs::path tmp = out / "manifest.tsv.tmp";
    if (!writeText(tmp, manifest(pack), errors)) return false;
    fs::rename(tmp, out / "manifest.tsv", ec);
    if (ec) {
        errors.push_back((out / "manifest.tsv").string() + ": " + ec.message());
        return false;
    }
    return true;
}

}  // namespace assetgen
