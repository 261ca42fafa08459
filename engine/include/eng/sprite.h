#pragma once
// Sprite: a node showing one image. Its content size is the image's size; changing the image
// (setTexture, or a frame of a frame animation) resizes it to the new image.
//
//   auto* hand = eng::Sprite::create("hand_pointer.png");   // anchor (0.5, 0.5)
//   hand->setTexture("hand_pointer_2.png");
#include <string>

#include "eng/node.h"

namespace eng {

class Sprite : public Node {
public:
    static Sprite* create(const std::string& imageFile);  // a missing file gives a placeholder and one log line
    static Sprite* create();                              // no image, size 0 x 0
    bool initWithFile(const std::string& imageFile);

    void setTexture(const std::string& imageFile);        // resizes the content to the new image
    const std::string& texture() const { return texture_; }   // the image file name shown now
    std::string typeName() const override { return "Sprite"; }
    ~Sprite() override;

protected:
    Sprite();

private:
    std::string texture_;
};

}  // namespace eng
