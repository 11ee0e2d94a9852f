#pragma once
// Builds the 3D side of a location from its story file: sky dome and clouds,
// the room's parts, the dust, every piece of furniture with its variants, blob
// shadow, collider and sparkles, the three light moods and the orbit camera.
#include <string>
#include <vector>

namespace wn {
class Scene;
class SceneObject;
class ParticleSystem;
} // namespace wn
struct LocationData;
class OrbitCamera;

class LocationRoom {
  public:
    static constexpr int kFurnitureLayer = 8;

    struct Built {
        wn::SceneObject* dust = nullptr;
        wn::SceneObject* cleanLights = nullptr;   // dynamic_lights_once
        wn::SceneObject* closingLights = nullptr; // Lights
        wn::SceneObject* dustCloud = nullptr;     // clean_particles
        wn::ParticleSystem* afterCleaning = nullptr;
        OrbitCamera* camera = nullptr;
        std::vector<wn::SceneObject*> furniture;   // parallel to data.furniture
        std::vector<wn::ParticleSystem*> sparkles; // parallel to data.furniture
    };

    static Built build(wn::Scene& scene, const LocationData& data);
};
