// Reference counting and the autorelease pool.
#include "eng/object.h"

#include <vector>

namespace eng {

namespace {
std::vector<Object*>& pool() {
    static auto* p = new std::vector<Object*>;   // never destroyed: objects may be released at exit
    return *p;
}
}  // namespace

Object::~Object() = default;

void Object::release() {
    if (--refs_ <= 0) delete this;
}

Object* Object::autorelease() {
    pool().push_back(this);
    return this;
}

void drainAutoreleasePool() {
    // Releasing may destroy objects whose destructors autorelease others: keep draining until
    // the pool stays empty.
    while (!pool().empty()) {
        std::vector<Object*> batch;
        batch.swap(pool());
        for (Object* o : batch) o->release();
    }
}

int autoreleasePoolSize() { return static_cast<int>(pool().size()); }

}  // namespace eng
