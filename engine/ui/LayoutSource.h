#pragma once
// Something on a UI object that has an opinion about the object's size:
// pictures and texts (their natural size), layout groups (the size their
// children need) and LayoutElement (explicit numbers, which win). A negative
// value means "no opinion". Sizes are asked for horizontally first, then, after
// widths are settled, vertically (a wrapped text's height depends on its width).
namespace wn {

class LayoutSource {
  public:
    virtual ~LayoutSource() = default;
    virtual void calculateLayoutInputHorizontal() {}
    virtual void calculateLayoutInputVertical() {}
    virtual float minWidth() const { return 0; }
    virtual float preferredWidth() const { return 0; }
    virtual float flexibleWidth() const { return -1; }
    virtual float minHeight() const { return 0; }
    virtual float preferredHeight() const { return 0; }
    virtual float flexibleHeight() const { return -1; }
    // Among several sources on one object the highest priority with an opinion wins.
    virtual int layoutPriority() const { return 0; }
};

// Something that sets rectangles: layout groups place their children, a
// content-size fitter sizes its own object. Horizontal before vertical, parents
// before children.
class LayoutController {
  public:
    virtual ~LayoutController() = default;
    virtual void setLayoutHorizontal() = 0;
    virtual void setLayoutVertical() = 0;
    // Controllers of their own rectangle run before those that place children.
    virtual bool controlsSelf() const { return false; }
};

} // namespace wn
