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

Object* Object::autorelease() {
    pool().push_back(this);
    return this;
}

void drainAutoreleasePool() {
    // Releasing may destroy objects whose destructors autorelease others: keep draining until
    // the pool stays empty.
    // The two lists trade places, so a frame's drain allocates nothing once they have grown.
    static auto* spare = new std::vector<Object*>;
    while (!pool().empty()) {
        std::vector<Object*> batch;
        batch.swap(*spare);
        batch.swap(pool());   // the pool takes the spare (empty) list
        for (Object* o : batch) o->release();
        batch.clear();
        if (batch.capacity() > spare->capacity()) batch.swap(*spare);
    }
}

int autoreleasePoolSize() { return static_cast<int>(pool().size()); }

}  // namespace eng
