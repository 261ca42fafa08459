// The library's JNI load entry: the Java side loads the game library, the VM calls this.
#ifdef ZV_HAVE_JNI
#include <jni.h>

#include "app/AppInit.h"
#include "eng/jni.h"

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    eng::jni::attachJavaVm(vm);
    JNIEnv* env = nullptr;
    if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK) env = nullptr;
    AppInitHook(env);
    return JNI_VERSION_1_6;
}
#endif
