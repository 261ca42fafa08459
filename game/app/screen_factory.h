#pragma once
// The two factories every screen, panel and level class shares. Each class keeps its own static
// create() and createScene(), which the rest of the game calls, as one-line calls of these:
//
//   LevelScreen* LevelScreen::create() { return createLayer<LevelScreen>(); }
//   eng::Scene* LevelScreen::createScene() { return createSceneWith<LevelScreen>(); }
//
// A class whose constructor is not public names `friend struct LayerAllocator;`.
#include <new>

#include "eng/engine.h"

struct LayerAllocator {
    template <class T>
    static T* allocate() { return new (std::nothrow) T(); }
};

// A new T set up by its init() and handed to the autorelease pool; null when it could not be
// allocated or its set-up failed (it is destroyed then).
template <class T>
T* createLayer() {
    T* layer = LayerAllocator::allocate<T>();
    if (!layer) return nullptr;
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

// An empty scene holding one new layer made by T::create(); when the layer cannot be made the
// scene stays empty (a null layer is never added).
template <class T>
eng::Scene* createSceneWith() {
    eng::Scene* scene = eng::Scene::create();
    if (!scene) return nullptr;
    if (T* layer = T::create()) scene->addChild(layer);
    return scene;
}
