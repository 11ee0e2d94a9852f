#pragma once
// The layout phase over one UI tree. Sizes flow up, placement flows down, and
// widths are settled before heights (a wrapped text knows its height only once
// its width is known):
//   1. children before parents: each LayoutSource works out its horizontal sizes;
//   2. parents before children: fitters size their own object, then groups
//      place and size their children horizontally;
//   3. and 4. the same for the vertical axis.
// Every pass covers the whole active tree, so a change anywhere (a new tile, a
// longer text) is picked up the same frame without any dirty marking.
#include <vector>

namespace wn {

class SceneObject;
class LayoutSource;
class LayoutController;

class UiLayout {
  public:
    void run(SceneObject& root);

  private:
    struct Node {
        SceneObject* object;
        int sourcesBegin, sourcesEnd;
        int controllersBegin, controllersEnd;
    };
    void collect(SceneObject& obj);

    std::vector<Node> nodes_;
    std::vector<LayoutSource*> sources_;
    std::vector<LayoutController*> controllers_;
};

} // namespace wn
