// Engine figures: one frame of many running sequences, and building and dropping a scene.
#include <benchmark/benchmark.h>

#include "eng/engine.h"

namespace {

void freshEngine() {
    auto& d = eng::director();
    d.reset();
    if (!d.hasView()) d.createView("zelvarine-bench");
    d.setDesignResolution({768, 1024});
    eng::assets().addImage("bench_sprite.png", {64, 64});
}

// One frame with 1,000 nodes, each running a sequence of a move, a delay and a closure.
void BM_FrameWith1000Sequences(benchmark::State& state) {
    freshEngine();
    auto* scene = eng::Scene::create();
    eng::director().runWithScene(scene);
    int calls = 0;
    for (int i = 0; i < 1000; ++i) {
        auto* n = eng::Node::create();
        n->setPosition(static_cast<float>(i % 768), static_cast<float>(i % 1024));
        scene->addChild(n);
        n->runAction(eng::act::repeatForever(eng::act::sequence(
            {eng::act::moveBy(0.5f, {10, 5}), eng::act::delay(0.1f), eng::act::call([&calls] { ++calls; }),
             eng::act::moveBy(0.5f, {-10, -5})})));
    }
    eng::director().step();
    for (auto _ : state) eng::director().step();
    benchmark::DoNotOptimize(calls);
    state.SetItemsProcessed(state.iterations() * 1000);
    eng::director().reset();
}
BENCHMARK(BM_FrameWith1000Sequences);

// Building a scene of 500 sprites, running it for a frame, and dropping it for an empty one.
void BM_BuildAndDropSceneOf500Sprites(benchmark::State& state) {
    freshEngine();
    eng::director().runWithScene(eng::Scene::create());
    for (auto _ : state) {
        auto* scene = eng::Scene::create();
        auto* layer = eng::Layer::create();
        scene->addChild(layer);
        for (int i = 0; i < 500; ++i) {
            auto* s = eng::Sprite::create("bench_sprite.png");
            s->setPosition(static_cast<float>(i % 768), static_cast<float>((i * 7) % 1024));
            layer->addChild(s, i % 5);
        }
        eng::director().replaceScene(scene);
        eng::director().step();   // swapped in
        eng::director().replaceScene(eng::Scene::create());
        eng::director().step();   // dropped
    }
    state.SetItemsProcessed(state.iterations() * 500);
    eng::director().reset();
}
BENCHMARK(BM_BuildAndDropSceneOf500Sprites);

}  // namespace
