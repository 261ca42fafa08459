#pragma once
// Text label from a font file ("QVXHORROR3D.otf") or a system font ("arial.ttf"). Without the
// font file it uses a fallback font and says so once in the log.
#include <string>

#include "eng/node.h"

namespace eng {

class Label : public Node {
public:
    static Label* createWithFont(const std::string& fontFile, const std::string& text, float size);
    static Label* createWithSystemFont(const std::string& text, const std::string& fontName, float size);
    std::string typeName() const override { return "Label"; }

    void setString(const std::string& text);
    const std::string& string() const { return text_; }
    const std::string& fontFile() const { return font_; }
    float fontSize() const { return size_; }
    bool usesFallbackFont() const { return fallback_; }
    void setTextColor(Color4B c) { textColor_ = c; }
    Color4B textColor() const { return textColor_; }
    void enableBold() { bold_ = true; }
    void enableItalics() { italics_ = true; }
    void enableShadow(Color4B c, Size offset) { shadow_ = true; shadowColor_ = c; shadowOffset_ = offset; }
    void enableOutline(Color4B c, int width) { outline_ = true; outlineColor_ = c; outlineWidth_ = width; }
    bool bold() const { return bold_; }
    bool italics() const { return italics_; }
    bool hasShadow() const { return shadow_; }
    Color4B shadowColor() const { return shadowColor_; }
    Size shadowOffset() const { return shadowOffset_; }
    bool hasOutline() const { return outline_; }
    Color4B outlineColor() const { return outlineColor_; }
    int outlineWidth() const { return outlineWidth_; }

protected:
    Label();

private:
    void relayout();    // content size from the font's metrics
    std::string text_, font_;
    float size_ = 12;
    bool fallback_ = false;
    Color4B textColor_;
    bool bold_ = false, italics_ = false, shadow_ = false, outline_ = false;
    Color4B shadowColor_, outlineColor_;
    Size shadowOffset_;
    int outlineWidth_ = 0;
};

}  // namespace eng
