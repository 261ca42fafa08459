#include "names.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <typeinfo>

#include "eng/layer.h"

namespace zvhost {

std::string className(const eng::Node* n) {
    if (!n) return "";
    const char* mangled = typeid(*n).name();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> plain(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return status == 0 && plain ? std::string(plain.get()) : std::string(mangled);
}

std::string sceneName(const eng::Scene* s) {
    if (!s) return "";
    const auto& kids = s->children();
    // The layer the scene factory added; other children (none in this game) come after it.
    for (const eng::Node* c : kids)
        if (c) return className(c);
    return className(s);
}

}  // namespace zvhost
