/*
 * Turns the text of tab-separated tables into one Pack, with every problem added to a shared error
 * list instead of stopping at the first. readTables loads each file and hands its text to
 * readTable, which runs a fresh Reader over it line by line; row checks a line's columns and
 * appends to the pack. What links the tables is the pack itself: its claims map catches clashing
 * names across tables, and its skeletons gather rows of several kinds. finishPack has to come
 * last, since ranges and skeletons can rely on rows from any table.
 */
#include "tables.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace assetgen {

namespace {

// Empty columns are kept: "a", two tabs and "b" give three columns, and a trailing tab adds an
// empty last one. The result has at least one element, which lets row read c[0] without a check.
std::vector<std::string> splitTabs(const std::string& line) {
    std::vector<std::string> cols;
    std::string cur;
    for (char c : line) {
        if (c == '\t') {
            cols.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    cols.push_back(cur);
    return cols;
}

// The whole string must be one finite number: trailing text stops end short of the terminator, and
// "inf" or "nan" fail isfinite. out is overwritten even when the result is false, so callers use
// it only after success.
bool parseNumber(const std::string& s, double& out) {
    // Without this test an empty column would pass as 0, because strtod leaves end at the start,
    // which is already the terminator.
    if (s.empty()) return false;
    errno = 0;
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return errno == 0 && end && *end == '\0' && std::isfinite(out);
}

// Goes through double, so "64.0" and "1e2" count as whole numbers. The range is checked before the
// cast, which therefore cannot overflow, and out is left alone on failure.
bool parseWhole(const std::string& s, int lo, int hi, int& out) {
    double d = 0;
    if (!parseNumber(s, d) || d != std::floor(d) || d < lo || d > hi) return false;
    out = static_cast<int>(d);
    return true;
}

// A name is used as a file name under the output folder.
bool saneName(const std::string& n) {
    // Joining an absolute path to the output folder would discard the folder, and ".." could climb
    // out of it. The test for ".." is plain text search, so "a..b.png" is refused too.
    if (n.empty() || n[0] == '/' || n.find("..") != std::string::npos) return false;
    // The unsigned type matters: as plain char, bytes of UTF-8 names could be negative and be
    // refused as control characters.
    for (unsigned char c : n)
        if (c < 0x20) return false;
    return true;
}

class Reader {
public:
    // Each table gets its own Reader, so the index is rebuilt from the skeletons earlier tables
    // left in the pack. It holds positions, not pointers, because the vector moves its elements
    // when it grows.
    Reader(Pack& p, std::vector<std::string>& e) : pack_(p), errors_(e) {
        for (size_t i = 0; i < pack_.skeletons.size(); ++i) skelIndex_[pack_.skeletons[i].json] = i;
    }

    void table(const std::string& name, const std::string& text) {
        std::istringstream in(text);
        std::string line;
        int n = 0;
        while (std::getline(in, line)) {
            // Counted before any line is skipped, so that messages give the real line in the
            // table.
            ++n;
            // Tables with CRLF line ends would otherwise carry the '\r' into their last column and
            // fail the number checks.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (line.empty() || line[0] == '#') continue;
            if (line.find_first_not_of(" \t") == std::string::npos) continue;
            row(Where{name, n}, splitTabs(line));
        }
    }

private:
    void error(const Where& w, const std::string& what) { errors_.push_back(w.text() + ": " + what); }

    // Returns false when the name is taken by a row that disagrees (reported) or is the same
    // row again (nothing to add).
    bool claim(const Where& w, const std::string& name, const std::string& kind, const std::string& values) {
        // An existing claim is left untouched, so later conflicts are all reported against the
        // first definition. Values are compared as text: an image 64 wide and one "64.0" wide
        // disagree.
        auto [it, fresh] = pack_.claims.try_emplace(name, Pack::Claim{kind, values, w});
        if (fresh) return true;
        if (it->second.kind != kind || it->second.values != values)
            error(w, "\"" + name + "\" is already defined differently at " + it->second.where.text() + " (" +
                         it->second.kind + " " + it->second.values + ")");
        return false;
    }

    bool columns(const Where& w, const std::vector<std::string>& c, size_t want, const char* form) {
        if (c.size() == want) return true;
        error(w, std::string("expected ") + form + " (" + std::to_string(want) + " tab-separated columns, got " +
                     std::to_string(c.size()) + ")");
        return false;
    }

    bool nameOk(const Where& w, const std::string& n) {
        if (saneName(n)) return true;
        error(w, "bad file name \"" + n + "\"");
        return false;
    }

    // Finds or creates the entry, so anim and slot rows may come before their skeleton row, or in
    // another table. A new entry stays undeclared until that row arrives. The reference is good
    // only until the next skeleton is added.
    Skeleton& skeleton(const std::string& json) {
        auto it = skelIndex_.find(json);
        if (it != skelIndex_.end()) return pack_.skeletons[it->second];
        skelIndex_[json] = pack_.skeletons.size();
        pack_.skeletons.push_back(Skeleton{});
        pack_.skeletons.back().json = json;
        return pack_.skeletons.back();
    }

    void row(const Where& w, const std::vector<std::string>& c) {
        const std::string& kind = c[0];
        if (kind == "image") {
            if (!columns(w, c, 4, "image<TAB>name<TAB>width<TAB>height") || !nameOk(w, c[1])) return;
            Image im{c[1], 0, 0, w};
            if (!parseWhole(c[2], 1, 4096, im.width) || !parseWhole(c[3], 1, 4096, im.height)) {
                error(w, "image sizes must be whole numbers from 1 to 4096");
                return;
            }
            if (claim(w, im.name, kind, c[2] + "x" + c[3])) pack_.images.push_back(im);
        } else if (kind == "sound") {
            if (!columns(w, c, 3, "sound<TAB>name<TAB>seconds") || !nameOk(w, c[1])) return;
            Sound s{c[1], 0, w};
            if (!parseNumber(c[2], s.seconds) || s.seconds <= 0) {
                error(w, "a sound length must be a number of seconds above 0");
                return;
            }
            if (claim(w, s.name, kind, c[2])) pack_.sounds.push_back(s);
        } else if (kind == "particle") {
            if (c.size() < 3) {
                // Called only for its message; with fewer than 3 columns it cannot succeed.
                columns(w, c, 3, "particle<TAB>name<TAB>duration[<TAB>key=value ...]");
                return;
            }
            if (!nameOk(w, c[1])) return;
            Particle p{c[1], -1, {}, w};
            if (!parseNumber(c[2], p.duration) || (p.duration < 0 && p.duration != -1)) {
                error(w, "a particle duration must be seconds (0 or more) or -1 for endless");
                return;
            }
            std::string values = c[2];
            for (size_t i = 3; i < c.size(); ++i) {
                // Splits at the first '=', so "a=b=c" is key "a" with value "b=c". An empty value
                // is allowed, an empty key is not.
                auto eq = c[i].find('=');
                if (eq == std::string::npos || eq == 0) {
                    error(w, "particle setting \"" + c[i] + "\" is not key=value");
                    return;
                }
                p.keys.emplace_back(c[i].substr(0, eq), c[i].substr(eq + 1));
                // Settings enter the fingerprint in table order, so the same settings in another
                // order count as a different definition.
                values += " " + c[i];
            }
            if (claim(w, p.name, kind, values)) pack_.particles.push_back(p);
        } else if (kind == "skeleton") {
            // The column count is tested first because c[2] may not exist. nameOk reports its own
            // errors, which leaves only a wrong count to report inside.
            if ((c.size() != 3 && c.size() != 5) || !nameOk(w, c[1]) || !nameOk(w, c[2])) {
                if (c.size() != 3 && c.size() != 5)
                    error(w, "expected skeleton<TAB>json-name<TAB>atlas-name[<TAB>width<TAB>height] (3 or 5 "
                             "tab-separated columns, got " + std::to_string(c.size()) + ")");
                return;
            }
            int width = 0, height = 0;
            if (c.size() == 5 && (!parseWhole(c[3], 1, 4096, width) || !parseWhole(c[4], 1, 4096, height))) {
                error(w, "skeleton sizes must be whole numbers from 1 to 4096");
                return;
            }
            // Part of the fingerprint, so a row with a size and one without it disagree. Without a
            // size, width and height stay 0, which stands for the default.
            const std::string size = c.size() == 5 ? " " + c[3] + "x" + c[4] : "";
            // Both claims are made before either result is tested, so a row that clashes on both
            // names gets both messages. The atlas is claimed with the json name as its value, so
            // two skeletons cannot share one atlas.
            bool a = claim(w, c[1], kind, c[2] + size);
            bool b = claim(w, c[2], "atlas", c[1]);
            if (!a || !b) return;
            Skeleton& s = skeleton(c[1]);
            s.atlas = c[2];
            s.where = w;
            s.declared = true;
            s.width = width, s.height = height;
        } else if (kind == "anim") {
            if (!columns(w, c, 4, "anim<TAB>json-name<TAB>animation-name<TAB>seconds") || !nameOk(w, c[1])) return;
            if (c[2].empty()) {
                error(w, "empty animation name");
                return;
            }
            double v = 0;
            if (!parseNumber(c[3], v) || v <= 0) {
                error(w, "an animation length must be seconds above 0");
                return;
            }
            // Reached only once the row has passed its checks, so a bad row leaves no empty
            // skeleton behind; finishPack relies on that.
            Skeleton& s = skeleton(c[1]);
            for (auto& [n, val] : s.animations) {
                if (n != c[2]) continue;
                // Compared as numbers, not text as in claim, so "1" and "1.0" are the same length
                // here.
                if (val != v)
                    error(w, "animation \"" + n + "\" of " + c[1] + " is already defined differently at " +
                                 s.animWhere[n].text());
                return;
            }
            s.animations.emplace_back(c[2], v);
            s.animWhere[c[2]] = w;
        } else if (kind == "slot") {
            if (c.size() != 4 && c.size() != 8) {
                error(w, "expected slot<TAB>json-name<TAB>slot-name<TAB>start-alpha[<TAB>x<TAB>y<TAB>width<TAB>height] "
                         "(4 or 8 tab-separated columns, got " + std::to_string(c.size()) + ")");
                return;
            }
            if (!nameOk(w, c[1])) return;
            if (c[2].empty()) {
                error(w, "empty slot name");
                return;
            }
            SkeletonSlot slot{c[2], 0, c.size() == 8, 0, 0, 0, 0};
            if (!parseNumber(c[3], slot.alpha) || slot.alpha < 0 || slot.alpha > 1) {
                error(w, "a starting alpha must be 0 to 1");
                return;
            }
            // x and y may be any finite numbers, negative ones included, and sizes may be
            // fractional. With 4 columns all of this is skipped and the place stays zero.
            if (slot.placed && (!parseNumber(c[4], slot.x) || !parseNumber(c[5], slot.y) ||
                                !parseNumber(c[6], slot.width) || !parseNumber(c[7], slot.height) ||
                                !(slot.width >= 1 && slot.width <= 4096) || !(slot.height >= 1 && slot.height <= 4096))) {
                error(w, "a slot's place is x, y (numbers) and width, height (1 to 4096)");
                return;
            }
            Skeleton& s = skeleton(c[1]);
            for (const auto& old : s.slots) {
                if (old.name != slot.name) continue;
                if (old.alpha != slot.alpha || old.placed != slot.placed || old.x != slot.x || old.y != slot.y ||
                    old.width != slot.width || old.height != slot.height)
                    error(w, "slot \"" + old.name + "\" of " + c[1] + " is already defined differently at " +
                                 s.slotWhere[old.name].text());
                return;
            }
            s.slots.push_back(slot);
            s.slotWhere[slot.name] = w;
        } else if (kind == "range") {
            if (!columns(w, c, 4, "range<TAB>pattern<TAB>first<TAB>last")) return;
            Range r{c[1], 0, 0, w};
            // The limits keep last - first within an int: at most 2000000 before the spacing test.
            // The subtraction is reached only when first <= last.
            if (!parseWhole(c[2], -1000000, 1000000, r.first) || !parseWhole(c[3], -1000000, 1000000, r.last) ||
                r.first > r.last || r.last - r.first > 10000) {
                error(w, "a range needs whole numbers first <= last (at most 10000 apart)");
                return;
            }
            // A trial expansion: first <= last guarantees at least one name, so an empty result
            // can only mean a bad pattern.
            if (expandPattern(r.pattern, r.first, r.last).empty()) {
                error(w, "\"" + r.pattern + "\" is not a pattern with one integer conversion such as %d");
                return;
            }
            // The pattern itself takes a place in the claims, so one pattern can have only one
            // range: 1..5 and later 6..9 is a conflict.
            if (claim(w, r.pattern, kind, c[2] + ".." + c[3])) pack_.ranges.push_back(r);
        } else if (kind == "font") {
            if (!columns(w, c, 2, "font<TAB>name") || !nameOk(w, c[1])) return;
            if (claim(w, c[1], kind, "")) pack_.fonts.push_back(Font{c[1], w});
        } else {
            error(w, "unknown kind \"" + kind + "\" (image, sound, particle, skeleton, anim, slot, font, range)");
        }
    }

    Pack& pack_;
    std::vector<std::string>& errors_;
    std::map<std::string, size_t> skelIndex_;
};

}  // namespace

void readTable(Pack& pack, const std::string& tableName, const std::string& text, std::vector<std::string>& errors) {
    Reader(pack, errors).table(tableName, text);
}

Pack readTables(const std::vector<std::string>& tables, std::vector<std::string>& errors) {
    Pack pack;
    for (const auto& t : tables) {
        // Binary mode passes the bytes through unchanged; table strips any '\r' itself.
        std::ifstream in(t, std::ios::binary);
        if (!in) {
            errors.push_back(t + ": cannot read the table");
            // The other tables are still read, so one run reports as many problems as it can.
            continue;
        }
        std::ostringstream text;
        text << in.rdbuf();
        auto slash = t.find_last_of('/');
        // Messages carry just the file name: "assets/tables/ui.tsv" is reported as "ui.tsv".
        readTable(pack, slash == std::string::npos ? t : t.substr(slash + 1), text.str(), errors);
    }
    finishPack(pack, errors);
    return pack;
}

// Splits the pattern into head, conversion and tail, then builds each name by hand instead of
// passing table text to printf. "a%03d.png" from 9 to 10 gives "a009.png" and "a010.png".
std::vector<std::string> expandPattern(const std::string& pattern, int first, int last) {
    // Find the one conversion: '%', optional '0', optional width, then d, i or u.
    size_t at = std::string::npos, end = 0;
    bool zero = false;
    int width = 0;
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != '%') continue;
        // "%%" is a literal percent sign, so both characters are skipped and do not count as a
        // conversion.
        if (i + 1 < pattern.size() && pattern[i + 1] == '%') {
            ++i;
            continue;
        }
        if (at != std::string::npos) return {};   // a second conversion
        size_t j = i + 1;
        bool z = false;
        if (j < pattern.size() && pattern[j] == '0') z = true, ++j;
        // Digits are taken only while the width is below 100, which bounds it at 999. "%123d" is
        // accepted, but "%1234d" stops at the 4, which is no conversion letter, and is rejected.
        int wd = 0;
        while (j < pattern.size() && pattern[j] >= '0' && pattern[j] <= '9' && wd < 100) wd = wd * 10 + (pattern[j++] - '0');
        if (j >= pattern.size() || (pattern[j] != 'd' && pattern[j] != 'i' && pattern[j] != 'u')) return {};
        at = i, end = j + 1, zero = z, width = wd;
        i = j;
    }
    if (at == std::string::npos) return {};
    // Turns each "%%" into one "%", as printf would: the first is copied and the second skipped.
    auto unescape = [](const std::string& s) {
        std::string o;
        for (size_t i = 0; i < s.size(); ++i) {
            o += s[i];
            if (s[i] == '%' && i + 1 < s.size() && s[i + 1] == '%') ++i;
        }
        return o;
    };
    const std::string head = unescape(pattern.substr(0, at)), tail = unescape(pattern.substr(end));
    std::vector<std::string> out;
    // The wider type lets the loop end when last is the largest int, and lets the smallest int be
    // negated.
    for (long long k = first; k <= last; ++k) {
        // Padded to the width: zeros go between the sign and the digits, spaces before the sign.
        const std::string digits = std::to_string(k < 0 ? -k : k);
        // The sign counts towards the width. For -7 and width 4, used is 2 and pad is 2, giving
        // "-007" with the zero flag and two spaces then "-7" without it.
        const size_t used = digits.size() + (k < 0 ? 1 : 0), w = static_cast<size_t>(width);
        const size_t pad = used < w ? w - used : 0;
        std::string name = head;
        if (!zero) name.append(pad, ' ');
        if (k < 0) name += '-';
        if (zero) name.append(pad, '0');
        out.push_back(name.append(digits).append(tail));
    }
    return out;
}

void finishPack(Pack& pack, std::vector<std::string>& errors) {
    // Looks in the claims, so a file of any kind satisfies a range. Each missing name gets its own
    // error, placed at the range row.
    for (const auto& r : pack.ranges)
        for (const auto& name : expandPattern(r.pattern, r.first, r.last))
            if (!pack.claims.count(name))
                errors.push_back(r.where.text() + ": \"" + name + "\" (from the range of \"" + r.pattern +
                                 "\") is not in the pack");
    for (const auto& s : pack.skeletons) {
        if (s.declared) continue;
        // An undeclared skeleton was created by an anim or slot row, so when animWhere is empty
        // slotWhere is not. The maps are sorted by name, so the row shown is that of the
        // alphabetically first animation or slot, not necessarily the earliest.
        Where w = !s.animWhere.empty() ? s.animWhere.begin()->second : s.slotWhere.begin()->second;
        errors.push_back(w.text() + ": \"" + s.json + "\" has animations or slots but no skeleton row");
    }
}

}  // namespace assetgen
