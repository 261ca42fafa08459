/*
 * Runs the app-init hook, where its header exists, before looking up the application object, since
 * the hook may create that object.
 */
#include "launch.h"

#include "eng/application.h"

#if __has_include("app/AppInit.h")
#include "app/AppInit.h"
#define ZV_HOST_HAVE_APP_INIT 1
#endif

namespace zvhost {

bool launchGame() {
#ifdef ZV_HOST_HAVE_APP_INIT
    AppInitHook(nullptr);
#endif
    eng::Application* app = eng::Application::instance();
    if (!app) return false;
    app->onLaunchFinished();
    return true;
}

}  // namespace zvhost
