#pragma once
// A character standing in the room: at their place for the dialogue the story
// is at (or their default), facing the way the story file says. While they
// speak they turn to the camera, and while their line types they talk (they
// breathe, nod and wave an arm); otherwise they stand still.
#include "engine/scene/Component.h"
#include "game/story/LocationData.h"

#include <vector>

class Story_level_script_handler;

class RoomFigure : public wn::Component {
  public:
    std::string id;
    Story_level_script_handler* story = nullptr;
    StandPlace home;
    struct LevelPlace {
        int level = 0;
        StandPlace place;
    };
    std::vector<LevelPlace> levelPlaces;
    // The moving parts: the body breathes, the head nods, the arm waves (a
    // cat's tail does); any may be absent.
    wn::Ref<wn::SceneObject> body, head, arm;
    float turnDegreesPerSecond = 300;

    void start() override;
    void update() override;
    // Turning to face the camera (or back) wants frames; breathing does not:
    // it moves on with whatever frames the room draws, so a still room sleeps.
    bool wantsFrames() const override { return turning_; }

    // The story level whose dialogue is spoken now or next: the first not completed.
    int storyLevel() const;
    const StandPlace& place() const;
    // Whether their line is on screen now.
    bool speaking() const;
    // The way they face now, degrees about the up axis (0 faces -z).
    float yaw() const { return yaw_; }
    // The yaw that faces the main camera from where they stand.
    float yawToCamera() const;

  private:
    void pose(bool talking);
    float yaw_ = 0;
    float clock_ = 0;
    bool placed_ = false;
    bool turning_ = false;
};
