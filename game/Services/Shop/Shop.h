#pragma once
// The purse and the shop. Every run adds the coins it earned (won or lost) to the purse; the shop on
// the title screen spends the purse on the cowboy's horses and outfits and on upgrades that change
// play. The run's own coin balance (CurrencyService) keeps its rules: the purse only adds up what the
// runs earned.
//
// Everything is kept in the preference store as one record (JSON of ShopRecord under PrefsKey), saved
// at once on every change, so a purchase and its price leave together or not at all. A stored record
// that cannot be read is set aside under DamagedKey (never thrown away) and the shop starts afresh, with
// a warning; a readable record is checked field by field: a negative or missing purse counts as 0,
// unknown items are dropped, a worn item that is not owned falls back to the free one, and an upgrade
// level is kept within its range.
#include <cstdint>
#include <string>
#include <vector>

#include "game/Services/Settings/CowboyEquipmentSetData.h"

namespace Orbelle::Dustwain::Services::Shop {

/// What an item is.
enum class ShopItemKind { Horse, Outfit, Upgrade };

/// One thing the shop sells.
struct ShopItem {
    std::string id;          ///< stored in the record ("HellStallion")
    ShopItemKind kind;
    std::string title;       ///< what the shop shows ("HELL STALLION")
    std::string description; ///< one line under the title
    std::vector<std::int64_t> prices;  ///< one price (horses, outfits; 0: free, owned from the start) or one per upgrade level
    Settings::CowboyEquipmentSet outfit = Settings::CowboyEquipmentSet::Default;  ///< outfits: the set it dresses
};

/// What is stored.
struct ShopRecord {
    std::int64_t purse = 0;            ///< coins to spend
    std::vector<std::string> owned;    ///< items bought (free items are owned without being listed)
    std::string horse = "BaseHorse";   ///< the horse worn
    std::string outfit = "DefaultOutfit";  ///< the outfit worn
    std::int32_t ironPlating = 0;      ///< levels of the wagon-plating upgrade bought

    template <class V>
    void VisitMembers(V& v) {
        v("purse", purse);
        v("owned", owned);
        v("horse", horse);
        v("outfit", outfit);
        v("ironPlating", ironPlating);
    }
};

/// The outcome of a purchase.
enum class BuyResult { Bought, AlreadyOwned, NotEnoughCoins, UnknownItem };

class Shop {
public:
    /// The preference key of ShopRecord.
    static constexpr const char* PrefsKey = "Dustwain_Shop";
    /// Where a record that could not be read is set aside.
    static constexpr const char* DamagedKey = "Dustwain_Shop_Damaged";
    /// The upgrade: each level adds this much to the convoy's health.
    static constexpr const char* IronPlatingId = "IronPlating";
    static constexpr std::int32_t IronPlatingHealthPerLevel = 60;

    /// Everything the shop sells, in the order it shows them.
    static const std::vector<ShopItem>& Catalog();
    /// The item of that id, or null.
    static const ShopItem* Find(const std::string& id);

    /// The stored record, checked (see the file comment).
    static ShopRecord Load();
    /// The coins in the purse.
    static std::int64_t Purse();
    /// Adds a run's coins to the purse (nothing for 0 or less; saturates at the largest amount).
    static void AddToPurse(std::int64_t coins);

    /// True when the item is the player's (free items always are; an upgrade once a level is bought).
    static bool Owns(const ShopRecord& record, const std::string& id);
    /// What buying the item costs next: its price, or the next level's; -1 when there is nothing more to buy.
    static std::int64_t NextPrice(const ShopRecord& record, const std::string& id);
    /// Buys the item (or the upgrade's next level), paid from the purse, and wears a horse or outfit at once.
    static BuyResult Buy(const std::string& id);
    /// Wears an owned horse or outfit; false (nothing changes) for anything else.
    static bool Wear(const std::string& id);
    /// The convoy's extra health from the upgrades bought.
    static std::int32_t ConvoyHealthBonus(const ShopRecord& record);
};

}  // namespace Orbelle::Dustwain::Services::Shop
