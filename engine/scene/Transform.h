#pragma once
// Position, rotation and scale of a scene object relative to its parent.
#include "engine/math/Math.h"

namespace wn {

class SceneObject;
class RectTransform;

class Transform {
  public:
    explicit Transform(SceneObject& owner) : owner_(&owner) {}
    virtual ~Transform() = default;
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject& object() const { return *owner_; }
    Transform* parent() const;
    virtual RectTransform* asRect() { return nullptr; }

    virtual Vec3 localPosition() const { return localPosition_; }
    virtual void setLocalPosition(Vec3 p) { localPosition_ = p; }
    Quat localRotation() const { return localRotation_; }
    void setLocalRotation(Quat q) { localRotation_ = q; }
    Vec3 localEulerAngles() const { return localRotation_.toEuler(); }
    void setLocalEulerAngles(Vec3 deg) { localRotation_ = Quat::euler(deg); }
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 s) { localScale_ = s; }
    void setLocalScale(float s) { localScale_ = {s, s, s}; }

    Mat4 localMatrix() const { return Mat4::trs(localPosition(), localRotation_, localScale_); }
    Mat4 localToWorldMatrix() const;
    Mat4 worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }

    Vec3 position() const;
    void setPosition(Vec3 world);
    Quat rotation() const;
    void setRotation(Quat world);
    Vec3 lossyScale() const;

    Vec3 transformPoint(Vec3 local) const { return localToWorldMatrix().transformPoint(local); }
    Vec3 inverseTransformPoint(Vec3 world) const { return worldToLocalMatrix().transformPoint(world); }
    Vec3 forward() const { return rotation().rotate({0, 0, 1}); }
    Vec3 right() const { return rotation().rotate({1, 0, 0}); }
    Vec3 up() const { return rotation().rotate({0, 1, 0}); }
    void lookAt(Vec3 worldTarget, Vec3 up = {0, 1, 0});

  protected:
    SceneObject* owner_;
    Vec3 localPosition_;
    Quat localRotation_;
    Vec3 localScale_{1, 1, 1};
};

// A UI element's rectangle, placed by anchors within its parent's rectangle.
// Local positions are relative to the parent's pivot, in canvas units, y up.
class RectTransform : public Transform {
  public:
    using Transform::Transform;
    RectTransform* asRect() override { return this; }

    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition;
    Vec2 sizeDelta{100, 100};

    // The rectangle in local space (relative to the pivot).
    Rect rect() const;
    Vec2 size() const { return rect().size(); }
    // The parent's rectangle size (zero without a RectTransform parent).
    Rect parentRect() const;

    Vec3 localPosition() const override;
    void setLocalPosition(Vec3 p) override;

    Vec2 offsetMin() const;
    Vec2 offsetMax() const;
    void setOffsetMin(Vec2 v);
    void setOffsetMax(Vec2 v);
    // Fills the parent: anchors at the corners, both offsets zero.
    void stretchToParent();
    // Sets the size along one axis, keeping anchors (like SetSizeWithCurrentAnchors).
    void setSize(Vec2 size);
    void setWidth(float w) { setSize({w, size().y}); }
    void setHeight(float h) { setSize({size().x, h}); }

    // Corners in world (canvas) space: bottom-left, top-left, top-right, bottom-right.
    void worldCorners(Vec3 out[4]) const;
    // Bounding rectangle of the corners in world (canvas) space.
    Rect worldRect() const;
    bool containsWorldPoint(Vec2 p) const;

  private:
    float z_ = 0;
};

} // namespace wn
