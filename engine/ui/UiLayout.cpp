/*
 * Flattens the active UI tree into three lists, then walks them once for each axis. collect()
 * stores nodes parent first and gives each a range in the source list and one in the controller
 * list; run() goes backwards over the nodes to gather sizes and forwards to apply them. The lists
 * hold plain pointers and are rebuilt at the start of every run().
 */
#include "engine/ui/UiLayout.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/LayoutSource.h"

namespace wn {

void UiLayout::collect(SceneObject& obj) {
    // Returning here drops the whole subtree, as the children are collected further down.
    if (!obj.activeInHierarchy() || obj.isPendingDestroy() || !obj.isUi()) return;
    // Ranges are indices, not pointers, because both lists can reallocate as they grow. An end
    // equal to its begin means none.
    Node n{&obj, int(sources_.size()), 0, int(controllers_.size()), 0};
    for (auto& c : obj.components()) {
        if (c->isDestroyed() || !c->enabled()) continue;
        if (auto* s = dynamic_cast<LayoutSource*>(c.get())) sources_.push_back(s);
    }
    n.sourcesEnd = int(sources_.size());
    // Self-sizing controllers first: a group lays out inside the size its fitter chose.
    for (int pass = 0; pass < 2; ++pass)
        for (auto& c : obj.components()) {
            if (c->isDestroyed() || !c->enabled()) continue;
            // Pass 0 takes the controllers that control their own object, pass 1 the rest.
            if (auto* ctl = dynamic_cast<LayoutController*>(c.get());
                ctl && ctl->controlsSelf() == (pass == 0))
                controllers_.push_back(ctl);
        }
    n.controllersEnd = int(controllers_.size());
    nodes_.push_back(n);
    const auto& children = obj.children();
    for (size_t i = 0; i < children.size(); ++i)
        collect(*children[i]);
}

void UiLayout::run(SceneObject& root) {
    nodes_.clear();
    sources_.clear();
    controllers_.clear();
    collect(root);
    // Pre-order: walking it backwards meets every child before its parent.
    for (int axis = 0; axis < 2; ++axis) {
        for (auto it = nodes_.rbegin(); it != nodes_.rend(); ++it)
            for (int i = it->sourcesBegin; i < it->sourcesEnd; ++i) {
                if (axis == 0)
                    sources_[size_t(i)]->calculateLayoutInputHorizontal();
                else
                    sources_[size_t(i)]->calculateLayoutInputVertical();
            }
        for (const Node& n : nodes_)
            for (int i = n.controllersBegin; i < n.controllersEnd; ++i) {
                if (axis == 0)
                    controllers_[size_t(i)]->setLayoutHorizontal();
                else
                    controllers_[size_t(i)]->setLayoutVertical();
            }
    }
}

} // namespace wn
