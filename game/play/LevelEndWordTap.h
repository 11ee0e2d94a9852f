#pragma once
// A tap on a row of the target grid: a found word opens its definition card;
// a hidden one gives nothing away.
#include "engine/scene/Component.h"
#include "engine/ui/PointerEvents.h"

class LevelEndDefinition;

class LevelEndWordTap : public wn::Component, public wn::PointerClickHandler {
  public:
    LevelEndDefinition* definition = nullptr;

    void onPointerClick(wn::PointerEventData& e) override;
};
