// libzelvarine_jni.so: the whole game and engine, linked in whole by java/CMakeLists.txt.
// The JNI load entry is the game's own (game/app/jni_entry.cpp).
extern "C" __attribute__((visibility("default"))) const char* zelvarine_library_name() { return "zelvarine"; }
