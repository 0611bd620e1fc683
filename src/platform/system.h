#pragma once
// An engine subsystem (tweens, timers, events, physics, audio, rendering...). The engine owns one
// of each and calls their phases every frame in this order:
//   frameStart -> (pending Starts) -> input -> fixedStep x N -> (Update) -> afterUpdate
//   -> (LateUpdate) -> lateUpdate -> render -> endOfFrame -> (destroys, scene loads)
// Within a phase, systems run in ascending order().
namespace zentle {

class Scene;

class System {
public:
    virtual ~System() = default;
    virtual int order() const { return 0; }
    virtual void frameStart() {}
    virtual void input() {}
    virtual void fixedStep() {}
    virtual void afterUpdate() {}
    virtual void lateUpdate() {}
    virtual void render() {}
    virtual void endOfFrame() {}
    /// Before the objects of a scene are destroyed by a scene load.
    virtual void sceneUnloading(Scene&) {}
};

}  // namespace zentle
