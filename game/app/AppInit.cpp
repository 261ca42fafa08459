#include "app/AppInit.h"

#include <memory>

#include "app/GameApp.h"
#include "eng/log.h"

namespace {
std::unique_ptr<GameApp>& owner() {
    static std::unique_ptr<GameApp> app;
    return app;
}
}  // namespace

void AppInitHook(eng::JniEnv* env) {
    eng::log("main", "AppInitHook: creating the application (JNI environment %p)", env);
    // One application at a time: a repeated call replaces the first one.
    owner().reset();
    owner().reset(new GameApp());
}

GameApp* gameApp() { return owner().get(); }
