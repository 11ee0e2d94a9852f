#pragma once
// The pieces of the "Menu" scene, built by MenuScene::build and wired to its
// controllers: the popups, the opening story, the daily-reward panel and the
// loading overlay template of the location map.
#include "engine/math/Math.h"

#include <string>

namespace wn {
class Button;
class Scene;
class SceneObject;
class Text;
} // namespace wn

class DailyRewards;
class LevelSelection;
class Menu_Animations_UI;

namespace MenuSceneParts {
// A round coin face with a rim, drawn by the UI.
wn::SceneObject& coin(wn::SceneObject& parent, const std::string& name, wn::Vec2 pos, float size);
// A pill with a coin and the balance; returns its number.
wn::Text& coinCounter(wn::SceneObject& parent, const std::string& name, wn::Vec2 pos, wn::Vec2 anchor);
// A one-time popup with a heading, a message and an "OK" button.
wn::SceneObject& messagePopup(wn::SceneObject& parent, const std::string& name, const std::string& heading,
                              wn::Text** body, wn::Button** ok);

void popups(wn::SceneObject& popups, Menu_Animations_UI& menu, LevelSelection& map);
void story(wn::SceneObject& root, Menu_Animations_UI& menu);
void dailyPanel(wn::SceneObject& root, DailyRewards& daily, wn::SceneObject& coinTarget);
// The card that says, once, that progress is not being kept (StorageNotice).
void storageNotice(wn::SceneObject& root);
// Registers "LocationLoading", the overlay LevelSelection creates to enter a location.
void registerLoadingTemplate(wn::Scene& scene);
} // namespace MenuSceneParts
