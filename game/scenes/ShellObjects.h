#pragma once
// The long-lived objects every scene brings: the remote configuration, the
// daily-visit recorder, the audio controller with its music and effect
// sources, and the sound manager with one source per sound. A scene that
// finds live ones already running drops its copies.
namespace wn {
class Scene;
}

namespace ShellObjects {
void build(wn::Scene& scene);
}
