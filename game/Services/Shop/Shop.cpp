/*
 * Sells items from a fixed catalogue against one record in the preference store. Changes follow
 * one path: load and check the record, alter that copy, then write it back whole. Nothing is
 * cached between calls, so the store is the only shared state besides the constant catalogue.
 * Ownership and price queries work on a record the caller passes in, and expect one that has been
 * through the loading checks.
 */
#include "game/Services/Shop/Shop.h"

#include <algorithm>
#include <limits>

#include "engine/core/Log.h"
#include "engine/json/Json.h"
#include "engine/prefs/PreferenceStore.h"

namespace Orbelle::Dustwain::Services::Shop {
namespace {

using Settings::CowboyEquipmentSet;

// Reads the first price unconditionally, so every catalogue item needs at least one. Upgrades are
// excluded because their first price is that of level one.
bool IsFree(const ShopItem& item) { return item.kind != ShopItemKind::Upgrade && item.prices.front() == 0; }

std::int32_t MaxLevel(const ShopItem& item) { return static_cast<std::int32_t>(item.prices.size()); }

void Store(const ShopRecord& record) {
    auto& store = Engine::PreferenceStore::Main();
    store.SetString(Shop::PrefsKey, Engine::ToJsonText(record));
    store.Save();
}

/// The worn item when it is an owned item of that kind, else the free one of the kind.
std::string Worn(const ShopRecord& record, const std::string& id, ShopItemKind kind, const char* freeId) {
    // Ownership is judged from `record`, so its owned list must be filled before this is called.
    const ShopItem* item = Shop::Find(id);
    if (item && item->kind == kind && Shop::Owns(record, id)) return id;
    return freeId;
}

}  // namespace

const std::vector<ShopItem>& Shop::Catalog() {
    // Built once and never changed, so pointers returned by Find stay valid for later callers.
    static const std::vector<ShopItem> catalog = {
        {"BaseHorse", ShopItemKind::Horse, "BAY HORSE", "Your first horse", {0}},
        {"HellStallion", ShopItemKind::Horse, "HELL STALLION", "Black, with a fiery mane", {400}},
        {"DefaultOutfit", ShopItemKind::Outfit, "TRAIL COAT", "Your first coat", {0}, CowboyEquipmentSet::Default},
        {"OutfitThree", ShopItemKind::Outfit, "RANGER", "Hat and jacket of a ranger", {150}, CowboyEquipmentSet::Three},
        {"OutfitSeven", ShopItemKind::Outfit, "SHERIFF", "A sheriff's long coat", {250}, CowboyEquipmentSet::Seven},
        {"OutfitEight", ShopItemKind::Outfit, "DESPERADO", "Dark hat and poncho", {350}, CowboyEquipmentSet::Eight},
        {IronPlatingId, ShopItemKind::Upgrade, "IRON PLATING",
         "+" + std::to_string(IronPlatingHealthPerLevel) + " convoy health a run", {200, 450, 800}},
    };
    return catalog;
}

const ShopItem* Shop::Find(const std::string& id) {
    for (const ShopItem& item : Catalog())
        if (item.id == id) return &item;
    return nullptr;
}

ShopRecord Shop::Load() {
    auto& store = Engine::PreferenceStore::Main();
    if (!store.HasKey(PrefsKey)) return {};
    const std::string text = store.GetString(PrefsKey, "");
    ShopRecord stored;
    if (text.empty() || !Engine::FromJsonText(text, stored)) {
        Engine::Log::Warning(std::string("the stored purse and shop could not be read; the record is kept under ") + DamagedKey +
                             " and the shop starts afresh");
        // The text is copied before the main key is deleted. With that key gone, the next load
        // takes the no-record path and doesn't warn again.
        store.SetString(DamagedKey, text);
        store.DeleteKey(PrefsKey);
        store.Save();
        return {};
    }
    ShopRecord record;
    record.purse = std::max<std::int64_t>(stored.purse, 0);
    for (const std::string& id : stored.owned) {
        const ShopItem* item = Find(id);
        // Keeps only what can be bought once: free items count as owned without an entry, upgrades
        // are tracked by level, and a repeated id is kept once.
        if (item && item->kind != ShopItemKind::Upgrade && !IsFree(*item) &&
            std::find(record.owned.begin(), record.owned.end(), id) == record.owned.end())
            record.owned.push_back(id);
    }
    // NextPrice indexes the price list with this level, so it must not be negative. With three
    // prices, a stored 7 becomes 3 and -2 becomes 0.
    record.ironPlating = std::clamp(stored.ironPlating, 0, MaxLevel(*Find(IronPlatingId)));
    record.horse = Worn(record, stored.horse, ShopItemKind::Horse, "BaseHorse");
    record.outfit = Worn(record, stored.outfit, ShopItemKind::Outfit, "DefaultOutfit");
    return record;
}

std::int64_t Shop::Purse() { return Load().purse; }

void Shop::AddToPurse(std::int64_t coins) {
    if (coins <= 0) return;
    ShopRecord record = Load();
    // Compares before adding, since the sum itself could overflow; coins is positive here, so the
    // subtraction cannot.
    record.purse = record.purse > std::numeric_limits<std::int64_t>::max() - coins ? std::numeric_limits<std::int64_t>::max()
                                                                                   : record.purse + coins;
    Store(record);
}

bool Shop::Owns(const ShopRecord& record, const std::string& id) {
    const ShopItem* item = Find(id);
    if (!item) return false;
    if (item->kind == ShopItemKind::Upgrade) return id == IronPlatingId && record.ironPlating > 0;
    return IsFree(*item) || std::find(record.owned.begin(), record.owned.end(), id) != record.owned.end();
}

std::int64_t Shop::NextPrice(const ShopRecord& record, const std::string& id) {
    const ShopItem* item = Find(id);
    if (!item) return -1;
    // The level already bought is the index of the next price: at level 1 plating costs 450, and
    // at level 3 nothing is left.
    if (item->kind == ShopItemKind::Upgrade) return record.ironPlating < MaxLevel(*item) ? item->prices[record.ironPlating] : -1;
    return Owns(record, id) ? -1 : item->prices.front();
}

BuyResult Shop::Buy(const std::string& id) {
    const ShopItem* item = Find(id);
    if (!item) return BuyResult::UnknownItem;
    ShopRecord record = Load();
    const std::int64_t price = NextPrice(record, id);
    // Also the answer for an upgrade at its top level.
    if (price < 0) return BuyResult::AlreadyOwned;
    if (record.purse < price) return BuyResult::NotEnoughCoins;
    record.purse -= price;
    // The price check has ruled out owned items, so an id is never listed twice.
    switch (item->kind) {
        case ShopItemKind::Upgrade: ++record.ironPlating; break;
        case ShopItemKind::Horse: record.owned.push_back(id); record.horse = id; break;
        case ShopItemKind::Outfit: record.owned.push_back(id); record.outfit = id; break;
    }
    Store(record);
    return BuyResult::Bought;
}

bool Shop::Wear(const std::string& id) {
    const ShopItem* item = Find(id);
    if (!item || item->kind == ShopItemKind::Upgrade) return false;
    ShopRecord record = Load();
    if (!Owns(record, id)) return false;
    (item->kind == ShopItemKind::Horse ? record.horse : record.outfit) = id;
    Store(record);
    return true;
}

// Two levels give 2 * 60 = 120.
std::int32_t Shop::ConvoyHealthBonus(const ShopRecord& record) { return record.ironPlating * IronPlatingHealthPerLevel; }

}  // namespace Orbelle::Dustwain::Services::Shop
