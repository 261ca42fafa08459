#pragma once
// The app-init hook: called once when the native library is loaded (JNI_OnLoad passes the JNI
// environment; the desktop host passes null). It creates the one GameApp; the host then calls
// eng::Application::instance()->onLaunchFinished().
#include "eng/jni.h"

class GameApp;

void AppInitHook(eng::JniEnv* env);

// The GameApp the hook created, or null before it ran.
GameApp* gameApp();
