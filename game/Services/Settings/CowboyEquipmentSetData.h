#pragma once
// The cowboy's outfits: which sprites each outfit puts on the rider.
#include <array>
#include <cstdint>
#include <string>

#include "engine/core/EnumNames.h"

namespace Engine {
struct JsonAccess;
}

namespace Orbelle::Dustwain::Services::Settings {

/// Which outfit. Stored in settings data by these numbers; never renumber them.
enum class CowboyEquipmentSet : std::int32_t {
    Default = 980716,  ///< the outfit the cowboy starts in
    Three = 389110,    ///< alternative outfit
    Seven = 773882,    ///< alternative outfit
    Eight = 134373,    ///< alternative outfit
};

/// One outfit; read-only once loaded. Sprites are named by the renderer's sprite names.
class CowboyEquipmentSetData {
public:
    /// Which outfit this record dresses.
    Settings::CowboyEquipmentSet CowboyEquipmentSet() const { return cowboyEquipmentSet; }
    /// The hat sprite.
    const std::string& HatSprite() const { return hatSprite; }
    /// The jacket body sprite.
    const std::string& JacketBodySprite() const { return jacketBodySprite; }
    /// The jacket sleeve sprite.
    const std::string& JacketArmSprite() const { return jacketArmSprite; }
    /// The boots sprite.
    const std::string& BootsSprite() const { return bootsSprite; }

private:
    friend struct Engine::JsonAccess;
    template <class V>
    void VisitMembers(V& v) {
        v("cowboyEquipmentSet", cowboyEquipmentSet);
        v("hatSprite", hatSprite);
        v("jacketBodySprite", jacketBodySprite);
        v("jacketArmSprite", jacketArmSprite);
        v("bootsSprite", bootsSprite);
    }
    Settings::CowboyEquipmentSet cowboyEquipmentSet = Settings::CowboyEquipmentSet::Default;
    std::string hatSprite;
    std::string jacketBodySprite;
    std::string jacketArmSprite;
    std::string bootsSprite;
};

}  // namespace Orbelle::Dustwain::Services::Settings

namespace Engine {
/// Names of the outfits, as written in data and logs.
template <>
inline constexpr auto EnumTable<Orbelle::Dustwain::Services::Settings::CowboyEquipmentSet> =
    std::to_array<EnumEntry<Orbelle::Dustwain::Services::Settings::CowboyEquipmentSet>>({
        {Orbelle::Dustwain::Services::Settings::CowboyEquipmentSet::Default, "Default"},
        {Orbelle::Dustwain::Services::Settings::CowboyEquipmentSet::Three, "Three"},
        {Orbelle::Dustwain::Services::Settings::CowboyEquipmentSet::Seven, "Seven"},
        {Orbelle::Dustwain::Services::Settings::CowboyEquipmentSet::Eight, "Eight"},
    });
}  // namespace Engine
