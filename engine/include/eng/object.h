#pragma once
// Reference counting for everything the scene graph owns.
//
// An object starts with one reference. create() functions hand it to the autorelease pool,
// which drops that reference at the end of the current frame; whoever keeps it (a parent
// node, a running action list) retains it first. The game keeps raw pointers to nodes that
// stay valid while the node is in the graph.
#include <cstdint>

namespace eng {

class Object {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    void retain() { ++refs_; }
    void release() { if (--refs_ <= 0) delete this; }   // deletes the object when the count reaches 0
    Object* autorelease();             // released once when the pool drains
    int referenceCount() const { return refs_; }

private:
    int refs_ = 1;
};

// Drops the references taken by autorelease(). The director drains it at the end of every
// frame; tests may drain it themselves.
void drainAutoreleasePool();
int autoreleasePoolSize();

// Retaining smart pointer for engine code and tests that hold objects across frames.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(T* p) : p_(p) { if (p_) p_->retain(); }
    Ref(const Ref& o) : Ref(o.p_) {}
    Ref(Ref&& o) noexcept : p_(o.p_) { o.p_ = nullptr; }
    ~Ref() { if (p_) p_->release(); }
    Ref& operator=(Ref o) noexcept { T* t = p_; p_ = o.p_; o.p_ = t; return *this; }
    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
private:
    T* p_ = nullptr;
};

}  // namespace eng
