#include "writer.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <png.h>

#include <algorithm>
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
                    unsigned char* q = &rgba[(static_cast<size_t>(y) * w + x) * 4];
                    q[0] = static_cast<unsigned char>((ink.r * a + q[0] * (255 - a)) / 255);
                    q[1] = static_cast<unsigned char>((ink.g * a + q[1] * (255 - a)) / 255);
                    q[2] = static_cast<unsigned char>((ink.b * a + q[2] * (255 - a)) / 255);
                }
            }
            pen += static_cast<int>(g->advance.x >> 6);
        }
        top += lineHeight;
    }
}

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
              const std::string& caption) {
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
        q[0] = c.r, q[1] = c.g, q[2] = c.b, q[3] = 255;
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

std::string skeletonJson(const Skeleton& s) {
    using nlohmann::json;
    json j;
    j["skeleton"] = {{"hash", "placeholder"}, {"spine", "3.8.99"}, {"x", -32}, {"y", 0},
                     {"width", 64}, {"height", 64}, {"images", ""}};
    json bones = json::array({{{"name", "root"}}});
    json slots = json::array();
    json skin = json::object();
    for (const auto& [name, alpha] : s.slots) {
        bones.push_back({{"name", name}, {"parent", "root"}});
        char hex[16];
        std::snprintf(hex, sizeof hex, "ffffff%02x", static_cast<unsigned>(std::lround(alpha * 255)));
        slots.push_back({{"name", name}, {"bone", name}, {"color", hex}, {"attachment", name}});
        skin[name] = {{name, {{"x", 0}, {"y", 0}, {"width", 64}, {"height", 64}}}};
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
    std::ostringstream o;
    const int n = static_cast<int>(s.slots.size());
    o << "\n" << s.atlas << ".png\nsize: 64," << std::min(4096, std::max(64, 64 * n)) << "\n"
      << "format: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n";
    int y = 0;
    for (const auto& slot : s.slots) {
        o << slot.first << "\n  rotate: false\n  xy: 0, " << y << "\n  size: 64, 64\n  orig: 64, 64\n"
          << "  offset: 0, 0\n  index: -1\n";
        y += 64;
    }
    return o.str();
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
        if (!writePng(path.string(), im.width, im.height, colourOf(im.name), err, captionOf(im.name)))
            errors.push_back(err);
    }
    for (const auto& p : pack.particles) writeText(out / p.name, particlePlist(p), errors);
    for (const auto& s : pack.skeletons) {
        writeText(out / s.json, skeletonJson(s), errors);
        writeText(out / s.atlas, skeletonAtlas(s), errors);
        std::string err;
        const int h = std::max(64, 64 * static_cast<int>(s.slots.size()));
        if (!writePng((out / (s.atlas + ".png")).string(), 64, std::min(h, 4096), colourOf(s.atlas), err))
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
