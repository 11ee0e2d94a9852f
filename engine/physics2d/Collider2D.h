#pragma once
// A 2D trigger area (or solid area) of a scene object. Its place and size come
// from the object's world transform; for UI objects that is canvas space, so a
// finger marker and the letters on the same canvas meet directly.
//
// Each collider remembers whom it touches. Physics2D adds and ends contacts once
// per frame; switching a collider off (disabling it, deactivating or destroying
// its object) ends its contacts at once, with exit calls to both sides.
#include "engine/physics2d/ConvexShape2D.h"
#include "engine/scene/Component.h"

#include <cstdint>
#include <vector>

namespace wn {

class Collider2D : public Component {
  public:
    bool isTrigger = false;
    Vec2 offset; // in the object's local space
    // Sweeps the move since the last frame, so a fast finger still meets every
    // letter it crossed, in the order it crossed them. Newly enabled colliders
    // start from where they are, so switching one on elsewhere is not a sweep.
    bool continuous = true;

    // The outline in world space as it is now.
    virtual ConvexShape2D worldShape() const = 0;
    bool overlapPoint(Vec2 worldPoint) const { return worldShape().containsPoint(worldPoint); }
    bool isTouching(const Collider2D& other) const;
    int contactCount() const;

    void onEnable() override;
    void onDisable() override;

  private:
    friend class Physics2D;
    struct Contact {
        Ref<Collider2D> other;
        uint64_t seenStep = 0; // the physics step that last confirmed it
    };
    Contact* findContact(const Collider2D* other);
    void removeContact(const Collider2D* other);
    void endAllContacts();
    // Tells every component of a's object about b, then (while the contact still
    // stands, for enters) every component of b's object about a.
    static void notify(Collider2D& a, Collider2D& b, bool enter);

    std::vector<Contact> contacts_;
    Vec2 lastCenter_;
    bool tracked_ = false; // lastCenter_ holds where the previous step saw it
};

} // namespace wn
