#pragma once
// Player: the runner's character. A tap makes it jump (only from the ground); touching an
// obstacle ends the run with a shake, a stopped clock and the death animation, whose last frame
// calls GameOver.
#include <memory>

#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/audio_source.h"
#include "platform/component.h"
#include "platform/world/rigidbody.h"

namespace zentle {

class AroundTheWorld;

class Player : public Component {
public:
    Ref<AroundTheWorld> gm;
    float jumoForce = 470;
    std::shared_ptr<AudioClip> jump;
    std::shared_ptr<AudioClip> dead;
    Ref<Animator> anim;
    bool canJump = true;

    /// The end of the death animation: hands over to the controller's game over.
    void GameOver();

    void Awake() override;
    void Update() override;
    void OnTriggerEnter2D(Collider2D* other) override;
    void OnCollisionEnter2D(const Collision2D& c) override;
    static void bind(Binder<Player>& b);

private:
    void playClip(const std::shared_ptr<AudioClip>& clip);
};

}  // namespace zentle
