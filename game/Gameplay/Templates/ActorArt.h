#pragma once
// Procedural art of the level actors, drawn in code for a portrait 540 x 960 view about 9 units wide:
// the three wagon kinds (a covered wooden wagon, an armoured carbine wagon with a gun turret, a red
// flatbed stacked with crates and barrels), the riders (the cowboy's tan coat and wide hat, the
// bandits' dark red coats), bullets, and the effects (muzzle flash, sparks, wood splinters, dust).
// Shapes are built once and shared.
#include <memory>
#include <string>

#include "engine/render/AnimatorController.h"
#include "engine/render/Color.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Skeleton.h"
#include "engine/render/Sprite.h"
#include "game/Gameplay/Entities/Convoy/WagonType.h"
#include "game/Gameplay/Pickups/PickupType.h"

namespace Orbelle::Dustwain::Gameplay::Templates {

/// Colours that tell the sides apart.
struct ActorPalette {
    static constexpr Engine::Color CowboyCoat = Engine::Color::FromHex(0xD08A2E);
    static constexpr Engine::Color CowboyHat = Engine::Color::FromHex(0xB5824A);
    static constexpr Engine::Color BanditCoat = Engine::Color::FromHex(0x8E2424);
    static constexpr Engine::Color BanditHat = Engine::Color::FromHex(0x1E1A18);
    static constexpr Engine::Color GunslingerCoat = Engine::Color::FromHex(0x2E3F6B);
    static constexpr Engine::Color OutlawCoat = Engine::Color::FromHex(0x5E2A5E);
    static constexpr Engine::Color OutlawHat = Engine::Color::FromHex(0x3A2A14);
    static constexpr Engine::Color CowboyBullet = Engine::Color::FromHex(0xFFE07A);
    static constexpr Engine::Color BanditBullet = Engine::Color::FromHex(0xFF5A3C);
    static constexpr Engine::Color CarbineBullet = Engine::Color::FromHex(0x9EE7FF);
};

class ActorArt {
public:
    ActorArt() = delete;
    /// Length of a wagon of `type` along the column (horses included), units.
    static float WagonLength(Entities::Convoy::WagonType type);
    /// The skeleton of a wagon of `type`, with its "Roll" animation (wheels, horses, load).
    static std::shared_ptr<Engine::SkeletonData> WagonSkeleton(Entities::Convoy::WagonType type);
    /// A rider seen from above: horse (the black, fire-maned "Hell Stallion" when asked), body in `coat`,
    /// hat in `hat` (`wideHat` for the cowboy).
    struct RiderParts {
        std::shared_ptr<Engine::Sprite> horse, body, hat, gun;
    };
    /// The parts of a rider.
    static RiderParts Rider(const Engine::Color& coat, const Engine::Color& hat, bool wideHat, bool hellStallion = false);
    /// Name of the death animation's event that sends a grave under the living.
    static constexpr const char* FixTombstoneEvent = "FixTombstoneOrder";
    /// The ring on the ground around the cowboy that tells him from the riders at a glance: a bright
    /// teal outline (a colour no rider, wagon or road wears) over a faint disc.
    static std::shared_ptr<Engine::Sprite> CowboyMarker();
    /// Seconds a dying rider takes to topple onto his side and darken.
    static constexpr float RiderToppleSeconds = 0.3f;
    /// Seconds after which a dead rider has faded out and his art is switched off.
    static constexpr float RiderGoneSeconds = 1.2f;
    /// The riders' animation controller: "IsRunning" (bool), "Shoot" and "RangeAttack_Gun" (triggers),
    /// states Idle, Run, Shoot and "Death"; it animates the objects "Body" and "Body/Gun" under the
    /// animator, and in "Death" the animator's own object (turned over, then switched off) and the
    /// colours of "Horse", "Body", "Body/Hat" and "Body/Gun".
    static std::shared_ptr<Engine::AnimatorController> RiderController();
    /// The bullet, pointing along +x: one mesh shared by every bullet, white where the renderer's colour
    /// tints it (a bright slug and its glow) inside a dark rim that reads on sand and wagons alike.
    static std::shared_ptr<Engine::Sprite> Bullet();
    /// A train seen from above, `length` units long, its locomotive's nose at x = 2 pointing along +x.
    static std::shared_ptr<Engine::Sprite> Train(float length);
    /// A part of one of the cowboy's outfits by its name, "Cowboy/<Default|Three|Seven|Eight>/<Hat|
    /// JacketBody|JacketArm|Boots>"; null for any other name. Built once per name.
    static std::shared_ptr<Engine::Sprite> OutfitSprite(const std::string& name);
    /// A pickup: a gold coin bag for coins, a red-crossed repair kit for convoy health.
    static std::shared_ptr<Engine::Sprite> PickupSprite(Pickups::PickupType type);
    /// The muzzle flash: a short yellow star burst.
    static Engine::ParticleSettings ShotFlash();
    /// Sparks on a rider: orange, fast, fading.
    static Engine::ParticleSettings Sparks();
    /// Wood splinters and dust on a wagon: brown shards and a puff.
    static Engine::ParticleSettings Splinters();
    /// The puff of dust where an enemy rides in.
    static Engine::ParticleSettings SpawnPuff();
    /// The looping dust cloud behind a wagon.
    static Engine::ParticleSettings Dust();
};

}  // namespace Orbelle::Dustwain::Gameplay::Templates
