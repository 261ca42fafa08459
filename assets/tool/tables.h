#pragma once
// The asset tables: reading and checking the rows of assets/tables/*.tsv (format in
// assets/README.md), merged into one pack description.
#include <map>
#include <string>
#include <vector>

namespace assetgen {

struct Where {
    std::string table;
    int line = 0;
    std::string text() const { return table + ":" + std::to_string(line); }
};

struct Image { std::string name; int width = 0, height = 0; Where where; };
struct Sound { std::string name; double seconds = 0; Where where; };
struct Particle {
    std::string name;
    double duration = -1;
    std::vector<std::pair<std::string, std::string>> keys;   // in table order
    Where where;
};
// A slot of a skeleton. A placed slot has its picture's centre (from the skeleton's feet, y up)
// and size from the table; the others are laid out in a grid in slot order.
struct SkeletonSlot {
    std::string name;
    double alpha = 1;
    bool placed = false;
    double x = 0, y = 0, width = 0, height = 0;
};
struct Skeleton {
    std::string json, atlas;
    Where where;
    bool declared = false;                                    // a skeleton row exists
    double width = 0, height = 0;                             // 0: the default size
    std::vector<std::pair<std::string, double>> animations;  // name, seconds (table order)
    std::vector<SkeletonSlot> slots;                          // table order
    std::map<std::string, Where> animWhere, slotWhere;
};
struct Font { std::string name; Where where; };
// A printf pattern the code builds names from ("UI_Level_%d.png"), with the numbers it uses.
struct Range { std::string pattern; int first = 0, last = 0; Where where; };

// The names a pattern stands for, first to last; empty when the pattern does not hold exactly
// one integer conversion (%d, %i, %u, with an optional 0 flag and width).
std::vector<std::string> expandPattern(const std::string& pattern, int first, int last);

struct Pack {
    std::vector<Image> images;
    std::vector<Sound> sounds;
    std::vector<Particle> particles;
    std::vector<Skeleton> skeletons;
    std::vector<Font> fonts;
    std::vector<Range> ranges;
    // Every file name so far, whatever its kind, with a fingerprint of its values: the same
    // name twice must mean the same file.
    struct Claim { std::string kind, values; Where where; };
    std::map<std::string, Claim> claims;
};

// Reads the tables into one pack. Every problem is appended to errors as "table:line: what";
// the pack holds the rows that were good.
Pack readTables(const std::vector<std::string>& tables, std::vector<std::string>& errors);
// Same, from text already in memory (name used in messages).
void readTable(Pack& pack, const std::string& tableName, const std::string& text,
               std::vector<std::string>& errors);
// Checks what only the whole pack shows (skeletons without a skeleton row, ...).
void finishPack(Pack& pack, std::vector<std::string>& errors);

}  // namespace assetgen
